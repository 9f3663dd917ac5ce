#include "content/wiring/Wiring.h"

namespace busway::content {

void WireGarage() {}

}  // namespace busway::content
