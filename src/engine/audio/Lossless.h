#pragma once
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

// The clip's 16-bit samples, losslessly coded (a fixed predictor per block and Rice-coded
// residuals, about half the size for the game's cues) as a streamed clip that decodes as it
// plays. The samples read back are exactly Whole()'s.
ClipRef Compress(const AudioClip& clip);

}  // namespace engine
