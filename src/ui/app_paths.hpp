#pragma once

#include <QString>
#include <QStringList>

namespace tarvick {

/// The application title: the program file's name without directory and without anything from
/// its first full stop on, the first character in upper case and every other one in lower case
/// ("TARVICK.EXE" and "tarvick" both give "Tarvick").
QString ApplicationTitle(const QString& program_path);

/// The help file beside the program: its path with the extension, the part from the last full
/// stop after the last directory separator, replaced by ".HLP"; without one, ".HLP" is appended.
QString HelpFilePath(const QString& program_path);

/// The places Help looks at, in order, all relative to the program file so that a moved
/// installation still finds its manual: the help file beside the program (HelpFilePath), the
/// installed manual "../share/doc/tarvick/tarvick.html", and "tarvick.html" beside the program,
/// where the build puts it.
QStringList HelpFileCandidates(const QString& program_path);

/// The first of HelpFileCandidates that is a file (or a link to one), or empty.
QString FindHelpFile(const QString& program_path);

}  // namespace tarvick
