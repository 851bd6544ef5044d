#include <QWidget>

#include "cli/cli_run.hpp"
#include "components/ex_panel.hpp"
#include "engine/detail/byte_events.hpp"
#include "template/default_template.hpp"
