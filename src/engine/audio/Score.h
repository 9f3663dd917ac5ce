#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"

// A tune kept as its notes and its mix, played by rendering it a little ahead of the listener.
// Whole, a minute of stereo is megabytes; its notes are a few kilobytes. What it plays is, sample
// for sample, what placing every note on two loop buses (MixWrapped), echoing the send bus
// (circular Echo), mixing it into the dry bus, a circular LowPass, scaling the louder channel to
// `level`, SoftClip and a last gain would give.
namespace engine::synth {

// One voice of a sound: a tone through its filters, in order.
struct Layer {
    Tone tone;
    std::vector<Filter> filters;
};

// A note or drum hit: its layers summed (each as Mix would add it).
struct Sound {
    std::vector<Layer> layers;
    int length() const;  // frames
};

Signal Render(const Sound& s);

class Score {
public:
    explicit Score(float seconds) : frames_(Frames(seconds)) {}

    int Add(Sound s);  // index for Place
    // The sound at atSeconds on the dry or the send bus, with each channel's gain; it wraps
    // past the end to the start.
    void Place(int sound, float atSeconds, float gainLeft, float gainRight, bool send);

    struct Master {
        float echoDelay = 0.0f, echoFeedback = 0.0f, echoWet = 0.0f;  // on the send bus
        float lowPassHz = 0.0f;                                       // 0: none
        float level = 1.0f;                                           // the louder channel's peak
        float drive = 0.0f;                                           // soft clip; 0: none
        float gain = 1.0f;
    } master;

    int frames() const { return frames_; }

    struct Event {
        int sound;
        int at;  // frame in the loop
        float gainLeft, gainRight;
        bool send;
    };
    const std::vector<Sound>& sounds() const { return sounds_; }
    const std::vector<Event>& events() const { return events_; }

private:
    int frames_;
    std::vector<Sound> sounds_;
    std::vector<Event> events_;
};

// A looping stereo clip that plays the score, rendered as it goes. Making it listens to the
// whole score once for its peak (no buffer of its length is kept).
ClipRef StreamClip(Score score, std::string name);

}  // namespace engine::synth
