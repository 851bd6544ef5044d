#include "engine/detail/bulk_expander.hpp"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/detail/byte_events.hpp"
#include "engine/detail/parallel.hpp"
#include "engine/detail/platform.hpp"
#include "engine/detail/reference_cache.hpp"
#include "engine/detail/spelling_map.hpp"

namespace tarvick {
namespace {

// Copies of up to this many bytes move a fixed block, which the buffers below allow for.
constexpr std::size_t kShortCopy = 32;

// Copies `n` bytes; may read and write up to kShortCopy bytes from `src` and `dst` whatever `n` is.
inline void CopyPadded(char* dst, const char* src, std::size_t n) {
  if (n <= kShortCopy) {
    std::memcpy(dst, src, kShortCopy);
  } else {
    std::memcpy(dst, src, n);
  }
}

// A value as it stands in the text, with room to be copied in one fixed block. A value that
// holds no '<' can start or join a reference only through its first byte ('!') or, when it is
// empty, through the bytes around it.
struct Value {
  std::string padded;  // the value, then kShortCopy NUL bytes
  std::size_t size = 0;
  bool holds_lt = false;

  explicit Value(std::string_view text)
      : padded(std::string(text) + std::string(kShortCopy, '\0')),
        size(text.size()),
        holds_lt(text.find('<') != std::string_view::npos) {}
};

// What a name spelled one way resolves to during one expansion. Table values cannot change
// while a template expands, so each spelling is looked up once; built-ins are asked at every
// reference (DATE reads the clock each time).
struct Resolution {
  enum class Kind { Table, Builtin, Unknown } kind;
  std::optional<Value> value;
};

// What `name` resolves to now: a built-in first, then the first matching table row.
Resolution ResolutionOf(const MacroRegistry& registry, std::string_view name) {
  if (registry.BuiltinIndexOf(name) >= 0) return {Resolution::Kind::Builtin, std::nullopt};
  if (std::optional<std::string> text = registry.TableValue(name)) return {Resolution::Kind::Table, Value(*text)};
  return {Resolution::Kind::Unknown, std::nullopt};
}

// The output under way: bytes that are not yet passed on, with kShortCopy bytes to spare.
class Output {
 public:
  explicit Output(std::size_t capacity) { Reserve(capacity); }

  std::size_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }
  char Back() const { return data_[size_ - 1]; }
  std::string_view View() const { return {data_, size_}; }
  void Clear() { size_ = 0; }
  void Truncate(std::size_t size) { size_ = size; }

  // Appends `n` bytes from `src`, which may be read up to kShortCopy bytes whatever `n` is.
  void AppendPadded(const char* src, std::size_t n) {
    if (size_ + n > capacity_) Reserve(2 * (size_ + n));
    CopyPadded(data_ + size_, src, n);
    size_ += n;
  }
  void Append(std::string_view bytes) {
    if (size_ + bytes.size() > capacity_) Reserve(2 * (size_ + bytes.size()));
    std::memcpy(data_ + size_, bytes.data(), bytes.size());
    size_ += bytes.size();
  }

 private:
  void Reserve(std::size_t capacity) {
    platform::LargeBuffer larger(capacity + kShortCopy);
    if (size_ > 0) std::memcpy(larger.Data(), buffer_.Data(), size_);
    buffer_ = std::move(larger);
    data_ = buffer_.Data();
    capacity_ = buffer_.Size() - kShortCopy;
  }

  platform::LargeBuffer buffer_;
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// The output of a check, which keeps no bytes: only how many there would be and the last one.
class OutputCount {
 public:
  explicit OutputCount(std::size_t) {}

  std::size_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }
  char Back() const { return back_; }
  void Clear() { size_ = 0; }
  void Truncate(std::size_t size) { size_ = size; }

