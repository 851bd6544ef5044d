#include "engine/macro_descriptions.hpp"

#include <cstddef>
#include <optional>
#include <utility>

#include "engine/name_compare.hpp"

namespace tarvick {
namespace {

constexpr std::size_t kTabWidth = 8;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A line of the comment: the column of its first character and its text from there, without
// trailing blanks; the text is empty for a blank line.
struct CommentLine {
  std::size_t indent = 0;
  std::string text;
};

CommentLine Measure(std::string_view content) {
  std::size_t column = 0;
  std::size_t at = 0;
  for (; at < content.size() && IsBlank(content[at]); ++at) {
    column = content[at] == '\t' ? (column / kTabWidth + 1) * kTabWidth : column + 1;
  }
  std::string_view text = content.substr(at);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) text.remove_suffix(1);
  return {column, std::string(text)};
}

// The line without the decoration of a header: the blanks before a "|" and the "|".
std::string_view Undecorated(std::string_view line) {
  std::size_t at = 0;
  while (at < line.size() && IsBlank(line[at])) ++at;
  return at < line.size() && line[at] == '|' ? line.substr(at + 1) : line;
}

// "Macros:", or the word with more before its colon ("Macros (all of them):").
bool IsMacrosHeading(std::string_view text) {
  constexpr std::string_view kWord = "macros";
  if (text.size() <= kWord.size() || text.back() != ':') return false;
  for (std::size_t i = 0; i < kWord.size(); ++i) {
    const char c = text[i];
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != kWord[i]) return false;
  }
  const char after = text[kWord.size()];
  return after == ':' || IsBlank(after) || after == '(';
}

// Reads the "Macros:" block from the comment's lines, one at a time.
class BlockReader {
 public:
  void Take(std::string_view content) {
    CommentLine line = Measure(content);
    if (state_ == State::Over) return;
    if (state_ == State::Seeking) {
      if (IsMacrosHeading(line.text)) {
        heading_ = line.indent;
        state_ = State::Inside;
      }
      return;
    }
    if (line.text.empty()) {
      ++pending_blanks_;
      return;
    }
    const std::size_t blanks = std::exchange(pending_blanks_, 0);
    if (line.indent <= heading_) {
      state_ = State::Over;
      return;
    }
    if (!first_indent_) first_indent_ = line.indent;
    if (line.indent == *first_indent_) {
      StartEntry(line.text);
    } else if (line.indent < *first_indent_ || !current_) {
      current_.reset();
    } else {
      std::vector<CommentLine>& more = entries_[*current_].more;
      more.insert(more.end(), blanks, CommentLine());
      more.push_back(std::move(line));
    }
  }

  std::vector<MacroDescription> Descriptions() const {
    std::vector<MacroDescription> descriptions;
    for (const Entry& entry : entries_) {
      std::optional<std::size_t> common;
      for (const CommentLine& line : entry.more) {
        if (!line.text.empty() && (!common || line.indent < *common)) common = line.indent;
      }
      std::string text = entry.first;
      for (const CommentLine& line : entry.more) {
        // Blank lines between the name's line and its text are no part of the text.
        if (text.empty() && line.text.empty()) continue;
        if (!text.empty()) text.push_back('\n');
        if (!line.text.empty()) text.append(line.indent - *common, ' ').append(line.text);
      }
      descriptions.push_back({entry.name, std::move(text)});
    }
    return descriptions;
  }

 private:
  enum class State { Seeking, Inside, Over };

  struct Entry {
    std::string name;
    std::string first;
    std::vector<CommentLine> more;
  };

  void StartEntry(std::string_view text) {
    std::size_t end = 0;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    std::string_view name = text.substr(0, end);
    // A name written as the template refers to it.
    if (name.size() > 3 && name.starts_with("<!") && name.ends_with(">")) name = name.substr(2, name.size() - 3);
    entries_.push_back({std::string(name), Measure(text.substr(end)).text, {}});
    current_ = entries_.size() - 1;
  }

  State state_ = State::Seeking;
  std::size_t heading_ = 0;
  std::optional<std::size_t> first_indent_;
  std::size_t pending_blanks_ = 0;
  std::vector<Entry> entries_;
  std::optional<std::size_t> current_;
};

}  // namespace

std::vector<MacroDescription> ReadMacroDescriptions(const TemplateLines& lines) {
  enum class Place { Before, Inside, After };
  Place place = Place::Before;
  std::string_view closer;
  BlockReader reader;
  bool first_line = true;
  // The template is visited to its end, but only the lines up to the header's end are looked at.
  lines.ForEach([&](std::string_view line) {
    if (place == Place::After) return;
    // An editor's UTF-8 byte-order mark stays in the unit, but does not hide the header.
    if (std::exchange(first_line, false) && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
    if (place == Place::Before) {
      std::size_t start = 0;
      while (start < line.size() && IsBlank(line[start])) ++start;
      const std::string_view text = line.substr(start);
      if (text.empty()) return;
      if (text.starts_with("{$") || text.starts_with("(*$")) {
        // Directives that the unit starts with come before the header; one that runs on over
        // more lines is taken for the first comment, which then has no block.
        if (text.find(text.front() == '{' ? "}" : "*)") == std::string_view::npos) place = Place::After;
        return;
      }
      if (text.starts_with("{")) {
        closer = "}";
      } else if (text.starts_with("(*")) {
        closer = "*)";
      } else {
        place = Place::After;
        return;
      }
      place = Place::Inside;
      line = text.substr(closer.size() == 1 ? 1 : 2);
    }
    if (const std::size_t end = line.find(closer); end != std::string_view::npos) {
      line = line.substr(0, end);
      place = Place::After;
    }
    reader.Take(Undecorated(line));
  });
  return reader.Descriptions();
}

std::string DescriptionOf(const std::vector<MacroDescription>& entries, std::string_view name) {
  for (const MacroDescription& entry : entries) {
    if (NameMatches(entry.name, name)) return entry.text;
  }
  return std::string();
}

}  // namespace tarvick
