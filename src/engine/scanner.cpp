#include "engine/scanner.hpp"

#include <cstdint>
#include <cstring>

#include "engine/detail/bulk_collector.hpp"
#include "engine/detail/parallel.hpp"
#include "engine/macro_error.hpp"
#include "engine/messages.hpp"
#include "engine/name_compare.hpp"

namespace tarvick {

// What the line expander reuses from line to line, so that expanding a file does not allocate
// for every line.
struct detail::ExpansionScratch {
  struct Segment {
    int value;  // index into values, -1 for the template line
    std::size_t pos;
  };
  std::vector<Segment> stack;
  std::vector<std::string> values;
  std::string name;
  // The line as it stood when the last expansion failed, for ExpandMacros.
  std::string line_on_error;
};

namespace {

// Expansion gives exactly what rescanning the whole line from its start after every
// replacement gives, in linear time. Everything before the leftmost reference is final, with
// one exception: a '<' at the end of the finished text joins a '!' that a replacement brings
// right after it ("pull-back"). The text still to be scanned is a stack of segments: values
// on top of the rest of the template line, each read from its position onwards.
class Expander {
 public:
  Expander(std::string_view line, std::string& out, const MacroRegistry& registry, const ExpansionLimits& limits,
           detail::ExpansionScratch& scratch)
      : scratch_(scratch),
        line_(line),
        out_(out),
        out_begin_(out.size()),
        registry_(registry),
        max_replacements_(limits.ReplacementsFor(line.size())),
        max_length_(limits.LengthFor(line.size())),
        pending_(line.size()) {
    scratch_.stack.clear();
    scratch_.values.clear();
    if (!line.empty()) scratch_.stack.push_back({-1, 0});
  }

  void Run() {
    while (ScanToReference()) {
      do {
        ReadName();
      } while (Resolve());
    }
  }

 private:
  using Scratch = detail::ExpansionScratch;
  using Segment = Scratch::Segment;

  std::string_view Text(const Segment& seg) const {
    return seg.value < 0 ? line_ : std::string_view(scratch_.values[static_cast<std::size_t>(seg.value)]);
  }

  // Drops finished segments from the top; every segment below the top is then unfinished.
  void Normalize() {
    Scratch& s = scratch_;
    while (!s.stack.empty() && s.stack.back().pos >= Text(s.stack.back()).size()) {
      if (s.stack.back().value >= 0) s.values.pop_back();
      s.stack.pop_back();
    }
  }

  int Peek() const {
    const auto& stack = scratch_.stack;
    if (stack.empty()) return -1;
    return static_cast<unsigned char>(Text(stack.back())[stack.back().pos]);
  }

  int PeekSecond() const {
    const auto& stack = scratch_.stack;
    const Segment& top = stack.back();
    const std::string_view text = Text(top);
    if (top.pos + 1 < text.size()) return static_cast<unsigned char>(text[top.pos + 1]);
    if (stack.size() < 2) return -1;
    const Segment& below = stack[stack.size() - 2];
    return static_cast<unsigned char>(Text(below)[below.pos]);
  }

  void ConsumeOne() {
    scratch_.stack.back().pos += 1;
    pending_ -= 1;
    Normalize();
  }

  std::size_t OutLength() const { return out_.size() - out_begin_; }

  // Copies plain text to the output up to the next "<!", which it consumes; false at the end.
  bool ScanToReference() {
    Scratch& s = scratch_;
    while (!s.stack.empty()) {
      Segment& top = s.stack.back();
      const std::string_view text = Text(top);
      const char* begin = text.data() + top.pos;
      const std::size_t available = text.size() - top.pos;
      const auto* hit = static_cast<const char*>(std::memchr(begin, '<', available));
      const std::size_t run = hit ? static_cast<std::size_t>(hit - begin) : available;
      out_.append(begin, run);
      top.pos += run;
      pending_ -= run;
      if (hit == nullptr) {
        Normalize();
        continue;
      }
      const bool starts_reference = PeekSecond() == '!';
      ConsumeOne();
      if (!starts_reference) {
        out_.push_back('<');
        continue;
      }
      ConsumeOne();
      return true;
    }
    return false;
  }

  // Reads the name after a consumed "<!" up to the first '>', which it consumes.
  void ReadName() {
    Scratch& s = scratch_;
    s.name.clear();
    while (!s.stack.empty()) {
      Segment& top = s.stack.back();
      const std::string_view text = Text(top);
      const std::size_t gt = text.find('>', top.pos);
      if (gt == std::string_view::npos) {
        s.name.append(text.substr(top.pos));
        pending_ -= text.size() - top.pos;
        top.pos = text.size();
        Normalize();
        continue;
      }
      s.name.append(text.substr(top.pos, gt - top.pos));
      pending_ -= gt - top.pos + 1;
      top.pos = gt + 1;
      Normalize();
      return;
    }
    s.line_on_error = CurrentLine("<!" + s.name);
    throw EMacroError(messages::Format(messages::kDelimiterNotFound, s.line_on_error));
  }

  // The line as it stands: finished text, `middle`, then the unscanned segments.
  std::string CurrentLine(std::string_view middle) const {
    std::string whole(out_, out_begin_);
    whole.append(middle);
    const auto& stack = scratch_.stack;
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) whole.append(Text(*it).substr(it->pos));
    return whole;
  }

