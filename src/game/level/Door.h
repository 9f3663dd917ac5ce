#pragma once
// A toggled flag on a door object; the driver's cut scene waits for it.
#include "engine/core/Engine.h"

namespace busway {

class Door : public engine::Component {
public:
    bool Open = false;
    void OpenDoor();
};

}  // namespace busway
