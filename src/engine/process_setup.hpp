#pragma once

// What a program that writes units sets up once, at start-up.
namespace tarvick {

/// Makes a unit that would pass the process's file-size limit a "Stream write error" instead
/// of the end of the process (SIGXFSZ); call once at start-up.
void IgnoreFileSizeSignal();

/// Makes writing into a pipe whose reader has gone a "Stream write error" instead of the end
/// of the process (SIGPIPE); call once at start-up.
void IgnoreBrokenPipeSignal();

}  // namespace tarvick
