#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace tarvick {

/// Opens `file` with the desktop's default handler by running `command` with the file's path
/// appended. Returns false when the command cannot be started; when it starts but ends in
/// failure, `on_failure` runs later on the GUI thread. `on_failure` is destroyed once the
/// command's end has been handled (at once when it cannot start), and never runs after that. A
/// handler that keeps running (a browser that the command runs in the foreground) is left
/// running, also after the program ends.
/// On Windows the system's handler for the file's type opens it (ShellExecuteW) and `command`
/// is not used; false when no handler could be started.
bool OpenWithDesktop(const QString& file, std::function<void()> on_failure,
                     const QStringList& command = {QStringLiteral("xdg-open")});

}  // namespace tarvick
