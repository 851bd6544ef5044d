#include "engine/unit_writer.hpp"

#include <exception>
#include <optional>

#include "engine/detail/atomic_file_writer.hpp"
#include "engine/detail/bulk_expander.hpp"
#include "engine/macro_error.hpp"
#include "engine/messages.hpp"
#include "engine/target_path.hpp"

namespace tarvick {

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

void WriteUnitBytes(const std::string& target_path, std::string_view bytes) {
  AtomicFileWriter writer(target_path);
  writer.Write(bytes);
  writer.Commit();
}

void IgnoreFileSizeSignal() { platform::IgnoreFileSizeSignal(); }

}  // namespace tarvick
