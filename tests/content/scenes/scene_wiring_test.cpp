// Every registered scene wires without a miss: each reference a component needs finds its object,
// and every operation the wiring binds reaches a button.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "content/wiring/Wiring.h"
#include "engine/app/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/state/SaveData.h"
#include "support/SceneFixture.h"
#include "support/WiringLog.h"

using namespace engine;
using busway::SaveData;

namespace {
namespace fs = std::filesystem;

// Runs while GoogleTest collects the parameters, before any SetUp, so it must register the scenes
// itself.
std::vector<std::string> SceneNames() {
    busway::content::RegisterAllScenes();
    return SceneManager::Names();
}

// Both ends of each test install a fresh save, so the mode that the test body writes does not leak
// into its neighbours.
class SceneWiring : public SceneFixture, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        SaveData::Instance = std::make_shared<SaveData>();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        SaveData::Instance = std::make_shared<SaveData>();
    }
};

TEST_P(SceneWiring, EveryReferenceAndOperationFindsItsObject) {
    // Each scene is loaded once per mode, since what gets wired may depend on the mode in the
    // save.
    for (const char* mode : {"Carrer", "Courtesy"}) {
        SaveData::Instance->currentMode = mode;
        // The log has to exist before the scene loads in order to hold the misses of the load
        // itself. A new one per pass keeps each miss with its own mode.
        WiringLog log;
        busway::content::RegisterAllScenes();
        SceneManager::LoadScene(GetParam());
        Frame();
        Frame();
        // ADD_FAILURE does not stop the test, so one run lists all the misses of both modes.
        for (const std::string& m : log.misses) ADD_FAILURE() << GetParam() << " (" << mode << "): " << m;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScene, SceneWiring, ::testing::ValuesIn(SceneNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string n = info.param;
                             for (char& c : n)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

// A table names the component, the member and the object it looked for, and fills what it finds.
class WiringTable : public SceneFixture {};

// Covers the outcomes of a table slot: found by the member's name, found by another name, absent,
// absent but optional, and present without the needed component.
TEST_F(WiringTable, LogsEachMissByComponentMemberAndName) {
    struct Panelled {
        Ref<GameObject> Panel, Missing, Maybe;
        Ref<Text> Label;
        Text* Caption = nullptr;
    };
    GameObject* root = Make("Canvas");
    GameObject* panel = Make("Panel", &root->transform());
    Make("Caption", &panel->transform());  // no Text on it
    Make("Title", &panel->transform())->AddComponent<Text>("");
    namespace c = busway::content;
    Panelled p;
    WiringLog log;
    // Missing has no object and Caption has no Text, which makes two misses. Maybe is absent too,
    // but its optional slot is not counted. Label is searched for as "Title" and succeeds.
    int misses = c::WireRefs<Panelled>("Panelled", p, root,
                                       {c::Slot("Panel", &Panelled::Panel), c::Slot("Missing", &Panelled::Missing),
                                        c::OptionalSlot("Maybe", &Panelled::Maybe), c::Slot("Label", &Panelled::Label, "Title"),
                                        c::Slot("Caption", &Panelled::Caption)});
    EXPECT_EQ(misses, 2);
    EXPECT_EQ(p.Panel.get(), panel);
    EXPECT_NE(p.Label.get(), nullptr);
    EXPECT_EQ(p.Caption, nullptr);
    // The comparison is exact, so the order of the table's slots and the wording of the messages
    // both matter.
    EXPECT_EQ(log.misses, (std::vector<std::string>{"wiring: Panelled.Missing: no object \"Missing\"",
                                                    "wiring: Panelled.Caption: \"Caption\" lacks the member's component"}));
    // No button under the root carries this operation, so the count is 0 and the miss is added to
    // the same log.
    EXPECT_EQ(c::Bind(root, "Panelled.Open", [] {}), 0);
    EXPECT_EQ(log.misses.back(), "wiring: no button carries the operation Panelled.Open");
}

}  // namespace
