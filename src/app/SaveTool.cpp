/*
 * Carries out the save subcommands given on the command line, turning each into SaveLoadManager
 * calls and an exit code. The two-word unlock is handled first, and everything after it may count
 * on exactly one argument. show and unlock load the game before they act, while path and check
 * never load it. reset does its work and then verifies the file that was left on disk.
 */
#include "app/SaveTool.h"

#include <algorithm>
#include <iostream>

#include "engine/data/FileIO.h"
#include "game/modes/CareerMap.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoadManager.h"

namespace {

// The last courtesy level, as the usage and the errors name it.
std::string LastLevel() { return std::to_string(busway::TheCareerMap().CourtesyLevelCount() - 1); }

std::string Usage() {
    return "usage: busway save path|show|check|reset|unlock LEVEL\n"
           "  path   print the save file's full path\n"
           "  show   load the save as the game does (which may create or reset it), then print it\n"
           "  check  exit 0 if the file exists and its hash verifies, 1 otherwise; changes nothing\n"
           "  reset  reset the save to default values (nothing happens without a file); 1 when it fails\n"
           "  unlock LEVEL  open the courtesy levels up to LEVEL (0 to " +
           LastLevel() + "), as if the ones before were passed\n";
}

}  // namespace

int RunSaveTool(const std::vector<std::string>& args) {
    using busway::SaveLoadManager;
    if (args.size() == 2 && args[0] == "unlock") {
        // The tests run left to right, so stoi only ever sees one or two digits and can neither
        // throw nor overflow. "03" is refused because it converts back to "3".
        const std::string& n = args[1];
        // One level number, written plainly ("3", not "03").
        if (n.empty() || n.size() > 2 || n.find_first_not_of("0123456789") != std::string::npos ||
            n != std::to_string(std::stoi(n)) || std::stoi(n) >= busway::TheCareerMap().CourtesyLevelCount()) {
            std::cerr << "busway save: unlock needs a courtesy level 0 to " << LastLevel() << ", got '" << n << "'\n" << Usage();
            return 2;
        }
        // The load has to come before the record is touched, so that the new count is laid over
        // the stored progress.
        SaveLoadManager::LoadGame();
        auto& rec = *busway::SaveData::Instance;
        // The field is a count of open levels, not the last one: unlock 3 asks for 4. With 6
        // already stored, max keeps 6, so this command can't close a level.
        rec.courtesyLevelUnlocked = std::max(rec.courtesyLevelUnlocked, std::stoi(n) + 1);
        SaveLoadManager::SaveGame();
        std::cout << "courtesy levels 0 to " << rec.courtesyLevelUnlocked - 1 << " open: " << SaveLoadManager::SaveFilePath() << '\n';
        return 0;
    }
    if (args.size() != 1) {
        std::cerr << (args.empty() ? "busway save: missing subcommand\n" : "busway save: too many arguments\n")
                  << Usage();
        return 2;
    }
    const std::string& cmd = args[0];
    const std::string path = SaveLoadManager::SaveFilePath();

    if (cmd == "path") {
        std::cout << path << '\n';
        return 0;
    }
    if (cmd == "show") {
        // What gets printed is the file's own text, read after the load, and not the record in
        // memory.
        SaveLoadManager::LoadGame();
        std::string text, error;
        if (!engine::ReadFile(path, text, error)) {
            std::cerr << "busway save: cannot read " << path << ": " << error << '\n';
            return 1;
        }
        std::cout << text;
        return 0;
    }
    if (cmd == "check") {
        std::string reason;
        if (SaveLoadManager::VerifySaveFile(reason)) {
            std::cout << path << ": ok\n";
            return 0;
        }
        std::cout << path << ": " << reason << '\n';
        return 1;
    }
    if (cmd == "reset") {
        if (!engine::FileExists(path)) {
            std::cout << "no save file, nothing to reset: " << path << '\n';
            return 0;
        }
        SaveLoadManager::ResetSavedGame();
        // A write error is reported ahead of anything else. Only without one is the file verified,
        // and that call fills in the reason if it fails.
        std::string reason = SaveLoadManager::LastWriteError();
        if (reason.empty() && !SaveLoadManager::VerifySaveFile(reason)) reason = "the file left there: " + reason;
        if (!reason.empty()) {
            std::cerr << "busway save: could not reset " << path << ": " << reason << '\n';
            return 1;
        }
        std::cout << "reset to default values: " << path << '\n';
        return 0;
    }
    std::cerr << "busway save: unknown subcommand '" << cmd << "'\n" << Usage();
    return 2;
}
