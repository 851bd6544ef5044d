/*
 * Base fixture for tests that work on real files: SetUp makes an empty directory named after the
 * running test, the helpers read, write and list files in it, and TearDown deletes it.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tarvick::testing {

/// Gives each test a fresh temporary directory and removes it afterwards.
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("tarvick-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
            std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // The name repeats when the same test runs again with the same seed, so leftovers of an
    // interrupted run are cleared first.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ignored;
    // A test may have taken away the permissions that deletion needs. Errors go to the ignored
    // code, so cleanup does not throw.
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(dir_, ignored);
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }

  static std::string ReadFile(const std::string& path) {
    // Binary mode keeps "\r\n" as two bytes on Windows. A file that cannot be opened reads as an
    // empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  /// Names of the entries of the test's directory, sorted.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    // Directory iteration has no specified order; sorting lets tests compare with ElementsAre.
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path dir_;
};

}  // namespace tarvick::testing
