#include "engine/unit_writer.hpp"

#include <algorithm>
#include <cstring>
#include <exception>

#include "engine/detail/atomic_file_writer.hpp"
#include "engine/detail/bulk_expander.hpp"
#include "engine/macro_error.hpp"
#include "engine/messages.hpp"
#include "engine/target_path.hpp"

namespace tarvick {

namespace {

// Output is expanded into a buffer and handed on in pieces of about this size.
constexpr std::size_t kPieceSize = std::size_t{1} << 20;

// A small template's unit comes in one piece, and its buffer is no larger than it needs.
std::size_t PieceSizeFor(std::string_view bytes) {
  return std::min(kPieceSize, std::max<std::size_t>(2 * bytes.size(), 64 << 10));
}

// Held lines joined by LF, which the line rules split into the same lines; false (and `joined`
// undefined) when a line holds a byte that those rules would read otherwise: CR, LF or NUL.
bool JoinHeldLines(const TemplateLines& lines, std::string& joined) {
  std::size_t size = 0;
  lines.ForEach([&size](std::string_view line) { size += line.size() + 1; });
  joined.reserve(size);
  bool plain = true;
  lines.ForEach([&](std::string_view line) {
    if (!plain) return;
    for (const char stop : {'\r', '\n', '\0'}) {
      if (std::memchr(line.data(), stop, line.size()) != nullptr) plain = false;
    }
    joined.append(line).push_back('\n');
  });
  return plain;
}

void ExpandLinesOnce(const TemplateLines& lines, const TemplateScanner& scanner, const PieceSink& sink) {
  if (lines.HoldsBytes()) {
    ExpandTemplateBytes(scanner, lines.Bytes(), PieceSizeFor(lines.Bytes()), sink);
    return;
  }
  // Lines held one string a line (the window's) take the whole-buffer way too, one copy away.
  if (std::string joined; JoinHeldLines(lines, joined)) {
    ExpandTemplateBytes(scanner, joined, PieceSizeFor(joined), sink);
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

}  // namespace

StagedWriter::StagedWriter() = default;
StagedWriter::~StagedWriter() = default;

std::size_t StagedWriter::Add(const std::string& target_path) {
  files_.push_back(std::make_unique<AtomicFileWriter>(target_path));
  targets_.push_back(target_path);
  finished_.push_back(false);
  return files_.size() - 1;
}

void StagedWriter::Write(std::size_t file, std::string_view bytes) { files_.at(file)->Write(bytes); }

void StagedWriter::Finish(std::size_t file) {
  if (finished_.at(file)) return;
  files_[file]->Finish();
  finished_[file] = true;
}

void StagedWriter::Commit() {
  // Whatever happens, the temporary files of the files not put in place go with the writer's lists.
  std::vector<std::string> targets = std::move(targets_);
  std::vector<std::unique_ptr<AtomicFileWriter>> files = std::move(files_);
  std::vector<bool> finished = std::move(finished_);
  targets_.clear();
  files_.clear();
  finished_.clear();
  std::size_t at = 0;
  // The number of targets replaced so far.
  std::size_t replaced = 0;
  try {
    for (at = 0; at < files.size(); ++at) {
      if (!finished[at]) files[at]->Finish();
    }
    for (at = 0; at < files.size(); ++at, ++replaced) {
      files[at]->Replace();
      files[at].reset();
    }
  } catch (const FileError& error) {
    const auto split = targets.begin() + static_cast<std::ptrdiff_t>(replaced);
    throw StagedWriteError(error, targets[at], {targets.begin(), split}, {split, targets.end()});
  }
}

void ExpandUnitPieces(const TemplateLines& lines, const TemplateScanner& scanner, const PieceSink& sink) {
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

void CheckUnit(const TemplateLines& lines, const TemplateScanner& scanner) {
  std::string scratch;
  const auto expand_line = [&](std::string_view line) {
    scratch.clear();
    scanner.ExpandLineInto(line, scratch);
  };
  try {
    if (lines.HoldsBytes()) {
      CheckTemplateBytes(scanner, lines.Bytes());
    } else {
      lines.ForEach(expand_line);
    }
  } catch (const EMacroError& error) {
    RethrowWithLine(error, lines, expand_line);
  }
}

std::string ExpandUnit(const TemplateLines& lines, const TemplateScanner& scanner) {
  std::string out;
  ExpandUnitPieces(lines, scanner, [&out](std::string_view piece) { out.append(piece); });
  return out;
}

void StageUnit(const TemplateLines& lines, const TemplateScanner& scanner, StagedWriter& writer,
               const std::string& target_path) {
  // A file error met on the way is kept until every line has expanded.
  std::size_t file = 0;
  std::exception_ptr file_error;
  try {
    file = writer.Add(target_path);
  } catch (const FileError&) {
    file_error = std::current_exception();
  }
  ExpandUnitPieces(lines, scanner, [&](std::string_view piece) {
    if (file_error) return;
    try {
      writer.Write(file, piece);
    } catch (const FileError&) {
      file_error = std::current_exception();
    }
  });
  if (file_error) std::rethrow_exception(file_error);
}

void GenerateUnit(const TemplateLines& lines, const TemplateScanner& scanner, const std::string& target_path,
                  const ReportFn& report) {
  StagedWriter writer;
  StageUnit(lines, scanner, writer, target_path);
  writer.Commit();
  if (report) {
    const PathParts parts = SplitTargetPath(target_path);
    report(messages::Format(messages::kUnitCreated, {parts.file, parts.directory}));
  }
}

}  // namespace tarvick
