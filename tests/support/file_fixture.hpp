#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace tarvick::testing {

/// Creates a new directory of its own under the system's temporary directory, named `prefix` and
/// a unique suffix, so that two test runs on one machine never share one; empty on failure.
inline std::filesystem::path MakeTempDirectory(const std::string& prefix) {
  namespace fs = std::filesystem;
#ifdef _WIN32
  // No mkdtemp here: create_directory succeeds only for the caller that makes the directory.
  std::error_code error;
  const std::string stem = prefix + std::to_string(::GetCurrentProcessId()) + "-";
  for (unsigned n = ::GetTickCount(), tries = 0; tries < 10000; ++n, ++tries) {
    const fs::path candidate = fs::temp_directory_path() / (stem + std::to_string(n));
    if (fs::create_directory(candidate, error)) return candidate;
  }
  return {};
#else
  std::string pattern = (fs::temp_directory_path() / (prefix + "XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
#endif
}

/// Gives each test a fresh temporary directory and removes it afterwards.
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDirectory("tarvick-test-");
    ASSERT_FALSE(dir_.empty()) << "cannot create a temporary directory: " << std::strerror(errno);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(dir_, ignored);
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }

  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  /// Names of the entries of the test's directory, sorted.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path dir_;
};

}  // namespace tarvick::testing
