#pragma once

#include "engine/detail/platform.hpp"
