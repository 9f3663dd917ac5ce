#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/audio/Score.h"

// Building blocks shared by the cue, music and engine sounds.
namespace busway::content::sound {

using engine::synth::Adsr;
using engine::synth::Signal;
using engine::synth::Tone;
using engine::synth::Wave;

Signal Note(Wave w, float midi, float seconds, float amp, Adsr env, float duty = 0.5f);
// A soft FM bell; ratio 2 is mellow, non-integer ratios ring metallic.
Signal Bell(float hz, float decay, float amp, float ratio = 2.0f, float index = 1.6f);
engine::synth::Sound BellSound(float hz, float decay, float amp, float ratio = 2.0f, float index = 1.6f);
// The two-note "ding-dong" that opens an announcement.
Signal Chime();

// Engine firing pulses; firingHz(t) gives the rate. Wrapped: the result loops seamlessly
// (the rate is scaled slightly so a whole number of firings fills the loop).
Signal EnginePulses(float seconds, const std::function<float(float)>& firingHz, bool wrapped, std::uint32_t seed,
                    float knock = 0.3f);

// Spoken phrase as a signal, empty when speech is off or unavailable.
Signal Spoken(const std::string& text, int wordsPerMinute = 165);

}  // namespace busway::content::sound
