#include "ui/qt_text.hpp"

#include <QByteArray>
#include <QStringEncoder>

#ifdef _WIN32
#include <windows.h>
#else
#include <langinfo.h>
#endif

namespace tarvick {
#ifndef _WIN32
namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length of the valid UTF-8 sequence at the start of `bytes`, or 0. Overlong forms, surrogates
// and code points past U+10FFFF are not valid, so each of their bytes stands for itself.
std::size_t Utf8SequenceLength(std::string_view bytes) {
  const auto at = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = at(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (bytes.size() < length || at(1) < low || at(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!IsContinuation(at(i))) return 0;
  }
  return length;
}

}  // namespace
#endif

QString ToQString(std::string_view bytes) {
#ifdef _WIN32
  // Windows programs hold text in the ANSI code page, which maps every byte (or pair of bytes,
  // on a double-byte code page) to a character.
  return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
#else
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  std::size_t run_start = 0;
  std::size_t i = 0;
  const auto flush_run = [&] {
    if (i > run_start) text += QString::fromUtf8(bytes.data() + run_start, static_cast<qsizetype>(i - run_start));
  };
  while (i < bytes.size()) {
    const std::size_t length = Utf8SequenceLength(bytes.substr(i));
    if (length > 0) {
      i += length;
      continue;
    }
    flush_run();
    text += QChar(static_cast<char16_t>(static_cast<unsigned char>(bytes[i])));
    ++i;
    run_start = i;
  }
  flush_run();
  return text;
#endif
}

std::optional<std::string> ExactBytes(const QString& text) {
#ifdef _WIN32
  if (text.isEmpty()) return std::string();
  const auto* wide = reinterpret_cast<const wchar_t*>(text.utf16());
  const int length = static_cast<int>(text.size());
  const UINT code_page = GetACP();
  // UTF-8 holds every character; the other code pages report what they cannot hold.
  const DWORD flags = code_page == CP_UTF8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  BOOL lossy = FALSE;
  BOOL* lossy_flag = code_page == CP_UTF8 ? nullptr : &lossy;
  const int size = WideCharToMultiByte(code_page, flags, wide, length, nullptr, 0, nullptr, lossy_flag);
  if (size <= 0 || lossy) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(code_page, flags, wide, length, bytes.data(), size, nullptr, lossy_flag);
  if (lossy) return std::nullopt;
  return bytes;
#else
  // The encoding ToBytes uses: the locale's, UTF-8 for UTF-8, "C" and unknown ones.
  static const std::string codeset = nl_langinfo(CODESET);
  const bool named = codeset != "UTF-8" && codeset != "ANSI_X3.4-1968" && !codeset.empty() &&
                     QStringEncoder(codeset.c_str()).isValid();
  // Unicode encodings hold every character, but not a lone half of a surrogate pair.
  if (!text.isValidUtf16()) return std::nullopt;
  QStringEncoder encoder(named ? codeset.c_str() : "UTF-8");
  const QByteArray bytes = encoder.encode(text);
  if (encoder.hasError()) return std::nullopt;
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
#endif
}

std::string ShownBytes(const QString& text) {
  std::string shown;
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
    const std::optional<std::string> bytes = ExactBytes(text.mid(i, length));
    shown += bytes ? *bytes : std::string("?");
    i += length;
  }
  return shown;
}

std::string ToBytes(const QString& text) {
#ifdef _WIN32
  const QByteArray bytes = text.toLocal8Bit();
#else
  // Qt takes every Unix locale for UTF-8; a locale that names another encoding gets that one.
  // The "C" locale's ASCII cannot hold what a user types beyond it, so it counts as UTF-8 too.
  static const std::string codeset = nl_langinfo(CODESET);
  QByteArray bytes;
  if (codeset == "UTF-8" || codeset == "ANSI_X3.4-1968" || codeset.empty()) {
    bytes = text.toUtf8();
  } else {
    QStringEncoder encoder(codeset.c_str());
    bytes = encoder.isValid() ? QByteArray(encoder.encode(text)) : text.toUtf8();
  }
#endif
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace tarvick
