#pragma once
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace busway::content {

// The game's sounds, all made by the synthesiser the first time they are asked for and kept.
// Names are the sound manager's clip fields ("Horn1Sound", "OpenDoor", ...); "ReachedDestination"
// has a clip too, although the manager holds none for it. Unknown names give nullptr.
engine::ClipRef CueClip(std::string_view clipFieldName);

// 0: main menu, 1: gameplay. Stereo, longer than 30 s, loop without a seam.
engine::ClipRef MusicLoop(int which);

// A bus diesel at idle, for an engine source whose pitch follows the rpm (1 = idle).
engine::ClipRef EngineLoop();

// Every name CueClip knows, in cue order.
const std::vector<std::string_view>& CueClipNames();

// Direction and announcement cues speak their words when a speech program is there
// (tones alone otherwise). On by default except in headless runs, so those stay repeatable.
void SetSpeechEnabled(bool on);
bool SpeechEnabled();

// Makes every clip now (safe to run on a worker thread at start-up, so no first use waits).
// Waits for a warming begun by StartWarmingSoundCache, then makes whatever is still missing.
void WarmSoundCache();

// Begins making every clip in the background and returns at once: the process start sets the
// tunes going while the window opens and the first scene is built.
void StartWarmingSoundCache();
// Waits for that warming to end (before the process exits, while everything it uses is alive).
void FinishWarmingSoundCache();

// Forgets every made clip (the next request makes it again).
void ClearSoundCache();

}  // namespace busway::content
