// Reads the version resource of the built programs back as Windows reads it (GetFileVersionInfoW
// and VerQueryValueW), the way Explorer's Properties and Task Manager do, and the icon that
// Explorer shows for the program file.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace {

/// The version resource of one file, or nothing when the file has none.
std::optional<std::vector<char>> VersionResource(const std::wstring& path) {
  DWORD handle = 0;
  // A size of 0 covers both a file without the resource and a failed call, so the caller reads
  // GetLastError to tell them apart. The handle is an output that the API demands and nothing here
  // uses.
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
  if (size == 0) {
    return std::nullopt;
  }
  std::vector<char> data(size);
  if (!GetFileVersionInfoW(path.c_str(), 0, size, data.data())) {
    return std::nullopt;
  }
  return data;
}

/// The string VALUE of the U.S. English, Unicode block, or nothing when the block lacks it.
std::optional<std::wstring> StringValue(std::vector<char>& data, const std::wstring& name) {
  // 040904B0 is two hexadecimal numbers, the language 0409 and the code page 04B0, which is 4 *
  // 256 + 176 = 1200. TranslationNamesTheStringBlock expects the same pair as numbers, so the two
  // must change together.
  const std::wstring query = L"\\StringFileInfo\\040904B0\\" + name;
  void* value = nullptr;
  UINT length = 0;
  // The pointer returned points into data, which therefore has to outlive it; the text is copied
  // out below.
  if (!VerQueryValueW(data.data(), query.c_str(), &value, &length) || value == nullptr) {
    return std::nullopt;
  }
  std::wstring text(static_cast<const wchar_t*>(value), length);
  // The reported length can count the terminating NUL: "tarvick" may come back as 8 characters and
  // is cut to 7. Without this the comparison with the expected text would fail.
  while (!text.empty() && text.back() == L'\0') {
    text.pop_back();
  }
  return text;
}

// Copies char by char with no code page conversion; ASCII text such as the expected strings comes
// through unchanged.
std::wstring Widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

struct Program {
  const char* name;
  const char* path;
  const char* description;
  const char* file_name;
  const char* internal_name;
};

// The command line program is always listed, the window program only when the build defines
// TARVICK_GUI_EXE, so each test loops over one or two programs.
std::vector<Program> BuiltPrograms() {
  std::vector<Program> programs = {
      {"tarvick-cli", TARVICK_CLI_EXE, "Tarvick typed list unit generator (command line)", "tarvick-cli.exe",
       "tarvick-cli"},
  };
#ifdef TARVICK_GUI_EXE
  programs.push_back({"tarvick", TARVICK_GUI_EXE, "Tarvick typed list unit generator", "tarvick.exe", "tarvick"});
#endif
  return programs;
}

const std::string kVersion = std::to_string(TARVICK_VERSION_MAJOR) + "." + std::to_string(TARVICK_VERSION_MINOR);

TEST(VersionInfo, StringsNameTheProgramAndItsVersion) {
  for (const Program& program : BuiltPrograms()) {
    SCOPED_TRACE(program.name);
    std::optional<std::vector<char>> data = VersionResource(Widen(program.path));
    ASSERT_TRUE(data) << program.path << " has no version resource (error " << GetLastError() << ")";
    const struct {
      const wchar_t* name;
      std::string expected;
    } values[] = {
        {L"FileDescription", program.description},
        {L"ProductName", "Tarvick"},
        {L"CompanyName", "Tarvick developers"},
        {L"LegalCopyright", "Copyright (c) 2026 The Tarvick developers"},
        {L"OriginalFilename", program.file_name},
        {L"InternalName", program.internal_name},
        {L"ProductVersion", kVersion},
        {L"FileVersion", kVersion + ".0.0"},
    };
    for (const auto& value : values) {
      SCOPED_TRACE(std::string(value.name, value.name + wcslen(value.name)));
      std::optional<std::wstring> text = StringValue(*data, value.name);
      // A missing string ends the whole test here, because the next line dereferences the
      // optional.
      ASSERT_TRUE(text);
      EXPECT_EQ(*text, Widen(value.expected));
    }
  }
}

TEST(VersionInfo, FixedPartHoldsTheNumericVersion) {
  for (const Program& program : BuiltPrograms()) {
    SCOPED_TRACE(program.name);
    std::optional<std::vector<char>> data = VersionResource(Widen(program.path));
    ASSERT_TRUE(data);
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(data->data(), L"\\", &value, &length));
    // The length is checked before the cast, so the fields below are read from a block of the full
    // size.
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // The major number fills the high 16 bits and the minor the low 16: version 2.3 gives
    // 0x00020003.
    const DWORD major_minor = (static_cast<DWORD>(TARVICK_VERSION_MAJOR) << 16) | TARVICK_VERSION_MINOR;
    EXPECT_EQ(fixed->dwFileVersionMS, major_minor);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, major_minor);
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));
    // Flag bits count only where the mask marks them valid, hence the AND.
    EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u);
  }
}

// Explorer picks the string block through the translation table: it must name the block above.
TEST(VersionInfo, TranslationNamesTheStringBlock) {
  for (const Program& program : BuiltPrograms()) {
    SCOPED_TRACE(program.name);
    std::optional<std::vector<char>> data = VersionResource(Widen(program.path));
    ASSERT_TRUE(data);
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(data->data(), L"\\VarFileInfo\\Translation", &value, &length));
    // Two WORDs are exactly one language and code page pair; a second translation would make the
    // block longer and fail here.
    ASSERT_EQ(length, 2 * sizeof(WORD));
    const auto* words = static_cast<const WORD*>(value);
    EXPECT_EQ(words[0], 0x0409);
    EXPECT_EQ(words[1], 1200);
  }
}

// Explorer shows a program file's first icon group; ExtractIconExW counts a file's icons so.
TEST(ProgramIcon, EveryProgramCarriesTheIcon) {
  for (const Program& program : BuiltPrograms()) {
    SCOPED_TRACE(program.name);
    const std::wstring path = Widen(program.path);
    // Index -1 with no output arrays asks for the number of icons and extracts none.
    EXPECT_EQ(ExtractIconExW(path.c_str(), -1, nullptr, nullptr, 0), 1u);
    HICON large = nullptr;
    ASSERT_EQ(ExtractIconExW(path.c_str(), 0, &large, nullptr, 1), 1u);
    ASSERT_NE(large, nullptr);
    // Zeroed so that both bitmap handles stay null if GetIconInfo fails. On success the caller
    // owns the two bitmaps and must delete them, apart from the icon itself.
    ICONINFO info{};
    EXPECT_TRUE(GetIconInfo(large, &info));
    if (info.hbmColor != nullptr) {
      DeleteObject(info.hbmColor);
    }
    if (info.hbmMask != nullptr) {
      DeleteObject(info.hbmMask);
    }
    DestroyIcon(large);
  }
}

}  // namespace
