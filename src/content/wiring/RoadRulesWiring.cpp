#include "content/wiring/Wiring.h"

namespace busway::content {

void WireRoadRules(const LevelParts&) {}

}  // namespace busway::content