  void AppendPadded(const char* src, std::size_t n) {
    if (n > 0) back_ = src[n - 1];
    size_ += n;
  }
  void Append(std::string_view bytes) { AppendPadded(bytes.data(), bytes.size()); }

 private:
  std::size_t size_ = 0;
  char back_ = '\0';
};

// Expands a whole buffer in one left-to-right pass. Text between references, CR LF breaks
// included, is copied as it stands (the output ends its lines with CR LF too), and a reference
// whose value holds no '<' and joins nothing around it is replaced in place, which is what
// rescanning the line gives for it. Anything else - a value that brings '<', a '<' or '!' that
// would join, an unknown name, a missing '>', a line that reaches the length bound - sends the
// whole line through ExpandLineInto, which gives the exact result or error. A line takes at
// most one replacement per 3 bytes here, so the replacement bound is never reached.
//
// BulkExpander<false> passes its output on as it goes. BulkExpander<true>, the detached
// expander, runs on another thread: it keeps its output until PassOn, resolves names only by
// the values it is given and never reaches the registry, and stops at the start of the first
// line that needs it. With kCheck either one keeps no output at all: it only counts the bytes
// that would come out, which is all the choices above look at, and throws what the expansion
// would throw.
template <bool kDetached, bool kCheck = false>
class BulkExpander {
 public:
  // Expands `bytes`, which start at the start of a line, passing the output to `sink` about
  // `piece_size` bytes at a time.
  BulkExpander(const TemplateScanner& scanner, std::string_view bytes, std::size_t piece_size,
               const OutputSink& sink) requires(!kDetached && !kCheck)
      : BulkExpander(scanner, bytes, piece_size, &sink, piece_size + (piece_size >> 3) + 4096) {}

  // Checks `bytes`, which start at the start of a line.
  BulkExpander(const TemplateScanner& scanner, std::string_view bytes) requires(!kDetached && kCheck)
      : BulkExpander(scanner, bytes, ~std::size_t{0}, nullptr, 0) {}

  // Expands `bytes` by `values` alone; gives up when `cancel` is set.
  BulkExpander(const TemplateScanner& scanner, std::string_view bytes, detail::SpellingMap<Resolution>&& values,
               const std::atomic<bool>& cancel) requires kDetached
      : BulkExpander(scanner, bytes, ~std::size_t{0}, nullptr, bytes.size() + (bytes.size() >> 2) + 4096) {
    resolved_ = std::move(values);
    cancel_ = &cancel;
  }

  // Passes the output of a detached expansion to `sink`: what it expanded, then the template
  // bytes after it that stand as they are.
  void PassOn(const OutputSink& sink) const requires(kDetached && !kCheck) {
    if (!out_.Empty()) sink(out_.View());
    if (!kept_tail_.empty()) sink(kept_tail_);
  }

  // True when the template ended at a NUL in these bytes.
  bool EndedAtNul() const { return ended_at_nul_; }
  // Where a detached expansion stopped (the start of a line), or the size when it did not.
  std::size_t StoppedAt() const { return stopped_at_; }

  void Run() {
    for (std::size_t block = 0; block < size_; block += 64) {
      if (kDetached && cancel_->load(std::memory_order_relaxed)) return;
      if (skip_to_ >= block + 64) {
        // A line that the line expander took ends beyond this block.
        block = (skip_to_ & ~std::size_t{63}) - 64;
        continue;
      }
      const detail::BlockMasks masks = detail::ScanBlock<true>(bytes_, block);
      std::uint64_t stops = detail::UpToFirstNul(masks.references | masks.lone_breaks, masks.nuls);
      while (stops != 0) {
        const auto offset = static_cast<std::size_t>(std::countr_zero(stops));
        stops &= stops - 1;
        const std::size_t at = block + offset;
        if (at < skip_to_) continue;
        // The line starts just after the last CR or LF before the stop.
        const std::uint64_t before = masks.breaks & ((std::uint64_t{1} << offset) - 1);
        const std::size_t start =
            before != 0 ? block + 64 - static_cast<std::size_t>(std::countl_zero(before)) : after_break_;
        if (start > line_start_) {
          line_start_ = start;
          line_end_ = kUnknown;
        }
        if (data_[at] == '\0') {
          ended_at_nul_ = true;
          Finish(at);
          return;
        }
        skip_to_ = data_[at] == '<' ? ReplaceReference(at) : EndLineAtLoneBreak(at);
        if (stopped_at_ < size_) {
          Flush(stopped_at_);
          return;
        }
      }
      if (masks.breaks != 0) after_break_ = block + 64 - static_cast<std::size_t>(std::countl_zero(masks.breaks));
    }
    line_start_ = std::max(line_start_, after_break_);
    Finish(size_);
  }

