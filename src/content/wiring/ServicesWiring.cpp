#include "content/wiring/Wiring.h"

namespace busway::content {

void WireServices() {}

}  // namespace busway::content
