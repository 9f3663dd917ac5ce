#pragma once
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

struct SpeechOptions {
    std::string program = "espeak-ng";
    std::string voice = "en-us";
    int wordsPerMinute = 160;
    int pitch = 50;             // 0..99
    std::string cacheDir;       // empty: "speech" under the persistent data folder
    float timeoutSeconds = 10.0f;
};

// Spoken phrases rendered by an external text-to-speech program into a WAV cache
// (one file per phrase and voice setting), loaded as 48 kHz mono clips with the
// silence at both ends trimmed.
class Speech {
public:
    // nullptr when the program is missing, fails or times out: callers fall back to tones.
    static ClipRef Say(const std::string& text, const SpeechOptions& options = {});
    // The cache file a phrase would use.
    static std::string CachePath(const std::string& text, const SpeechOptions& options = {});
    // Drops the in-memory clips (the files stay).
    static void ClearMemory();
};

}  // namespace engine
