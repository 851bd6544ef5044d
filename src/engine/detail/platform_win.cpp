#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <memory>
#include <string_view>
#include <utility>

#include "engine/detail/platform.hpp"
#include "engine/standard_output.hpp"

namespace tarvick::platform {
namespace {

std::error_code LastError() { return {static_cast<int>(::GetLastError()), std::system_category()}; }

std::error_code NoTranslation() { return {ERROR_NO_UNICODE_TRANSLATION, std::system_category()}; }

// Paths are bytes of the ANSI code page, as everywhere in the engine; inside this file they are
// UTF-16, converted once. Bytes that are no character of the code page (a lead byte without its
// second byte, say) are an error: a stand-in character would name another file.
std::error_code Widen(std::string_view text, std::wstring& wide) {
  wide.clear();
  if (text.empty()) return {};
  if (text.size() > static_cast<std::size_t>(INT_MAX)) return std::make_error_code(std::errc::filename_too_long);
  const int size = static_cast<int>(text.size());
  const int n = ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
  if (n <= 0) return LastError();
  wide.resize(static_cast<std::size_t>(n));
  if (::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), n) != n) {
    wide.clear();
    return LastError();
  }
  return {};
}

// The opposite way. A character that the code page lacks is an error, and so is a near one that
// best-fit mapping would offer ("\u0100" as "A"): either would name another file. A code page of
// UTF-8 (the system-wide beta setting) has every character and takes neither flag.
std::error_code Narrow(std::wstring_view wide, std::string& narrow) {
  narrow.clear();
  if (wide.empty()) return {};
  if (wide.size() > static_cast<std::size_t>(INT_MAX)) return std::make_error_code(std::errc::filename_too_long);
  const int size = static_cast<int>(wide.size());
  const bool utf8 = ::GetACP() == CP_UTF8;
  const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  BOOL lost = FALSE;
  BOOL* const lost_flag = utf8 ? nullptr : &lost;
  const int n = ::WideCharToMultiByte(CP_ACP, flags, wide.data(), size, nullptr, 0, nullptr, lost_flag);
  if (n <= 0) return LastError();
  if (lost) return NoTranslation();
  narrow.resize(static_cast<std::size_t>(n));
  if (::WideCharToMultiByte(CP_ACP, flags, wide.data(), size, narrow.data(), n, nullptr, lost_flag) != n || lost) {
    narrow.clear();
    return lost ? NoTranslation() : LastError();
  }
  return {};
}

// ReplaceFileW, or what a test put in its place; 0 or the system's error code.
ReplaceFileCall replace_file_for_testing = nullptr;

DWORD ReplaceFileError(const std::wstring& target, const std::wstring& replacement, const std::wstring& backup) {
  if (replace_file_for_testing != nullptr) {
    return replace_file_for_testing(target.c_str(), replacement.c_str(), backup.c_str());
  }
  if (::ReplaceFileW(target.c_str(), replacement.c_str(), backup.c_str(),
                     REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr, nullptr)) {
    return 0;
  }
  return ::GetLastError();
}

// Deletes `path`, also when it is read-only.
void DeleteAnyway(const std::wstring& path) {
  ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  ::DeleteFileW(path.c_str());
}

