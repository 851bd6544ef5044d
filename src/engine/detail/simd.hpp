#pragma once

#ifndef TARVICK_ENGINE_INTERNAL
#error "engine/detail/ is internal to the engine; include the engine's public headers instead"
#endif

// The one switch for the engine's hand-written SSE2 paths; every other build takes the plain
// loops beside them, which give the same results.
#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define TARVICK_SSE2 1
#endif
