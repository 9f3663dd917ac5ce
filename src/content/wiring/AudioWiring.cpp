#include "content/wiring/Wiring.h"

namespace busway::content {

void WireAudio() {}

}  // namespace busway::content