// Moves `from` into the free name `to`, flushed to the disk.
bool MoveInto(const std::wstring& from, const std::wstring& to) {
  return ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// The name beside a temporary file under which ReplaceFileW keeps the file it replaces.
std::wstring BackupName(const std::wstring& temp) { return temp.substr(0, temp.size() - 4) + L".old"; }

// True when nothing stands at `path` any more.
bool Missing(const std::wstring& path) {
  if (::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
  const DWORD error = ::GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// The attributes that a replaced file hands on to its successor. The archive bit is not one of
// them: the new file is a changed file.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// `path`'s attributes with the kept ones replaced by `kept`.
bool SetKeptAttributes(const std::wstring& path, DWORD kept) {
  const DWORD now = ::GetFileAttributesW(path.c_str());
  if (now == INVALID_FILE_ATTRIBUTES) return false;
  if ((now & kKeptAttributes) == kept) return true;
  const DWORD wanted = (now & ~kKeptAttributes & ~DWORD{FILE_ATTRIBUTE_NORMAL}) | kept;
  return ::SetFileAttributesW(path.c_str(), wanted == 0 ? FILE_ATTRIBUTE_NORMAL : wanted) != 0;
}

// False when another program holds `path` open without letting it be deleted or renamed.
bool CanReplace(const std::wstring& path) {
  HANDLE file = ::CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(file);
  return true;
}

// What a file's name in the directory of `path` is put after: everything up to the last "\",
// "/" or ":" (a drive-relative "C:MyList.PAS" keeps to the drive's current directory), or nothing
// for a bare file name. Searched in UTF-16, where no part of a character can pass for a "\".
std::wstring_view DirectoryPrefix(std::wstring_view path) {
  const std::size_t cut = path.find_last_of(L"\\/:");
  return cut == std::wstring_view::npos ? std::wstring_view() : path.substr(0, cut + 1);
}

}  // namespace

LargeBuffer::LargeBuffer(std::size_t size) : data_(new char[size]), size_(size) {}

void LargeBuffer::Release() noexcept {
  delete[] data_;
  data_ = nullptr;
  size_ = 0;
}

std::error_code ReadWholeFile(const std::string& path, FileBytes& bytes, std::size_t /*parallel_from*/) {
  bytes = FileBytes();
  std::wstring wide;
  if (std::error_code error = Widen(path, wide)) return error;
  // An editor may hold the file open for writing, or rename it as it saves: reading lets it.
  HANDLE file = ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LastError();
  std::size_t capacity = 65536;
  LARGE_INTEGER size{};
  if (::GetFileSizeEx(file, &size) && size.QuadPart > 0) capacity = static_cast<std::size_t>(size.QuadPart) + 1;
  LargeBuffer buffer(capacity);
  std::size_t filled = 0;
  for (;;) {
    if (filled == buffer.Size()) {
      LargeBuffer larger(buffer.Size() * 2);
      std::memcpy(larger.Data(), buffer.Data(), filled);
      buffer = std::move(larger);
    }
    const std::size_t want = buffer.Size() - filled;
    DWORD n = 0;
    if (!::ReadFile(file, buffer.Data() + filled, want > (1u << 30) ? (1u << 30) : static_cast<DWORD>(want), &n,
                    nullptr)) {
      const std::error_code error = LastError();
      ::CloseHandle(file);
      return error;
    }
    if (n == 0) break;
    filled += n;
  }
  ::CloseHandle(file);
  bytes.buffer_ = std::move(buffer);
  bytes.size_ = filled;
  return {};
}

TempFile::~TempFile() { Remove(); }

std::error_code TempFile::Create(const std::string& target) {
  static std::atomic<unsigned> counter{0};
  std::wstring wide_target;
  if (std::error_code error = Widen(target, wide_target)) return error;
  const std::wstring_view directory = DirectoryPrefix(wide_target);
  for (int attempt = 0; attempt < 100; ++attempt) {
    wchar_t name[64];
    std::swprintf(name, sizeof name / sizeof name[0], L"~tarvick-%lu-%u.tmp", ::GetCurrentProcessId(),
                  counter.fetch_add(1));
    std::wstring candidate(directory);
    candidate.append(name);
    // No sharing: no other program can open the file while it is written.
    HANDLE file =
        ::CreateFileW(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      // The backup name must be free as well: ReplaceFileW would take a file of that name away.
      std::wstring backup = BackupName(candidate);
      if (!Missing(backup)) {
        ::CloseHandle(file);
        ::DeleteFileW(candidate.c_str());
        continue;
      }
      handle_ = file;
      wide_path_ = std::move(candidate);
      wide_backup_ = std::move(backup);
      // The narrow name is for messages only: the directory's text came from `target`, so it goes back.
      Narrow(directory, path_);
      path_.append(name, name + std::wcslen(name));
      exists_ = true;
      return {};
    }
    if (::GetLastError() != ERROR_FILE_EXISTS) return LastError();
  }
  return std::make_error_code(std::errc::file_exists);
}

std::error_code TempFile::Write(const char* data, std::size_t size) {
  while (size > 0) {
    const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!::WriteFile(static_cast<HANDLE>(handle_), data, chunk, &written, nullptr)) return LastError();
    if (written == 0) return std::make_error_code(std::errc::no_space_on_device);
    data += written;
    size -= written;
  }
  return {};
}

std::error_code TempFile::Finish(const std::string* like) {
  // Only an existing file's content is at stake, so only then is the new one forced to the disk.
  HANDLE file = static_cast<HANDLE>(handle_);
  handle_ = nullptr;
  const bool flushed = like == nullptr || ::FlushFileBuffers(file) != 0;
  std::error_code error = flushed ? std::error_code{} : LastError();
  ::CloseHandle(file);
  attributes_ = 0;
  if (error || like == nullptr) return error;
  std::wstring wide_like;
  if (std::error_code widened = Widen(*like, wide_like)) return widened;
  const DWORD attributes = ::GetFileAttributesW(wide_like.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return {};
  attributes_ = attributes & kKeptAttributes;
  if (!SetKeptAttributes(wide_path_, attributes_)) return LastError();
  return {};
}

std::error_code TempFile::RenameOver(const std::string& target) {
  std::wstring wide_target;
  if (std::error_code error = Widen(target, wide_target)) return error;
  const std::wstring& wide_temp = wide_path_;
  const DWORD existing = ::GetFileAttributesW(wide_target.c_str());
  if (existing == INVALID_FILE_ATTRIBUTES || (existing & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    if (!::MoveFileExW(wide_temp.c_str(), wide_target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return LastError();
    }
    exists_ = false;
    return {};
  }
  // ReplaceFileW keeps the replaced file's access control list and creation time; a read-only
  // file cannot be replaced at all, so that attribute is lifted for the moment and given back
  // on failure. The result carries the attributes the temporary file was given by Finish.
  const bool read_only = (existing & FILE_ATTRIBUTE_READONLY) != 0;
  if (read_only && !::SetFileAttributesW(wide_target.c_str(), existing & ~DWORD{FILE_ATTRIBUTE_READONLY})) {
    return LastError();
  }
  // Wine's ReplaceFileW leaves a file of its own behind when the target is held open; the open
  // that it would fail at is tried first.
  if (!CanReplace(wide_target)) {
    const std::error_code error = LastError();
    if (read_only) ::SetFileAttributesW(wide_target.c_str(), existing);
    return error;
  }
  if (const DWORD failed = ReplaceFileError(wide_target, wide_temp, wide_backup_); failed != 0) {
    const std::error_code error(static_cast<int>(failed), std::system_category());
    const bool old_aside = !Missing(wide_backup_);
    const DWORD now = ::GetFileAttributesW(wide_target.c_str());
    if (now != INVALID_FILE_ATTRIBUTES && (now & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      // The old file is in its place (a copy that the system made may stand under the backup name).
      if (old_aside) DeleteAnyway(wide_backup_);
      if (read_only) ::SetFileAttributesW(wide_target.c_str(), existing);
      return error;
    }
    // The system took the old file away: deleted it (1176) or left it under the backup name
    // (1177), and the unit's only copy is the temporary file (anything but a file under the
    // target's name, a directory say, means that the old file has gone). That is moved into the
    // free name now; failing that, the old file is put back; failing that too, both stay where
    // they are, for the user to find beside the missing target.
    if (MoveInto(wide_temp, wide_target)) {
      exists_ = false;
      if (old_aside) DeleteAnyway(wide_backup_);
      return {};
    }
    if (old_aside && MoveInto(wide_backup_, wide_target)) {
      if (read_only) ::SetFileAttributesW(wide_target.c_str(), existing);
      return error;
    }
    exists_ = false;
    kept_ = true;
    // Named as Path() is: the backup's name is the temporary file's with another extension.
    if (old_aside) old_copy_ = path_.substr(0, path_.size() - 4) + ".old";
    return error;
  }
  exists_ = false;
  SetKeptAttributes(wide_target, attributes_);
  // The old file stays under the backup name until the new one is in place, and no longer.
  DeleteAnyway(wide_backup_);
  return {};
}

void TempFile::Remove() noexcept {
  if (handle_ != nullptr) {
    ::CloseHandle(static_cast<HANDLE>(handle_));
    handle_ = nullptr;
  }
  if (exists_) {
    // A read-only file cannot be deleted: the attributes Finish gave are taken back first.
    ::SetFileAttributesW(wide_path_.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileW(wide_path_.c_str());
    exists_ = false;
  }
}

std::filesystem::path FsPath(const std::string& path, std::error_code& error) {
  std::wstring wide;
  error = Widen(path, wide);
  return std::filesystem::path(std::move(wide));
}

std::string NarrowPath(const std::filesystem::path& path, std::error_code& error) {
  std::string narrow;
  error = Narrow(path.native(), narrow);
  return narrow;
}

std::string ShownNarrow(std::wstring_view text) {
  if (text.empty() || text.size() > static_cast<std::size_t>(INT_MAX)) return {};
  const int size = static_cast<int>(text.size());
  const bool utf8 = ::GetACP() == CP_UTF8;
  const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
  const char* const stand_in = utf8 ? nullptr : "?";
  const int n = ::WideCharToMultiByte(CP_ACP, flags, text.data(), size, nullptr, 0, stand_in, nullptr);
  if (n <= 0) return {};
  std::string shown(static_cast<std::size_t>(n), '\0');
  if (::WideCharToMultiByte(CP_ACP, flags, text.data(), size, shown.data(), n, stand_in, nullptr) != n) return {};
  return shown;
}

std::error_code NarrowFromUtf8(std::string_view utf8, std::string& narrow) {
  narrow.clear();
  if (utf8.empty()) return {};
  if (utf8.size() > static_cast<std::size_t>(INT_MAX)) return std::make_error_code(std::errc::value_too_large);
  const int size = static_cast<int>(utf8.size());
  const int n = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
  if (n <= 0) return LastError();
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  if (::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), n) != n) return LastError();
  return Narrow(wide, narrow);
}

bool IsLeadByte(char byte) { return ::IsDBCSLeadByteEx(CP_ACP, static_cast<BYTE>(byte)) != 0; }

void SetReplaceFileForTesting(ReplaceFileCall call) { replace_file_for_testing = call; }

void BinaryStandardStreams() {
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
}

// A Windows pipe's buffer is fixed by whoever creates it.
void WidenStdoutPipe() {}

void IgnoreFileSizeSignal() {}

// A pipe without a reader is a write error on Windows already.
void IgnoreBrokenPipeSignal() {}

}  // namespace tarvick::platform

namespace tarvick {

// No file on standard output is taken on here: every error of the unit is found before its
// first byte goes out.
bool StdoutFile::Start() { return false; }

std::error_code StdoutFile::Write(const char*, std::size_t) {
  return std::make_error_code(std::errc::operation_not_supported);
}

bool StdoutFile::TakeBack() noexcept { return true; }

}  // namespace tarvick
