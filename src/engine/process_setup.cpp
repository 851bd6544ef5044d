/*
 * Forwards the start-up signal settings to the platform layer, sparing callers its header.
 */
#include "engine/process_setup.hpp"

#include "engine/detail/platform.hpp"

namespace tarvick {

void IgnoreFileSizeSignal() { platform::IgnoreFileSizeSignal(); }

void IgnoreBrokenPipeSignal() { platform::IgnoreBrokenPipeSignal(); }

}  // namespace tarvick
