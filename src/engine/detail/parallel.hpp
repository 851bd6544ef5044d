#pragma once

#ifndef TARVICK_ENGINE_INTERNAL
#error "engine/detail/ is internal to the engine; include the engine's public headers instead"
#endif

// The one way the engine puts work on a second thread: large template files are read, scanned
// and expanded in two parts at once.

#include <cstddef>
#include <exception>
#include <string_view>
#include <system_error>
#include <thread>

namespace tarvick::detail {

/// Template files from this size on are read, scanned and expanded by two threads.
inline constexpr std::size_t kParallelFrom = std::size_t{8} << 20;

/// kParallelFrom where the machine has two cores or more, else a size no file reaches.
inline std::size_t DefaultParallelFrom() {
  // Asked once: the system answers by reading a file, and a manifest makes a scanner per unit.
  static const std::size_t from = std::thread::hardware_concurrency() >= 2 ? kParallelFrom : ~std::size_t{0};
  return from;
}

/// Where to cut `bytes` in two, just after the line break that ends the line at `share` of
/// them; 0 (no cut) when the bytes are fewer than `parallel_from` or hold no later line.
inline std::size_t ParallelSplit(std::string_view bytes, std::size_t parallel_from, double share = 0.5) {
  if (bytes.size() < parallel_from || bytes.size() < 2) return 0;
  // Just after an LF a line has always ended, and its break with it.
  const auto from = static_cast<std::size_t>(static_cast<double>(bytes.size()) * share);
  std::size_t cut = bytes.find('\n', from);
  if (cut == std::string_view::npos) cut = bytes.find('\r', from);
  return cut == std::string_view::npos || cut + 1 >= bytes.size() ? 0 : cut + 1;
}

/// Runs `beside` on a second thread while `here` runs on this one, and returns when both have
/// ended; without a thread to be had, runs `beside` here after `here`. Rethrows what `here`
/// threw (once the other thread has ended), else what `beside` threw.
template <typename Here, typename Beside>
void RunBeside(Here&& here, Beside&& beside) {
  std::exception_ptr beside_error;
  const auto run_beside = [&]() noexcept {
    try {
      beside();
    } catch (...) {
      beside_error = std::current_exception();
    }
  };
  std::thread thread;
  try {
    thread = std::thread(run_beside);
  } catch (const std::system_error&) {
    // No thread to be had: this one does both parts.
  }
  try {
    here();
  } catch (...) {
    if (thread.joinable()) thread.join();
    throw;
  }
  if (thread.joinable()) {
    thread.join();
  } else {
    run_beside();
  }
  if (beside_error) std::rethrow_exception(beside_error);
}

}  // namespace tarvick::detail