  // Replaces the reference just read; true when a pull-back starts another reference at once.
  bool Resolve() {
    Scratch& s = scratch_;
    std::string value;
    try {
      value = registry_.GetMacroValue(s.name);
    } catch (...) {
      s.line_on_error = CurrentLine({});
      throw;
    }
    if (++replacements_ > max_replacements_) Endless({});
    if (OutLength() + value.size() + pending_ > max_length_) Endless(value);

    if (!value.empty() && value.front() != '!' && value.find('<') == std::string::npos) {
      // Such a value can neither start a reference nor join the text around it.
      out_.append(value);
    } else if (!value.empty()) {
      pending_ += value.size();
      s.values.push_back(std::move(value));
      s.stack.push_back({static_cast<int>(s.values.size() - 1), 0});
    }
    if (OutLength() > 0 && out_.back() == '<' && Peek() == '!') {
      out_.pop_back();
      ConsumeOne();
      return true;
    }
    return false;
  }

  [[noreturn]] void Endless(std::string_view inserted) {
    const std::string name = scratch_.name;
    scratch_.line_on_error = CurrentLine(inserted);
    throw EMacroError(messages::Format(messages::kEndlessExpansion, name));
  }

  Scratch& scratch_;
  std::string_view line_;
  std::string& out_;
  std::size_t out_begin_;
  const MacroRegistry& registry_;
  std::size_t max_replacements_;
  std::size_t max_length_;
  std::size_t pending_;
  std::size_t replacements_ = 0;
};

}  // namespace

TemplateScanner::TemplateScanner(MacroRegistry& registry, MacroTable& table, ExpansionLimits limits)
    : registry_(registry),
      table_(table),
      limits_(limits),
      scratch_(std::make_unique<detail::ExpansionScratch>()),
      parallel_from_(detail::DefaultParallelFrom()) {}

TemplateScanner::~TemplateScanner() = default;

void TemplateScanner::BuildMacroLists(const TemplateLines& lines) {
  try {
    if (lines.HoldsBytes()) {
      CollectTemplateMacros(lines.Bytes());
    } else {
      lines.ForEach([this](std::string_view line) { CollectMacros(line); });
    }
  } catch (const EMacroError& error) {
    RethrowWithLine(error, lines, [](std::string_view line) {
      if (!detail::ReferencesAreClosed(line)) throw EMacroError("");
    });
  }
  WriteMacroNames();
}

void TemplateScanner::TakeMacroLists(const TemplateScanner& other) {
  FTemplateMacros = other.FTemplateMacros;
  template_index_ = other.template_index_;
  WriteMacroNames();
}

void TemplateScanner::WriteMacroNames() {
  const int count = static_cast<int>(FTemplateMacros.size());
  if (count != table_.RowCount()) table_.SetRowCount(count);
  const int rows = table_.RowCount();
  for (int i = 0; i < count && i < rows; ++i) table_.SetNameCell(i, FTemplateMacros[static_cast<std::size_t>(i)]);
}

void TemplateScanner::CollectMacros(std::string_view line) {
  const char* const data = line.data();
  std::size_t pos = 0;
  for (;;) {
    const auto* lt = static_cast<const char*>(std::memchr(data + pos, '<', line.size() - pos));
    if (lt == nullptr) return;
    const auto start = static_cast<std::size_t>(lt - data);
    if (start + 1 >= line.size() || line[start + 1] != '!') {
      pos = start + 1;
      continue;
    }
    const std::string_view rest = line.substr(start + 2);
    const std::size_t gt = rest.find('>');
    if (gt == std::string_view::npos) throw EMacroError(messages::Format(messages::kDelimiterNotFound, rest));
    AddTemplateMacro(rest.substr(0, gt));
    pos = start + 2 + gt + 1;
  }
}

void TemplateScanner::CollectTemplateMacros(std::string_view bytes) {
  const detail::CollectedMacros collected = detail::CollectFromBytes(bytes, parallel_from_);
  for (const std::string_view name : collected.spellings) AddTemplateMacro(name);
  if (collected.error) throw EMacroError(*collected.error);
}

int TemplateScanner::TemplateMacroIndexOf(std::string_view name) const {
  return template_index_.Find(
      name, [this](int i) -> const std::string& { return FTemplateMacros[static_cast<std::size_t>(i)]; });
}

void TemplateScanner::AddTemplateMacro(std::string_view name) {
  const std::uint64_t key = NameKey(name);
  const auto name_at = [this](int i) -> const std::string& { return FTemplateMacros[static_cast<std::size_t>(i)]; };
  if (template_index_.Find(key, name, name_at) >= 0 || registry_.BuiltinIndexOf(name) >= 0) return;
  FTemplateMacros.emplace_back(name);
  template_index_.Add(key);
}

void TemplateScanner::ExpandMacros(std::string& line) const {
  std::string out;
  out.reserve(line.size());
  try {
    ExpandLineInto(line, out);
  } catch (...) {
    line = std::move(scratch_->line_on_error);
    throw;
  }
  line = std::move(out);
}

void TemplateScanner::ExpandLineInto(std::string_view line, std::string& out) const {
  if (std::memchr(line.data(), '<', line.size()) == nullptr) {
    out.append(line);
    return;
  }
  Expander(line, out, registry_, limits_, *scratch_).Run();
}

}  // namespace tarvick
