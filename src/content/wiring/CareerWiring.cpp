#include "content/wiring/Wiring.h"

namespace busway::content {

void WireCareer(const LevelParts&) {}
void WireCareerMenu() {}

}  // namespace busway::content
