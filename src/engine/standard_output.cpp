/*
 * Forwards standard-stream set-up to the platform layer, whose header callers need not include.
 */
#include "engine/standard_output.hpp"

#include "engine/detail/platform.hpp"

namespace tarvick {

void WidenStdoutPipe() { platform::WidenStdoutPipe(); }

void BinaryStandardStreams() { platform::BinaryStandardStreams(); }

}  // namespace tarvick
