#pragma once
#include <string_view>

#include "engine/audio/Synth.h"

namespace busway::content::sound {

engine::synth::Signal MakeCue(std::string_view clipFieldName);  // empty for unknown names
bool IsLoopCue(std::string_view clipFieldName);
engine::synth::Signal MakeEngineLoop();
// Stereo music loop: left and right.
void MakeMusic(int which, engine::synth::Signal& left, engine::synth::Signal& right);

}  // namespace busway::content::sound
