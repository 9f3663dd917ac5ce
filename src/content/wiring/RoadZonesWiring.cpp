#include "content/wiring/Wiring.h"

namespace busway::content {

void WireRoadZones(const LevelParts&) {}

}  // namespace busway::content