 private:
  static constexpr std::size_t kUnknown = ~std::size_t{0};

  BulkExpander(const TemplateScanner& scanner, std::string_view bytes, std::size_t piece_size, const OutputSink* sink,
               std::size_t capacity)
      : scanner_(scanner),
        bytes_(bytes),
        data_(bytes.data()),
        size_(bytes.size()),
        piece_size_(piece_size),
        max_line_length_(scanner.Limits().max_line_length),
        sink_(sink),
        out_(capacity),
        stopped_at_(bytes.size()) {}

  // Handles the reference that starts at `at`; returns where scanning goes on.
  std::size_t ReplaceReference(std::size_t at) {
    // A reference written as a recent one is told at once; any other one is looked up.
    const bool readable = at + 18 <= size_;
    const Recent::Entry* entry = readable ? recent_.Match(data_ + at + 2) : nullptr;
    std::size_t close;
    const Value* value;
    if (entry != nullptr) {
      close = at + 2 + entry->length;
      value = entry->value;
    } else {
      close = detail::FindNameEnd(bytes_, at + 2);
      if (close == size_ || data_[close] != '>') return ExpandWithLineExpander(at);
      const std::string_view name = bytes_.substr(at + 2, close - at - 2);
      bool remember = false;
      value = Resolve(name, remember);
      if (remember && readable && !name.empty() && name.size() <= Recent::kMaxName) recent_.Remember(name, value);
    }

    if (copy_from_ <= line_start_) {
      // The first reference of a line: what is out so far ends at a line's end.
      if (out_.Size() + (line_start_ - copy_from_) >= piece_size_) Flush(line_start_);
      out_line_start_ = out_.Size() + (line_start_ - copy_from_);
    }
    CopyTemplate(at);

    if (value == nullptr || value->holds_lt) return ExpandWithLineExpander(at);
    if (out_.Size() > out_line_start_ && out_.Back() == '<') {
      const bool joins = value->size == 0 ? close + 1 < size_ && data_[close + 1] == '!' : value->padded[0] == '!';
      if (joins) return ExpandWithLineExpander(at);
    }
    const std::size_t length = out_.Size() - out_line_start_ + value->size;
    if (length + (size_ - close - 1) > max_line_length_) {
      // The line may reach the length bound; check it as the line expander does.
      if (line_end_ == kUnknown) line_end_ = detail::FindLineEnd(bytes_, close + 1);
      const std::size_t limit = std::max(max_line_length_, line_end_ - line_start_);
      if (length + (line_end_ - close - 1) > limit) return ExpandWithLineExpander(at);
    }
    out_.AppendPadded(value->padded.data(), value->size);
    copy_from_ = close + 1;
    return close + 1;
  }

  // Handles a lone CR or lone LF at `at`, which ends the current line; returns where the next line starts.
  std::size_t EndLineAtLoneBreak(std::size_t at) {
    CopyTemplate(at);
    out_.Append("\r\n");
    copy_from_ = line_start_ = at + 1;
    line_end_ = kUnknown;
    if (out_.Size() >= piece_size_) Flush(copy_from_);
    return at + 1;
  }

