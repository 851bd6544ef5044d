#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/macro_error.hpp"
#include "engine/scanner.hpp"

namespace tarvick {

class AtomicFileWriter;

/// Receives the success report of GenerateUnit.
using ReportFn = std::function<void(const std::string& message)>;

/// Receives a unit's bytes in order, in pieces that stay valid only during the call.
using PieceSink = std::function<void(std::string_view bytes)>;

/// A failure of StagedWriter::Commit: what() and code() are those of the file error of the target
/// it stopped at (a kept temporary file is named there); the error says which targets hold their
/// new bytes then and which are as they were.
class StagedWriteError : public FileError {
 public:
  StagedWriteError(const FileError& error, std::string target, std::vector<std::string> replaced,
                   std::vector<std::string> unchanged)
      : FileError(error),
        target_(std::move(target)),
        replaced_(std::move(replaced)),
        unchanged_(std::move(unchanged)) {}

  /// The target whose file failed.
  const std::string& target() const { return target_; }
  /// The targets replaced before the failure, in the order they were added.
  const std::vector<std::string>& replaced() const { return replaced_; }
  /// The targets that are as they were before Commit, the failing one among them, in order.
  const std::vector<std::string>& unchanged() const { return unchanged_; }

 private:
  std::string target_;
  std::vector<std::string> replaced_;
  std::vector<std::string> unchanged_;
};

/// Files that replace their targets together: each is written to a temporary file beside its
/// target, and none replaces its target before every one is written and flushed. Files not
/// committed are removed with the writer, and their targets stay as they were.
class StagedWriter {
 public:
  StagedWriter();
  StagedWriter(const StagedWriter&) = delete;
  StagedWriter& operator=(const StagedWriter&) = delete;
  ~StagedWriter();

  /// Starts a file that is to replace `target_path` and returns its number; throws FileError
  /// "Cannot create file %s".
  std::size_t Add(const std::string& target_path);

  /// Appends bytes to file `file`; throws FileError "Stream write error" when writing stops short.
  void Write(std::size_t file, std::string_view bytes);

  /// Flushes and closes file `file`, whose bytes are all written, so that many files need not be
  /// open at once; throws FileError "Stream write error" when it cannot be written or flushed.
  void Finish(std::size_t file);

  /// Flushes and closes every file, then puts each in its target's place, in the order they were
  /// added. Throws StagedWriteError with "Stream write error" when a file cannot be written or
  /// flushed (no target is changed then), with "Cannot create file %s" when a target cannot be
  /// replaced (the targets before it are replaced then, the ones after it are not).
  void Commit();

 private:
  std::vector<std::string> targets_;
  std::vector<std::unique_ptr<AtomicFileWriter>> files_;
  std::vector<bool> finished_;
};

/// Expands every template line and passes the unit's bytes, CR LF after every line, to `sink`
/// in order; throws TemplateLineError (an EMacroError naming the line) for a line that cannot be
/// expanded, after the pieces of the lines before it. Lines held as a file's bytes are expanded
/// in one pass over the buffer, lines held one string a line one after the other.
void ExpandUnitPieces(const TemplateLines& lines, const TemplateScanner& scanner, const PieceSink& sink);

/// Throws what ExpandUnitPieces would throw for these lines, before it would pass anything on,
/// and keeps nothing of the unit. Once it has returned, ExpandUnitPieces with the same values
/// can fail only where a built-in's value has changed meanwhile.
void CheckUnit(const TemplateLines& lines, const TemplateScanner& scanner);

/// Expands every template line and returns the unit's bytes, CR LF after every line; throws as
/// ExpandUnitPieces.
std::string ExpandUnit(const TemplateLines& lines, const TemplateScanner& scanner);

/// Expands the unit into a new file of `writer` that is to replace `target_path`. A file error
/// is thrown only once every line has expanded, since an expansion error of a later line comes
/// first; throws as ExpandUnitPieces and StagedWriter.
void StageUnit(const TemplateLines& lines, const TemplateScanner& scanner, StagedWriter& writer,
               const std::string& target_path);

/// Expands every template line, then writes them, each followed by CR LF, to `target_path` in
/// one step, and reports "Unit %s has been created in directory %s". Throws TemplateLineError
/// for a line that cannot be expanded (nothing is written), FileError "Cannot create file %s"
/// or "Stream write error" (an existing target keeps its content in every case).
void GenerateUnit(const TemplateLines& lines, const TemplateScanner& scanner, const std::string& target_path,
                  const ReportFn& report);

}  // namespace tarvick
