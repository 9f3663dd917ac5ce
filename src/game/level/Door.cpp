/*
 * Flips the door's flag, so a second call undoes the first.
 */
#include "game/level/Door.h"

namespace busway {

void Door::OpenDoor() { Open = !Open; }

}  // namespace busway
