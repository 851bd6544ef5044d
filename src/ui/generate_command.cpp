#include "ui/mainform.hpp"

namespace tarvick {

void TTarvickMainform::Generate() {}

}  // namespace tarvick
