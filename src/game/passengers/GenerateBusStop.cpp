/*
 * Renames the listed objects in place, numbering them by list index plus three.
 */
#include "game/passengers/GenerateBusStop.h"

#include <string>

namespace busway {

void GenerateBusStop::Generate() {
    // An empty entry still uses up its number: pos[2] becomes BusStop5 even if pos[1] is empty.
    for (size_t i = 0; i < pos.size(); ++i)
        if (pos[i]) pos[i]->name = "BusStop" + std::to_string(i + 3);
}

}  // namespace busway
