#include <QtCore/QString>
#include <string>

#include "components/ex_panel.hpp"
#include "engine/scanner.hpp"
#include "template/default_template.hpp"
