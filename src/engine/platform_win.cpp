/*
 * Reads whole files and replaces existing ones through the Win32 API, reporting failures as
 * std::error_code values. Reading fills a growing buffer and hands it to the caller's FileBytes
 * only once the end is reached. Replacing takes one TempFile through Create, Write, Finish and
 * RenameOver in that order; its handle and exists_ flag tell Remove what is still to be closed or
 * deleted. Direct streaming to standard output is declined, and the file-size signal call does
 * nothing here.
 */
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <filesystem>

#include "engine/platform.hpp"

namespace tarvick::platform {
namespace {

std::error_code LastError() { return {static_cast<int>(::GetLastError()), std::system_category()}; }

// Paths are bytes of the ANSI code page, as everywhere in the engine.
std::wstring Wide(const std::string& path) {
  // Measures first: the length is passed explicitly, so n counts no terminator, and an empty path
  // gives an empty string.
  const int n = ::MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), wide.data(), n);
  return wide;
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t cut = path.find_last_of("\\/:");
  if (cut == std::string::npos) return ".";
  // A root keeps its backslash: in "C:\a.txt" cut is 2 and the result is "C:\", whereas "C:" would
  // name the drive's current directory.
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

std::error_code ReadWholeFile(const std::string& path, FileBytes& bytes) {
  bytes = FileBytes();
  HANDLE file = ::CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LastError();
  std::size_t capacity = 65536;
  LARGE_INTEGER size{};
  // The spare byte leaves room for the read that reports the end, so a 100-byte file needs 101
  // bytes and no regrowth.
  if (::GetFileSizeEx(file, &size) && size.QuadPart > 0) capacity = static_cast<std::size_t>(size.QuadPart) + 1;
  LargeBuffer buffer(capacity);
  std::size_t filled = 0;
  for (;;) {
    // Without room left the next request would be for 0 bytes, and its n == 0 would pass for the
    // end of the file.
    if (filled == buffer.Size()) {
      LargeBuffer larger(buffer.Size() * 2);
      std::memcpy(larger.Data(), buffer.Data(), filled);
      buffer = std::move(larger);
    }
    const std::size_t want = buffer.Size() - filled;
    DWORD n = 0;
    if (!::ReadFile(file, buffer.Data() + filled, want > (1u << 30) ? (1u << 30) : static_cast<DWORD>(want), &n,
                    nullptr)) {
      // Taken before CloseHandle, which may overwrite the thread's last error.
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
    // The process ID separates running processes, the shared atomic counter the files within one.
    std::snprintf(suffix, sizeof suffix, "\\~tarvick-%lu-%u.tmp", ::GetCurrentProcessId(), counter.fetch_add(1));
    std::string candidate = directory + suffix;
    // No sharing: no other program can open the file while it is written.
    HANDLE file = ::CreateFileW(Wide(candidate).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      handle_ = file;
      path_ = std::move(candidate);
      exists_ = true;
      return {};
    }
    // Only a name already taken is worth another attempt.
    if (::GetLastError() != ERROR_FILE_EXISTS) return LastError();
  }
  return std::make_error_code(std::errc::file_exists);
}

std::error_code TempFile::Write(const char* data, std::size_t size) {
  while (size > 0) {
    // WriteFile takes a 32-bit count, so 3 GiB goes out in at least three calls.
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
  // ReplaceFile-style rename keeps the attributes that matter on Windows; only an existing
  // file's content is at stake, so only then is the new one forced to the disk first.
  HANDLE file = static_cast<HANDLE>(handle_);
  // Cleared first so that Remove cannot close the handle a second time.
  handle_ = nullptr;
  const bool flushed = like == nullptr || ::FlushFileBuffers(file) != 0;
  const std::error_code error = flushed ? std::error_code{} : LastError();
  ::CloseHandle(file);
  return error;
}

std::error_code TempFile::RenameOver(const std::string& target) {
  // Needs Finish first, since the handle was opened without sharing and would block the move. On
  // failure exists_ stays true, so Remove still deletes the file.
  if (!::MoveFileExW(Wide(path_).c_str(), Wide(target).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return LastError();
  }
  exists_ = false;
  return {};
}

void TempFile::Remove() noexcept {
  // Closing comes before deleting because the open handle shares nothing. After a successful
  // rename both steps are skipped.
  if (handle_ != nullptr) {
    ::CloseHandle(static_cast<HANDLE>(handle_));
    handle_ = nullptr;
  }
  if (exists_) {
    ::DeleteFileW(Wide(path_).c_str());
    exists_ = false;
  }
}

// Standard output is always kept until complete here.
bool StdoutFile::Start() { return false; }

std::error_code StdoutFile::Write(const char*, std::size_t) {
  return std::make_error_code(std::errc::operation_not_supported);
}

void StdoutFile::TakeBack() noexcept {}

void IgnoreFileSizeSignal() {}

}  // namespace tarvick::platform
