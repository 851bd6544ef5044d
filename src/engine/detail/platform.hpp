#pragma once

#ifndef TARVICK_ENGINE_INTERNAL
#error "engine/detail/ is internal to the engine; include the engine's public headers instead"
#endif

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/detail/parallel.hpp"

// The few operating-system calls that the standard library does not offer portably.
namespace tarvick::platform {

/// A buffer that is not cleared before it is filled. A large one is a mapping of its own in the
/// system's usual pages, never huge ones asked for (platform_posix.cpp says why).
class LargeBuffer {
 public:
  LargeBuffer() = default;
  /// A buffer of at least `size` bytes; throws std::bad_alloc.
  explicit LargeBuffer(std::size_t size);
  LargeBuffer(LargeBuffer&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)),
        size_(std::exchange(other.size_, 0)),
        mapped_(std::exchange(other.mapped_, false)) {}
  LargeBuffer& operator=(LargeBuffer&& other) noexcept {
    if (this != &other) {
      Release();
      data_ = std::exchange(other.data_, nullptr);
      size_ = std::exchange(other.size_, 0);
      mapped_ = std::exchange(other.mapped_, false);
    }
    return *this;
  }
  LargeBuffer(const LargeBuffer&) = delete;
  LargeBuffer& operator=(const LargeBuffer&) = delete;
  ~LargeBuffer() { Release(); }

  char* Data() const { return data_; }
  /// The usable size, which may be larger than asked for.
  std::size_t Size() const { return size_; }

 private:
  void Release() noexcept;

  char* data_ = nullptr;
  std::size_t size_ = 0;
  bool mapped_ = false;
};

/// A file's bytes, read whole into a LargeBuffer.
class FileBytes {
 public:
  FileBytes() = default;
  FileBytes(FileBytes&& other) noexcept : buffer_(std::move(other.buffer_)), size_(std::exchange(other.size_, 0)) {}
  FileBytes& operator=(FileBytes&& other) noexcept {
    buffer_ = std::move(other.buffer_);
    size_ = std::exchange(other.size_, 0);
    return *this;
  }

  std::string_view View() const { return {buffer_.Data(), size_}; }

 private:
  friend std::error_code ReadWholeFile(const std::string& path, FileBytes& bytes, std::size_t parallel_from);

  LargeBuffer buffer_;
  std::size_t size_ = 0;
};

/// Reads the whole file at `path` into `bytes`; a directory or an unreadable file is an error.
/// A regular file of `parallel_from` bytes or more is read in two halves at once where the
/// platform can (POSIX).
std::error_code ReadWholeFile(const std::string& path, FileBytes& bytes,
                              std::size_t parallel_from = detail::DefaultParallelFrom());

/// A file opened for writing only by this process, created new under a unique name.
class TempFile {
 public:
  TempFile() = default;
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile();

  /// Creates a new file beside `target` (same directory); permissions follow the process's
  /// defaults for a new file.
  std::error_code Create(const std::string& target);
  /// Writes all of `data`; an error means the file stopped short.
  std::error_code Write(const char* data, std::size_t size);
  /// Closes the file; given `like`, the existing file it is to replace, first gives it that
  /// file's permission bits (on Windows: its read-only, hidden, system and archive attributes)
  /// and flushes it to the disk.
  std::error_code Finish(const std::string* like);
  /// Replaces `target` by the temporary file in one step; on Windows an existing target keeps its
  /// attributes, its access control list and its creation time, and the old file leaves no copy
  /// behind. After an error the target is as it was, except where the system took the old file
  /// away and neither the new one nor the old one could be put in its place: then the target is
  /// missing, the temporary file is kept (Kept() says so, Path() names it, Remove leaves it), and
  /// so is the old file where the system moved it aside (OldCopy() names it).
  std::error_code RenameOver(const std::string& target);
  /// Closes and deletes the temporary file if it still exists, whatever its attributes.
  void Remove() noexcept;

  const std::string& Path() const { return path_; }
  /// True when a failed RenameOver left the target missing and the new file in Path().
  bool Kept() const { return kept_; }
  /// Where a failed RenameOver left the old file, when it kept it beside a missing target; empty otherwise.
  const std::string& OldCopy() const { return old_copy_; }

 private:
  std::string path_;
  bool kept_ = false;
  std::string old_copy_;
#ifdef _WIN32
  std::wstring wide_path_;
  std::wstring wide_backup_;  // where ReplaceFileW puts the old file, removed once the new one is in place
  void* handle_ = nullptr;
  unsigned long attributes_ = 0;  // the replaced file's, given to the temporary file by Finish
#else
  int fd_ = -1;
#endif
  bool exists_ = false;
};

/// `path`, a path in the system's narrow encoding, as std::filesystem needs it. On Windows the
/// narrow encoding is the ANSI code page, which std::filesystem would take for UTF-8; bytes that
/// are no character of that code page are an error (the path is then empty), never a stand-in
/// character that would name another file.
std::filesystem::path FsPath(const std::string& path, std::error_code& error);

/// The narrow form of `path` in the same encoding: what FsPath took. On Windows a character that
/// the ANSI code page lacks is an error (the text is then empty), never a look-alike that would
/// name another file.
std::string NarrowPath(const std::filesystem::path& path, std::error_code& error);

#ifdef _WIN32
/// `text` in the ANSI code page with "?" for every character that the code page lacks, for
/// messages only: it may name another file.
std::string ShownNarrow(std::wstring_view text);

/// `utf8`, UTF-8 text, in the ANSI code page; an error (and `narrow` empty) when the bytes are no
/// UTF-8 or a character has no form in the code page, never a look-alike.
std::error_code NarrowFromUtf8(std::string_view utf8, std::string& narrow);

/// True when `byte` is the first byte of a two-byte character in the ANSI code page (Japanese,
/// Chinese and Korean Windows): the byte after it is part of the character, even when it is a
/// "\" (0x5C).
bool IsLeadByte(char byte);

/// What stands in for ReplaceFileW with a backup name: puts `replacement` in the place of
/// `replaced`, and the old file under the name `backup`, and returns 0, or returns a system error
/// code and leaves the files as ReplaceFileW leaves them for that code.
using ReplaceFileCall = unsigned long (*)(const wchar_t* replaced, const wchar_t* replacement, const wchar_t* backup);

/// Makes TempFile::RenameOver call `call` instead of the system's ReplaceFileW, so that tests can
/// provoke its rare failures; nullptr restores the system's. For tests only.
void SetReplaceFileForTesting(ReplaceFileCall call);
#endif

/// Makes the buffer of standard output larger when it is a pipe and the system allows it.
void WidenStdoutPipe();

/// Puts standard output and standard error in binary mode, so that the bytes written to them
/// reach them unchanged (on Windows, text mode would put a CR before every LF).
void BinaryStandardStreams();

/// Makes SIGXFSZ harmless, so that exceeding a file-size limit is a write error and not the end of the process.
void IgnoreFileSizeSignal();

/// Makes SIGPIPE harmless, so that writing into a pipe without a reader is a write error (EPIPE).
void IgnoreBrokenPipeSignal();

}  // namespace tarvick::platform
