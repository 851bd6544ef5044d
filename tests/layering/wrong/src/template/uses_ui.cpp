#include "engine/scanner.hpp"
#include "template/default_template.hpp"
#include "ui/mainform.hpp"
