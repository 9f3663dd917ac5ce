#pragma once
#include <string_view>

#include "engine/audio/Score.h"

namespace busway::content::sound {

engine::synth::Signal MakeCue(std::string_view clipFieldName);  // empty for unknown names
bool IsLoopCue(std::string_view clipFieldName);
engine::synth::Signal MakeEngineLoop();
// Stereo music loop, as its notes (0: the menu's, 1: the drive's).
engine::synth::Score MakeMusic(int which);

}  // namespace busway::content::sound
