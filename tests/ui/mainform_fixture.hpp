#pragma once

#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <memory>
#include <vector>

#include "ui/mainform.hpp"

namespace tarvick::testing {

/// Answers every message box in place of a user and keeps what was shown.
struct MessageLog {
  std::vector<MessageRequest> shown;
  DialogButton answer = DialogButton::Ok;
  std::vector<QUrl> opened;
};

/// A window built with `arguments` after the program path `program`, whose boxes and help go to `log`.
inline std::unique_ptr<TTarvickMainform> MakeMainform(MessageLog& log, const QString& program,
                                                      const QStringList& arguments = {}) {
  MainformEnvironment environment;
  environment.program_path = program;
  environment.arguments = QStringList{program} + arguments;
  environment.show_message = [&log](const MessageRequest& request) {
    log.shown.push_back(request);
    return log.answer;
  };
  environment.open_help = [&log](const QUrl& url, const std::function<void()>&) {
    log.opened.push_back(url);
    return true;
  };
  return std::make_unique<TTarvickMainform>(std::move(environment));
}

}  // namespace tarvick::testing
