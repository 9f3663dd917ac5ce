/*
 * Reparents list entries from last to second, skipping empty references.
 */
#include "game/level/Shift.h"

namespace busway {

void Shift::ShiftObject() {
    for (int i = int(Ga.size()) - 1; i >= 1; --i)
        if (Ga[size_t(i)]) Ga[size_t(i)]->transform().SetParent(parent);
}

}  // namespace busway
