#pragma once

#include <QString>

namespace tarvick {

/// The application title: the program file's name without directory and without anything from
/// its first full stop on, the first character in upper case and every other one in lower case
/// ("TARVICK.EXE" and "tarvick" both give "Tarvick").
QString ApplicationTitle(const QString& program_path);

/// The help file beside the program: its path with the extension, the part from the last full
/// stop after the last directory separator, replaced by ".HLP"; without one, ".HLP" is appended.
QString HelpFilePath(const QString& program_path);

}  // namespace tarvick
