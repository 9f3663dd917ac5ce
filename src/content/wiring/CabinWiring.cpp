#include "content/wiring/Wiring.h"

namespace busway::content {

void WireCabin(const LevelParts&) {}

}  // namespace busway::content
