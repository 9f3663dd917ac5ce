#include "content/wiring/Wiring.h"

namespace busway::content {

void WireFrontEnd(const std::string&) {}

}  // namespace busway::content
