#include "components/text_container.hpp"
