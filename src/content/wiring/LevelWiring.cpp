#include "content/wiring/Wiring.h"

namespace busway::content {

void WireLevel(const LevelParts&) {}

}  // namespace busway::content
