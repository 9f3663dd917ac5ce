#pragma once

namespace busway {

// Developer commands on the save file; the game itself never calls them.
class SaveDataEditor {
public:
    static void LoadGameData();
    static void SaveGameData();
    static void DeleteGameData();
};

}  // namespace busway
