#pragma once

#ifndef TARVICK_ENGINE_INTERNAL
#error "engine/detail/ is internal to the engine; include the engine's public headers instead"
#endif

#include <cstddef>
#include <functional>
#include <string_view>

#include "engine/scanner.hpp"

namespace tarvick {

/// Receives expanded output in order, in pieces that stay valid only during the call.
using OutputSink = std::function<void(std::string_view bytes)>;

/// Expands every line of a template file's bytes (the line rules of ForEachTemplateLine) and
/// passes the output, CR LF after every line, to `sink` in order, about `piece_size` bytes at
/// a time. Gives exactly what expanding line by line with ExpandLineInto gives and throws as it
/// does; nothing of the line that fails, or of any line after it, is passed on.
/// From the scanner's ParallelFrom bytes on, two threads share the work; the registry is only
/// ever asked on the calling thread.
void ExpandTemplateBytes(const TemplateScanner& scanner, std::string_view bytes, std::size_t piece_size,
                         const OutputSink& sink);

/// Throws what ExpandTemplateBytes would throw for `bytes`, and keeps none of the output: a
/// pass over the bytes that costs less than expanding them, since it copies nothing.
void CheckTemplateBytes(const TemplateScanner& scanner, std::string_view bytes);

}  // namespace tarvick
