#include "ui/mainform.hpp"
