#include <QWidget>

#include "engine/scanner.hpp"
