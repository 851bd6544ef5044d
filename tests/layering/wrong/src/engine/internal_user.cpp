#include "engine/detail/platform.hpp"
#include "engine/scanner.hpp"
