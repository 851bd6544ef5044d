#pragma once

#ifndef TARVICK_ENGINE_INTERNAL
#error "engine/detail/ is internal to the engine; include the engine's public headers instead"
#endif

#include <string>
#include <string_view>

#include "engine/detail/platform.hpp"

namespace tarvick {

/// Writes a file so that its target changes in one step or not at all: the bytes go to a
/// temporary file beside the target, which replaces the target only on Commit. Writing through
/// a symbolic link replaces the file that the link leads to; an existing target's permission
/// bits are kept. Without Commit the temporary file is removed and the target stays as it was.
class AtomicFileWriter {
 public:
  /// Opens the temporary file; throws FileError "Cannot create file %s" (naming `target`).
  explicit AtomicFileWriter(std::string target);
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
  ~AtomicFileWriter() = default;

  /// Appends bytes; throws FileError "Stream write error" when writing stops short.
  void Write(std::string_view bytes);

  /// Finish, then Replace.
  void Commit();

  /// Closes the file, flushing it to the disk first when it replaces an existing target; throws
  /// FileError "Stream write error" when the data cannot be written or flushed (the temporary
  /// file is then removed).
  void Finish();

  /// Puts the finished file in the target's place; throws FileError "Cannot create file %s"
  /// when the target cannot be replaced (the temporary file is then removed), or, in the rare
  /// case that the system took the old file away and no file could be put back in its place,
  /// one that says so and names the files kept beside it.
  void Replace();

 private:
  std::string target_;
  std::string final_path_;
  bool target_exists_ = false;
  platform::TempFile temp_;
};

}  // namespace tarvick
