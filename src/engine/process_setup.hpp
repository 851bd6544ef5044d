#pragma once

#include <string>
#include <vector>

// What a program that writes units sets up once, at start-up.
namespace tarvick {

/// Makes a unit that would pass the process's file-size limit a "Stream write error" instead
/// of the end of the process (SIGXFSZ); call once at start-up.
void IgnoreFileSizeSignal();

/// Makes writing into a pipe whose reader has gone a "Stream write error" instead of the end
/// of the process (SIGPIPE); call once at start-up.
void IgnoreBrokenPipeSignal();

#ifdef _WIN32
/// The program's wide arguments (wmain's) as bytes of the ANSI code page, the program's name
/// first; the C runtime's narrow ones would hold look-alikes ("A" for "\u0100") of what the code
/// page lacks. Throws EMacroError naming an argument after the name that holds such a character.
std::vector<std::string> NarrowArguments(int argc, const wchar_t* const* argv);
#endif

}  // namespace tarvick
