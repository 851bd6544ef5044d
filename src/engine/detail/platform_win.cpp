#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>

#include "engine/detail/platform.hpp"
#include "engine/standard_output.hpp"

namespace tarvick::platform {
namespace {

std::error_code LastError() { return {static_cast<int>(::GetLastError()), std::system_category()}; }

// Paths are bytes of the ANSI code page, as everywhere in the engine.
std::wstring Wide(const std::string& path) {
  const int n = ::MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), wide.data(), n);
  return wide;
}

std::string Narrow(const std::wstring& wide) {
  const int n =
      ::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), narrow.data(), n, nullptr, nullptr);
  return narrow;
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

std::string DirectoryOf(const std::string& path) {
  const std::size_t cut = path.find_last_of("\\/:");
  if (cut == std::string::npos) return ".";
  if (path[cut] == ':' || cut == 0 || path[cut - 1] == ':') return path.substr(0, cut + 1);
  return path.substr(0, cut);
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
  HANDLE file = ::CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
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
  const std::string directory = DirectoryOf(target);
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, "\\~tarvick-%lu-%u.tmp", ::GetCurrentProcessId(), counter.fetch_add(1));
    std::string candidate = directory + suffix;
    // No sharing: no other program can open the file while it is written.
    HANDLE file =
        ::CreateFileW(Wide(candidate).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      handle_ = file;
      path_ = std::move(candidate);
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
  const DWORD attributes = ::GetFileAttributesW(Wide(*like).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return {};
  attributes_ = attributes & kKeptAttributes;
  if (!SetKeptAttributes(Wide(path_), attributes_)) return LastError();
  return {};
}

std::error_code TempFile::RenameOver(const std::string& target) {
  const std::wstring wide_target = Wide(target);
  const std::wstring wide_temp = Wide(path_);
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
  if (!::ReplaceFileW(wide_target.c_str(), wide_temp.c_str(), nullptr,
                      REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr, nullptr)) {
    const std::error_code error = LastError();
    if (read_only) ::SetFileAttributesW(wide_target.c_str(), existing);
    return error;
  }
  exists_ = false;
  SetKeptAttributes(wide_target, attributes_);
  return {};
}

void TempFile::Remove() noexcept {
  if (handle_ != nullptr) {
    ::CloseHandle(static_cast<HANDLE>(handle_));
    handle_ = nullptr;
  }
  if (exists_) {
    // A read-only file cannot be deleted: the attributes Finish gave are taken back first.
    const std::wstring wide = Wide(path_);
    ::SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileW(wide.c_str());
    exists_ = false;
  }
}

std::filesystem::path FsPath(const std::string& path) { return std::filesystem::path(Wide(path)); }

std::string NarrowPath(const std::filesystem::path& path) { return Narrow(path.native()); }

void BinaryStandardStreams() {
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
}

void IgnoreFileSizeSignal() {}

}  // namespace tarvick::platform

namespace tarvick {

// Standard output is always kept until complete here.
bool StdoutFile::Start() { return false; }

std::error_code StdoutFile::Write(const char*, std::size_t) {
  return std::make_error_code(std::errc::operation_not_supported);
}

void StdoutFile::TakeBack() noexcept {}

}  // namespace tarvick
