/*
 * Turns a phrase into an audio clip by running an external text-to-speech program and keeping its
 * WAV on disk. Say looks in a process-wide map, then for the cached file, and only then starts the
 * program; map and file are both keyed by the path from CachePath. The map is shared between
 * threads under one mutex, which is released while a file is loaded or the program runs, so a slow
 * phrase doesn't hold up the others.
 */
#include "engine/audio/Speech.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "engine/app/Application.h"
#include "engine/core/Debug.h"
#include "engine/data/Sha256.h"

extern char** environ;

namespace engine {

namespace {

// A function-local static is built on first use, so calls made during static initialisation still
// find a constructed map.
std::map<std::string, ClipRef>& Memory() {
    static std::map<std::string, ClipRef> m;
    return m;
}
// Clips are made on worker threads at start-up too.
std::mutex& MemoryMutex() {
    static std::mutex m;
    return m;
}

std::string Hex(const std::array<unsigned char, 32>& d, std::size_t bytes) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (std::size_t i = 0; i < bytes; ++i) {
        s.push_back(digits[d[i] >> 4]);
        s.push_back(digits[d[i] & 15]);
    }
    return s;
}

// Runs the program with argv (no shell), output to /dev/null; true when it exits with 0 in time.
bool RunProgram(const std::vector<std::string>& args, float timeoutSeconds) {
#ifdef __EMSCRIPTEN__
    return false;  // a page starts no programs: the cues fall back to tones
#endif
    std::vector<char*> argv;
    // The pointers borrow from args, which must stay unchanged until the spawn has returned.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // The p variant looks the program up in PATH when its name has no slash, so a bare command
    // name is enough.
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<float>(timeoutSeconds);
    int status = 0;
    for (;;) {
        // WNOHANG makes the wait return at once with 0 while the child still runs, which is what
        // lets the loop check the deadline.
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) break;
        if (r < 0) return false;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // A killed child still has to be waited for, or it would remain as a zombie process.
            waitpid(pid, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A child ended by a signal has no exit status, so WIFEXITED is tested first and such an end
    // counts as failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Cuts both ends back to the first and last frame where some channel exceeds the threshold, then
// gives back a margin so soft onsets and tails survive. At 48000 Hz the default margin is 960
// frames.
void TrimSilence(AudioClip& c, float threshold = 0.01f, float margin = 0.02f) {
    const int ch = c.channels;
    const int frames = c.frameCount();
    auto loud = [&](int f) {
        for (int k = 0; k < ch; ++k)
            if (std::fabs(c.samples[std::size_t(f * ch + k)]) > threshold) return true;
        return false;
    };
    int first = 0, last = frames - 1;
    while (first < frames && !loud(first)) ++first;
    while (last > first && !loud(last)) --last;
    // A clip with no loud frame, or no frames, is left untouched.
    if (first >= frames) return;
    const int m = int(margin * float(c.frequency));
    first = std::max(0, first - m);
    last = std::min(frames - 1, last + m);
    c.samples = std::vector<float>(c.samples.begin() + std::ptrdiff_t(first) * ch,
                                   c.samples.begin() + std::ptrdiff_t(last + 1) * ch);
}

ClipRef LoadCached(const std::string& path, const std::string& text) {
    auto clip = std::make_shared<AudioClip>();
    std::string error;
    if (!LoadWav(path, *clip, error, 48000)) return nullptr;
    TrimSilence(*clip);
    if (clip->samples.empty()) return nullptr;
    clip->name = text;
    return clip;
}

}  // namespace

std::string Speech::CachePath(const std::string& text, const SpeechOptions& o) {
    const std::string dir = o.cacheDir.empty() ? Application::persistentDataPath() + "/speech" : o.cacheDir;
    // For "hello" with the default options the key is "en-us|160|50|hello". A change to its layout
    // renames every phrase's file, so existing cache files are no longer found.
    const std::string key = o.voice + "|" + std::to_string(o.wordsPerMinute) + "|" + std::to_string(o.pitch) + "|" + text;
    return dir + "/" + Hex(Sha256(key), 12) + ".wav";
}

ClipRef Speech::Say(const std::string& text, const SpeechOptions& o) {
    if (text.empty()) return nullptr;
    const std::string path = CachePath(text, o);
    {
        std::lock_guard lock(MemoryMutex());
        if (auto it = Memory().find(path); it != Memory().end()) return it->second;
    }

    ClipRef clip;
    // A file that exists but can't be loaded leaves clip null, so the phrase is rendered again
    // below.
    if (std::filesystem::exists(path)) clip = LoadCached(path, text);
    if (!clip) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        // Process and thread are both in the temporary names, so two makers of the same phrase
        // don't write into each other's files. The 4 characters dropped are ".wav".
        const std::string stem = path.substr(0, path.size() - 4) + "." + std::to_string(getpid()) + "." +
                                 std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
        const std::string textFile = stem + ".txt", tmpWav = stem + ".tmp";
        {
            std::ofstream t(textFile, std::ios::binary | std::ios::trunc);
            t << text;
        }
        // The text goes through a file, so nothing in it can be read as an option.
        const bool ok = RunProgram({o.program, "-v", o.voice, "-s", std::to_string(o.wordsPerMinute), "-p",
                                    std::to_string(o.pitch), "-w", tmpWav, "-f", textFile},
                                   o.timeoutSeconds);
        std::filesystem::remove(textFile, ec);
        // The finished WAV takes its final name only after the program succeeded, so a reader
        // doesn't meet a half-written file under path.
        if (ok) std::filesystem::rename(tmpWav, path, ec);
        std::filesystem::remove(tmpWav, ec);
        if (ok && !ec) clip = LoadCached(path, text);
        if (!clip) {
            Debug::Log("speech: no voice for \"" + text + "\" (" + o.program + " unavailable or failed)");
            return nullptr;
        }
    }
    std::lock_guard lock(MemoryMutex());
    // Only successes are stored, so a failed phrase is tried again at the next call. If two
    // threads made the same phrase, the later one replaces the entry.
    Memory()[path] = clip;
    return clip;
}

void Speech::ClearMemory() {
    std::lock_guard lock(MemoryMutex());
    Memory().clear();
}

}  // namespace engine
