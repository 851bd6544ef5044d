#include "engine/detail/atomic_file_writer.hpp"

#include <filesystem>
#include <utility>

#include "engine/macro_error.hpp"
#include "engine/messages.hpp"

namespace tarvick {
namespace fs = std::filesystem;
namespace {

// Follows a chain of symbolic links to the file they name, which need not exist yet. A name
// that the system's narrow encoding cannot hold is an error.
std::string FollowLinks(const std::string& path, std::error_code& error) {
  fs::path current = platform::FsPath(path, error);
  if (error) return {};
  // The bound ends a cycle of links; after 40 steps the path reached so far is taken.
  for (int depth = 0; depth < 40; ++depth) {
    std::error_code ignored;
    if (!fs::is_symlink(fs::symlink_status(current, ignored))) break;
    const fs::path next = fs::read_symlink(current, ignored);
    if (ignored) break;
    // A relative link counts from its own directory: /a/b/link holding ../t gives /a/b/../t.
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  return platform::NarrowPath(current, error);
}

[[noreturn]] void ThrowCreate(const std::string& target, std::error_code error) {
  throw FileError(messages::Format(messages::kCannotCreateFile, target), error);
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(std::string target) : target_(std::move(target)) {
  if (target_.empty()) ThrowCreate(target_, std::make_error_code(std::errc::invalid_argument));
  std::error_code error;
  final_path_ = FollowLinks(target_, error);
  if (error) ThrowCreate(target_, error);
  const fs::path native = platform::FsPath(final_path_, error);
  if (error) ThrowCreate(target_, error);
  const fs::file_status status = fs::status(native, error);
  // Only a target that is not there counts as new: one whose state cannot be told (no search
  // permission on its directory, a loop of symbolic links) would otherwise lose its permission
  // bits and be replaced, a loop of links by a plain file.
  if (!fs::status_known(status)) ThrowCreate(target_, error);
  if (fs::is_directory(status)) ThrowCreate(target_, std::make_error_code(std::errc::is_a_directory));
  target_exists_ = fs::exists(status);
  if (std::error_code created = temp_.Create(final_path_)) ThrowCreate(target_, created);
}

void AtomicFileWriter::Write(std::string_view bytes) {
  if (std::error_code error = temp_.Write(bytes.data(), bytes.size())) {
    throw FileError(std::string(messages::kStreamWriteError), error);
  }
}

void AtomicFileWriter::Commit() {
  Finish();
  Replace();
}

void AtomicFileWriter::Finish() {
  // The path is passed only if the constructor found a target there; null means a new file.
  if (std::error_code error = temp_.Finish(target_exists_ ? &final_path_ : nullptr)) {
    temp_.Remove();
    throw FileError(std::string(messages::kStreamWriteError), error);
  }
}

void AtomicFileWriter::Replace() {
  if (std::error_code error = temp_.RenameOver(final_path_)) {
    if (temp_.Kept()) {
      // The files that are left are named, for nothing else shows where the content went.
      throw FileError(
          temp_.OldCopy().empty()
              ? messages::Format(messages::kCannotCreateFileKept, {target_, temp_.Path()})
              : messages::Format(messages::kCannotCreateFileKeptBoth, {target_, temp_.Path(), temp_.OldCopy()}),
          error);
    }
    temp_.Remove();
    ThrowCreate(target_, error);
  }
}

}  // namespace tarvick
