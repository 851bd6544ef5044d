#include "ui/help_opener.hpp"

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <QDir>
#else
#include <QProcess>
#endif

namespace tarvick {

bool OpenWithDesktop(const QString& file, std::function<void()> on_failure, const QStringList& command) {
#ifdef _WIN32
  // The handler the system associates with the file's type; ShellExecuteW reports at once
  // whether one could be started (a result above 32).
  (void)on_failure;
  (void)command;
  const std::wstring path = QDir::toNativeSeparators(file).toStdWString();
  const auto result =
      reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return result > 32;
#else
  // Not QDesktopServices: it reports success once xdg-open has started, and xdg-open's own
  // failure ("no method available") would go unseen.
  auto* process = new QProcess;
  process->setProgram(command.value(0));
  process->setArguments(command.mid(1) << file);
  process->setStandardInputFile(QProcess::nullDevice());
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  QObject::connect(process, &QProcess::finished, process,
                   [process, on_failure = std::move(on_failure)](int exit_code, QProcess::ExitStatus status) {
                     process->deleteLater();
                     if ((status != QProcess::NormalExit || exit_code != 0) && on_failure) on_failure();
                   });
  process->start();
  if (!process->waitForStarted()) {
    delete process;
    return false;
  }
  // The process object has no parent: it is never destroyed while the handler runs, since
  // destroying it would end the handler.
  return true;
#endif
}

}  // namespace tarvick
