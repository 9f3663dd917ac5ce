#include "engine/audio/AudioClip.h"

namespace engine {

float AudioClip::length() const {
    if (frequency <= 0 || channels <= 0) return 0.0f;
    return float(double(frameCount()) / double(frequency));
}

}  // namespace engine