  // Ends the template at `end` (its size or its first NUL) and passes on what is left.
  void Finish(std::size_t end) {
    if (line_start_ < end && skip_to_ <= end) {
      // The last line has no break of its own.
      CopyTemplate(end);
      out_.Append("\r\n");
      copy_from_ = end;
    }
    Flush(std::max(copy_from_, end));
  }

  // Moves the template bytes from copy_from_ up to `upto` into the output.
  void CopyTemplate(std::size_t upto) {
    const std::size_t n = upto - copy_from_;
    if (copy_from_ + kShortCopy <= size_) {
      out_.AppendPadded(data_ + copy_from_, n);
    } else {
      out_.Append(bytes_.substr(copy_from_, n));
    }
    copy_from_ = upto;
  }

  // Expands the current line from its start with the line expander, replacing whatever of it is out
  // already; `from` is any position of the line. Returns where the next line starts.
  std::size_t ExpandWithLineExpander(std::size_t from) {
    const std::size_t end = detail::FindLineEnd(bytes_, from);
    if (copy_from_ <= line_start_) {
      CopyTemplate(line_start_);
    } else {
      out_.Truncate(out_line_start_);
      copy_from_ = line_start_;
    }
    if constexpr (kDetached) {
      // Another thread must not reach the registry: the caller goes on from here.
      stopped_at_ = line_start_;
      return size_;
    }
    line_.clear();
    scanner_.ExpandLineInto(bytes_.substr(line_start_, end - line_start_), line_);
    line_.append("\r\n");
    out_.Append(line_);
    std::size_t next = end;
    if (next < size_ && data_[next] == '\r') ++next;
    if (next < size_ && data_[next] == '\n') ++next;
    if (end < size_ && data_[end] == '\0') ended_at_nul_ = true;
    if (end == size_ || data_[end] == '\0') next = size_;
    copy_from_ = line_start_ = next;
    line_end_ = kUnknown;
    if (out_.Size() >= piece_size_) Flush(next);
    return next;
  }

  // Passes on the output so far and then the template bytes up to `upto`, which stand as they are.
  // Detached, the output stays until PassOn: with no piece size, this is called once, at the end.
  void Flush(std::size_t upto) {
    if constexpr (kCheck) {
      out_.Clear();
    } else if constexpr (kDetached) {
      if (upto > copy_from_) kept_tail_ = bytes_.substr(copy_from_, upto - copy_from_);
    } else {
      if (!out_.Empty()) (*sink_)(out_.View());
      out_.Clear();
      if (upto > copy_from_) (*sink_)(bytes_.substr(copy_from_, upto - copy_from_));
    }
    copy_from_ = upto;
  }

  // The value of a name, or nullptr when only the line expander can tell (an unknown name);
  // `remember` tells whether the value stays the same for every reference.
  const Value* Resolve(std::string_view name, bool& remember) {
    Resolution* known = resolved_.Find(name);
    if (known == nullptr) {
      if constexpr (kDetached) return nullptr;
      known = &resolved_.Insert(name, ResolutionOf(scanner_.Registry(), name));
    }
    switch (known->kind) {
      case Resolution::Kind::Table:
        remember = true;
        return &*known->value;
      case Resolution::Kind::Builtin:
        builtin_.emplace(scanner_.Registry().GetMacroValue(name));
        return &*builtin_;
      case Resolution::Kind::Unknown:
        break;
    }
    return nullptr;
  }

