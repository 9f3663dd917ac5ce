#include "content/wiring/Wiring.h"

namespace busway::content {

void WirePassengers(const LevelParts&) {}

}  // namespace busway::content
