#include "content/wiring/Wiring.h"

namespace busway::content {

void WireCourtesy(const LevelParts&) {}
void WireCourtesyMenu() {}

}  // namespace busway::content
