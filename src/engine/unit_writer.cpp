#include "engine/unit_writer.hpp"

#include <exception>
#include <optional>

#include "engine/atomic_file_writer.hpp"
#include "engine/bulk_expander.hpp"
#include "engine/macro_error.hpp"
#include "engine/messages.hpp"

namespace tarvick {

PathParts SplitTargetPath(std::string_view path, PathStyle style) {
  const bool windows = style == PathStyle::Windows;
  const char separator = windows ? '\\' : '/';
  const std::size_t last = windows ? path.find_last_of("\\:") : path.find_last_of('/');
  if (last == std::string_view::npos) return {std::string(path), std::string()};
  PathParts parts{std::string(path.substr(last + 1)), std::string(path.substr(0, last))};
  const bool keep = path[last] != separator || last == 0 || path[last - 1] == separator ||
                    (windows && path[last - 1] == ':');
  if (keep) parts.directory.push_back(path[last]);
  return parts;
}

namespace {

// Output is expanded into a buffer and handed to the file in pieces of about this size.
constexpr std::size_t kPieceSize = std::size_t{1} << 20;

// Expands every line, CR LF after each, passing the output to `sink` in pieces.
void ExpandLinesOnce(const TemplateLines& lines, const TemplateScanner& scanner, const OutputSink& sink) {
  if (lines.HoldsBytes()) {
    ExpandTemplateBytes(scanner, lines.Bytes(), kPieceSize, sink);
    return;
  }
  std::string buffer;
  buffer.reserve(kPieceSize + 4096);
  lines.ForEach([&](std::string_view line) {
    scanner.ExpandLineInto(line, buffer);
    buffer.append("\r\n");
    if (buffer.size() >= kPieceSize) {
      sink(buffer);
      buffer.clear();
    }
  });
  if (!buffer.empty()) sink(buffer);
}

// Expands every line, CR LF after each, passing the output to `sink` in pieces; an error names
// the template line it was met on.
void ExpandLines(const TemplateLines& lines, const TemplateScanner& scanner, const OutputSink& sink) {
  try {
    ExpandLinesOnce(lines, scanner, sink);
  } catch (const EMacroError& error) {
    std::string scratch;
    RethrowWithLine(error, lines, [&](std::string_view line) {
      scratch.clear();
      scanner.ExpandLineInto(line, scratch);
    });
  }
}

}  // namespace

void GenerateUnit(const TemplateLines& lines, const TemplateScanner& scanner, const std::string& target_path,
                  const ReportFn& report) {
  // The target is only ever replaced by Commit, after every line has expanded. A file error
  // met on the way is kept until then, because an expansion error of a later line comes first.
  std::optional<AtomicFileWriter> writer;
  std::exception_ptr file_error;
  try {
    writer.emplace(target_path);
  } catch (const FileError&) {
    file_error = std::current_exception();
  }
  ExpandLines(lines, scanner, [&](std::string_view piece) {
    if (file_error) return;
    try {
      writer->Write(piece);
    } catch (const FileError&) {
      file_error = std::current_exception();
    }
  });
  if (file_error) std::rethrow_exception(file_error);
  writer->Commit();
  if (report) {
    const PathParts parts = SplitTargetPath(target_path);
    report(messages::Format(messages::kUnitCreated, {parts.file, parts.directory}));
  }
}

void ExpandUnitPieces(const TemplateLines& lines, const TemplateScanner& scanner, const PieceSink& sink) {
  ExpandLines(lines, scanner, sink);
}

std::string ExpandUnit(const TemplateLines& lines, const TemplateScanner& scanner) {
  std::string out;
  ExpandLines(lines, scanner, [&out](std::string_view piece) { out.append(piece); });
  return out;
}

}  // namespace tarvick