  const TemplateScanner& scanner_;
  std::string_view bytes_;
  const char* data_;
  std::size_t size_;
  std::size_t piece_size_;
  std::size_t max_line_length_;
  const OutputSink* sink_;  // null when detached or checking
  std::conditional_t<kCheck, OutputCount, Output> out_;
  std::size_t skip_to_ = 0;          // stops before this are done with
  std::size_t after_break_ = 0;      // just after the last CR or LF of the blocks scanned
  std::size_t copy_from_ = 0;        // template bytes before this are out already
  std::size_t line_start_ = 0;       // where the current line starts in the template
  std::size_t line_end_ = kUnknown;  // where it ends, once a check needed to know
  std::size_t out_line_start_ = 0;   // where it starts in out_; valid when copy_from_ > line_start_
  using Recent = detail::ReferenceCache<const Value*>;
  detail::SpellingMap<Resolution> resolved_;
  Recent recent_;
  std::optional<Value> builtin_;
  std::string line_;
  const std::atomic<bool>* cancel_ = nullptr;
  std::string_view kept_tail_;
  bool ended_at_nul_ = false;
  std::size_t stopped_at_;
};

// The table values of the template macros, looked up now for a thread that must not reach the
// table; names of other spellings and the built-ins are left out.
detail::SpellingMap<Resolution> TemplateMacroValues(const TemplateScanner& scanner) {
  detail::SpellingMap<Resolution> values;
  const MacroRegistry& registry = scanner.Registry();
  for (const std::string& name : scanner.TemplateMacros()) {
    if (values.Find(name) != nullptr) continue;
    if (Resolution found = ResolutionOf(registry, name); found.kind == Resolution::Kind::Table) {
      values.Insert(name, std::move(found));
    }
  }
  return values;
}

}  // namespace

void ExpandTemplateBytes(const TemplateScanner& scanner, std::string_view bytes, std::size_t piece_size,
                         const OutputSink& sink) {
  // This thread also passes on all the output, so it takes a little less of the expanding.
  const std::size_t split = detail::ParallelSplit(bytes, scanner.ParallelFrom(), 0.47);
  if (split == 0) {
    BulkExpander<false>(scanner, bytes, piece_size, sink).Run();
    return;
  }
  // The second half expands on another thread into memory while this one expands the first
  // half and passes it on; then the second half's output follows, and whatever the other
  // thread had to leave is expanded here.
  std::atomic<bool> cancel{false};
  BulkExpander<true> second(scanner, bytes.substr(split), TemplateMacroValues(scanner), cancel);
  bool ended = false;
  detail::RunBeside(
      [&] {
        BulkExpander<false> first(scanner, bytes.substr(0, split), piece_size, sink);
        try {
          first.Run();
        } catch (...) {
          cancel = true;
          throw;
        }
        // A NUL in the first part ends the template: the other part is not wanted.
        ended = first.EndedAtNul();
        if (ended) cancel = true;
      },
      [&] { second.Run(); });
  if (ended) return;
  second.PassOn(sink);
  if (second.StoppedAt() < bytes.size() - split) {
    BulkExpander<false>(scanner, bytes.substr(split + second.StoppedAt()), piece_size, sink).Run();
  }
}

void CheckTemplateBytes(const TemplateScanner& scanner, std::string_view bytes) {
  // As ExpandTemplateBytes, but nothing is passed on, so the two threads take equal parts.
  const std::size_t split = detail::ParallelSplit(bytes, scanner.ParallelFrom());
  if (split == 0) {
    BulkExpander<false, true>(scanner, bytes).Run();
    return;
  }
  std::atomic<bool> cancel{false};
  BulkExpander<true, true> second(scanner, bytes.substr(split), TemplateMacroValues(scanner), cancel);
  bool ended = false;
  detail::RunBeside(
      [&] {
        BulkExpander<false, true> first(scanner, bytes.substr(0, split));
        try {
          first.Run();
        } catch (...) {
          cancel = true;
          throw;
        }
        ended = first.EndedAtNul();
        if (ended) cancel = true;
      },
      [&] { second.Run(); });
  if (ended) return;
  if (second.StoppedAt() < bytes.size() - split) {
    BulkExpander<false, true>(scanner, bytes.substr(split + second.StoppedAt())).Run();
  }
}

}  // namespace tarvick
