#include "ui/app_paths.hpp"

#include <QFileInfo>
#include <algorithm>

namespace tarvick {
namespace {

// Index of the first character of the file name: after the last separator, or 0.
qsizetype FileNameStart(const QString& path) {
#ifdef _WIN32
  const qsizetype separator = std::max({path.lastIndexOf(u'\\'), path.lastIndexOf(u':'), path.lastIndexOf(u'/')});
#else
  const qsizetype separator = path.lastIndexOf(u'/');
#endif
  return separator + 1;
}

}  // namespace

QString ApplicationTitle(const QString& program_path) {
  QString name = program_path.mid(FileNameStart(program_path));
  const qsizetype dot = name.indexOf(u'.');
  if (dot >= 0) name.truncate(dot);
  if (name.isEmpty()) return name;
  // On a case-sensitive file system the program is usually named in lower case; the title
  // starts with a capital all the same.
  return name.left(1).toUpper() + name.mid(1).toLower();
}

QString HelpFilePath(const QString& program_path) {
  const qsizetype dot = program_path.lastIndexOf(u'.');
  if (dot >= FileNameStart(program_path)) return program_path.left(dot) + QStringLiteral(".HLP");
  return program_path + QStringLiteral(".HLP");
}

QStringList HelpFileCandidates(const QString& program_path) {
  const QString directory = program_path.left(FileNameStart(program_path));
  return {HelpFilePath(program_path), directory + QStringLiteral("../share/doc/tarvick/tarvick.html"),
          directory + QStringLiteral("tarvick.html")};
}

QString FindHelpFile(const QString& program_path) {
  for (const QString& candidate : HelpFileCandidates(program_path)) {
    const QFileInfo file(candidate);
    if (file.exists() && !file.isDir()) return candidate;
  }
  return {};
}

}  // namespace tarvick
