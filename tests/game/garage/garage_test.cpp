/*
 * Opens the garage from the main menu and checks browsing, buying and customising buses. A press
 * changes the save, and the tests compare both sides of it: the records read back with Saved(),
 * and what the player sees in panels, labels, body materials, rims and camera position. Starting
 * conditions go in through Save() or Coins(), which write the file and leave the same values in
 * the live record the garage works on. Several tests call Open() again to see that a look survives
 * a reload, and the last one builds buses outside the garage from the same records.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../frontend/frontend_fixture.h"
#include "content/prefabs/Bus.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/garage/GarageManager.h"
#include "game/level/CameraRotate.h"

namespace busway::testing {
namespace {

using engine::Button;
using engine::GameObject;

class Garage : public FrontEndFixture {
protected:
    void SetUp() override {
        FrontEndFixture::SetUp();
        Open();
    }
    void TearDown() override {
        FrontEndFixture::TearDown();
        SaveData::Instance = std::make_shared<SaveData>();  // later tests build buses from the live record
    }
    // Loads the scene anew, so gm is looked up again and object pointers taken earlier must be
    // fetched afresh. Tests also call it midway to see what the garage restores from the file.
    void Open() {
        Load("MainMenu");
        gm = engine::FindObjectOfType<GarageManager>();
        ASSERT_NE(gm, nullptr);
        Press("MainMenuManager.OpenGarage");
    }
    // Puts a change to the live record into the file, as a game session would have.
    static void Save(const std::function<void(SaveData&)>& edit) {
        // Loads first so that the edit lands on the records the garage has already written and the
        // other fields keep their values.
        SaveLoadManager::LoadGame();
        edit(*SaveData::Instance);
        SaveLoadManager::SaveGame();
    }
    static void Coins(int n) {
        Save([n](SaveData& s) { s.UserCoins = n; });
    }
    static std::string TextOf(const std::string& name) { return Obj(name)->GetComponent<engine::Text>()->text; }
    static bool Clickable(const std::string& name) { return Obj(name)->GetComponent<Button>()->interactable; }
    // Material 0 is the bodywork, the one that paints and wraps change.
    engine::Material& Body(int bus) { return *content::BusMaterials(Obj("Bus" + std::to_string(bus)))[0]; }
    // Looks at the front left wheel only. Set 0 is the stock wheel.
    GameObject* Wheel(int bus, int set) {
        return Obj("Bus" + std::to_string(bus))->transform().Find("WheelModels/WheelFL/Rim" + std::to_string(set))->gameObject();
    }

    // The rim set buttons (the wheels of the buses carry the same names).
    static GameObject* RimButton(int i) { return Obj("RimsOptions")->transform().GetChild(i)->gameObject(); }
    // The lock badge is child 1 of the rim button and is a button itself, through which a locked
    // set is bought.
    static GameObject* Badge(int i) { return RimButton(i)->transform().GetChild(1)->gameObject(); }

    GarageManager* gm = nullptr;
};

TEST_F(Garage, FreshSaveHasOneRecordPerBusWithUpgradesGrowingAlongTheCatalogue) {
    SaveData first = Saved();
    ASSERT_EQ(int(first.busDatas.size()), content::BusModelCount());
    ASSERT_GE(content::BusModelCount(), 5);
    for (int i = 0; i < int(first.busDatas.size()); ++i) {
        SCOPED_TRACE(i);
        const BusDataS& r = first.busDatas[size_t(i)];
        // 13 and 8 point past the thirteen paints (0 to 12) and the seven rim sets (0 to 6), so a
        // new record names no paint and no rims. Code that uses these ids as an index has to check
        // them first.
        EXPECT_EQ(r.PaintId, 13);
        EXPECT_EQ(r.RimsId, 8);
        EXPECT_EQ(r.wrapsId, 0);
        EXPECT_TRUE(r.wrapsActive);
        EXPECT_EQ(r.unlockedRims, std::vector<bool>(7, false));
        std::vector<bool> paints(13, false);
        paints[0] = true;
        EXPECT_EQ(r.unlockedpaints, paints);
        EXPECT_EQ(r.unlockedWraps, (std::vector<bool>{true, false}));
        EXPECT_FALSE(r.wifi || r.screens || r.meals || r.seats);
        EXPECT_EQ(r.unlocked, i == 0);
        // The figures lie in a band that grows with the bus: for i = 2 between 0.3 and 0.6. The
        // 1e-5 allows for float rounding.
        for (float v : {r.engine, r.brakes, r.accerlation, r.handling}) {
            EXPECT_GE(v, 0.1f * float(i + 1) - 1e-5f);
            EXPECT_LE(v, 0.2f * float(i + 1) + 1e-5f);
        }
        if (i > 0) { EXPECT_GT(content::BusPrice(i), content::BusPrice(i - 1)); }
    }
    EXPECT_EQ(content::BusPrice(0), 0);
    // The bus on show wears its saved look: wrap 0.
    EXPECT_TRUE(Shown("Bus0"));
    EXPECT_EQ(Body(0).mainTexture, content::WrapTexture(0));

    // Coming back before the privacy notice is accepted neither adds nor redraws records.
    Open();
    // Compares whole records, so figures drawn a second time would show.
    EXPECT_EQ(Saved().busDatas, first.busDatas);
}

TEST_F(Garage, BrowsingWrapsAroundAndALockedBusIsOnlyLookedAt) {
    int last = content::BusModelCount() - 1;
    Press("GarageManager.Pre");
    EXPECT_EQ(gm->currentBus, last);
    EXPECT_TRUE(Shown("Bus" + std::to_string(last)));
    EXPECT_FALSE(Shown("Bus0"));
    EXPECT_TRUE(Shown("BuyBtn"));
    EXPECT_FALSE(Shown("UpgradeBtnSpec"));
    EXPECT_EQ(TextOf("busPrice"), std::to_string(content::BusPrice(last)));
    for (const char* tab : {"PaintBtn", "RimBtn", "WrapBtn", "UpgradeBtn", "Paint3", "Wrap1"}) EXPECT_FALSE(Clickable(tab)) << tab;
    // gm->currentBus is the bus on show and the saved currentBus the one driven. Browsing moves
    // only the first; buying is what sets the second.
    EXPECT_EQ(Saved().currentBus, 0);

    Press("GarageManager.Next");
    EXPECT_EQ(gm->currentBus, 0);
    EXPECT_FALSE(Shown("BuyBtn"));
    EXPECT_TRUE(Shown("UpgradeBtnSpec"));
    for (const char* tab : {"PaintBtn", "RimBtn", "WrapBtn", "UpgradeBtn", "Paint3", "Wrap1"}) EXPECT_TRUE(Clickable(tab)) << tab;
    Press("GarageManager.Next");
    EXPECT_EQ(gm->currentBus, 1);
    EXPECT_EQ(Saved().currentBus, 0);
}

// A locked bus shows its name, a lock and its stats where an owned one has its stats card, and
// each locked paint carries its price.
TEST_F(Garage, ALockedBusShowsItsNameLockAndStats) {
    Advance(0.1f);
    EXPECT_FALSE(Shown("LockedBusCard"));
    Press("GarageManager.Next");
    Advance(0.1f);
    EXPECT_TRUE(Shown("LockedBusCard"));
    EXPECT_EQ(TextOf("LockedBusName"), content::BusModelName(1));
    EXPECT_TRUE(Shown("LockBadge"));
    engine::Transform* price = Obj("Paint3")->transform().Find("Swatch/Lock/Price/Text");
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->gameObject()->GetComponent<engine::Text>()->text, "1000");
    Press("GarageManager.Pre");
    Advance(0.1f);
    EXPECT_FALSE(Shown("LockedBusCard"));
}

TEST_F(Garage, ExactlyThePriceBuysTheBusAndMakesItTheOneDriven) {
    int price = content::BusPrice(1);
    struct Case {
        int coins;
        bool buys;
    } cases[] = {{price - 1, false}, {price, true}};
    // One coin short first, then the exact price, which leaves 0. The failed row closes the panel
    // and steps back to bus 0, so that Next reaches bus 1 again in the second.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        Coins(c.coins);
        Press("GarageManager.Next");
        Press("GarageManager.BuyBus");
        SaveData s = Saved();
        EXPECT_EQ(s.busDatas[1].unlocked, c.buys);
        EXPECT_EQ(s.UserCoins, c.buys ? 0 : c.coins);
        EXPECT_EQ(s.currentBus, c.buys ? 1 : 0);
        EXPECT_EQ(Shown("NotEnoughCoinPanel"), !c.buys);
        EXPECT_EQ(Shown("BuyBtn"), !c.buys);
        if (!c.buys) {
            Press("MainMenuManager.CloseNotEnoughCoin");
            Press("GarageManager.Pre");
        }
    }
    EXPECT_EQ(TextOf("uc"), "0");
}

TEST_F(Garage, PaintsRimsAndWrapsCostAThousandAndAShortfallShowsThePanel) {
    struct Item {
        const char* op;
        std::function<bool(const BusDataS&)> owned;
    } items[] = {{"GarageManager.ChangeBusPaint(3)", [](const BusDataS& r) { return r.unlockedpaints[3] && r.PaintId == 3; }},
                 {"GarageManager.ChangeRims(3)", [](const BusDataS& r) { return r.unlockedRims[3] && r.RimsId == 3; }},
                 {"GarageManager.ChangeWrap(1)", [](const BusDataS& r) { return r.unlockedWraps[1] && r.wrapsId == 1; }}};
    for (const Item& item : items)
        for (int coins : {999, 1000}) {
            SCOPED_TRACE(std::string(item.op) + " with " + std::to_string(coins));
            // Each round starts from a first-time record, so an item bought a round earlier is
            // locked again. The bus is marked unlocked because a locked one cannot be customised.
            // 999 coins are one short of the price; 1000 pay it and leave 0.
            Save([coins](SaveData& s) {
                s.UserCoins = coins;
                s.busDatas[0] = FirstTimeBusData(0);
                s.busDatas[0].unlocked = true;
            });
            Press(item.op);
            SaveData s = Saved();
            EXPECT_EQ(item.owned(s.busDatas[0]), coins == 1000);
            EXPECT_EQ(s.UserCoins, coins == 1000 ? 0 : 999);
            EXPECT_EQ(Shown("NotEnoughCoinPanel"), coins == 999);
            Press("MainMenuManager.CloseNotEnoughCoin");
        }
}

TEST_F(Garage, AnUpgradeStepAddsAFifthForFiveHundredWithNoCeiling) {
    // 0.95 plus 0.2 gives 1.15, shown as 115%, so the stored value is not cut off at 1. The 500
    // coins pay for one step, which leaves the brakes at 0.3 when the second is refused.
    Save([](SaveData& s) {
        s.UserCoins = 500;
        s.busDatas[0].engine = 0.95f;
        s.busDatas[0].brakes = 0.3f;
    });
    Press("GarageManager.Upgrade");  // first press opens the upgrades on the engine
    EXPECT_TRUE(Shown("UpgradationSideBar"));
    EXPECT_TRUE(Shown("EngineUpgradePanel"));
    EXPECT_EQ(Saved().UserCoins, 500);
    Press("GarageManager.Upgrade");
    SaveData s = Saved();
    EXPECT_NEAR(s.busDatas[0].engine, 1.15f, 1e-5f);
    EXPECT_EQ(s.UserCoins, 0);
    EXPECT_EQ(TextOf("EnginePer"), "115%");
    EXPECT_GE(Obj("EngineVaue")->GetComponent<engine::Image>()->fillAmount, 1.0f);
    EXPECT_GE(Obj("EngineSpecValue")->GetComponent<engine::Image>()->fillAmount, 1.0f);

    Press("GarageManager.OperUpgradePanel(Brakes)");
    EXPECT_TRUE(Shown("BrakeUpgradePanel"));
    EXPECT_FALSE(Shown("EngineUpgradePanel"));
    EXPECT_EQ(TextOf("BrakePer"), "30%");
    Press("GarageManager.Upgrade");  // broke now
    EXPECT_TRUE(Shown("NotEnoughCoinPanel"));
    EXPECT_NEAR(Saved().busDatas[0].brakes, 0.3f, 1e-5f);
}

TEST_F(Garage, RimSetsSwapTheWheelsAndSetSevenDoesNothing) {
    Coins(1000);
    SaveData before = Saved();
    // Sets run from 0 to 6. Asking for 7 must change nothing in the record and spend nothing,
    // hence the comparison of the whole save.
    gm->ChangeRims(7);
    EXPECT_EQ(Saved(), before);
    EXPECT_TRUE(Wheel(0, 0)->GetComponent<engine::MeshRenderer>()->enabled());

    EXPECT_FALSE(RimButton(2)->GetComponent<Button>()->interactable);  // locked: bought through its badge
    ASSERT_TRUE(Badge(2)->activeSelf());
    // Invoked on the badge itself and not through Press, which takes the first button with the
    // binding it is given. The frame after it is the one Press would run.
    Badge(2)->GetComponent<Button>()->onClick.Invoke();
    Frame();
    EXPECT_EQ(Saved().busDatas[0].RimsId, 2);
    EXPECT_TRUE(Wheel(0, 2)->activeSelf());
    EXPECT_FALSE(Wheel(0, 0)->GetComponent<engine::MeshRenderer>()->enabled());  // stock wheel kept, not drawn
    EXPECT_TRUE(RimButton(2)->GetComponent<Button>()->interactable);
    EXPECT_FALSE(Badge(2)->activeSelf());

    Open();  // the fitted set comes back with the garage
    EXPECT_TRUE(Wheel(0, 2)->activeSelf());
    EXPECT_FALSE(Wheel(0, 0)->GetComponent<engine::MeshRenderer>()->enabled());
}

TEST_F(Garage, AnOwnedPaintAfterAWrapBecomesTheSavedLookWithSparks) {
    // Exactly enough for the wrap. Paint 0 is owned from the start, so it goes on with no coins
    // left.
    Coins(1000);
    Press("GarageManager.ChangeWrap(1)");
    EXPECT_EQ(Body(0).mainTexture, content::WrapTexture(1));
    // White leaves the wrap's texture untinted. A paint does the reverse: it sets the colour and
    // puts a plain white texture under it.
    EXPECT_EQ(Body(0).color, engine::Color::white());

    Press("GarageManager.ChangeBusPaint(0)");
    BusDataS r = Saved().busDatas[0];
    EXPECT_FALSE(r.wrapsActive);
    EXPECT_EQ(r.PaintId, 0);
    EXPECT_EQ(Body(0).color, content::PaintColor(0));
    EXPECT_EQ(Body(0).mainTexture, engine::Texture2D::White());
    EXPECT_TRUE(Obj("Paint0")->transform().GetChild(1)->gameObject()->activeSelf());
    GameObject* spark = Obj("Spark0");
    ASSERT_TRUE(spark->activeSelf());
    auto* ps = spark->GetComponent<engine::ParticleSystem>();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->startColor, content::PaintColor(0));

    Open();
    EXPECT_EQ(Body(0).color, content::PaintColor(0));
    EXPECT_EQ(Body(0).mainTexture, engine::Texture2D::White());
}

TEST_F(Garage, ALockedBusOnShowCannotBeCustomised) {
    // Enough for all four, 3 x 1000 + 500 = 3500, so only the lock can be what stops them.
    Coins(5000);
    Press("GarageManager.Next");
    BusDataS before = Saved().busDatas[1];
    Press("GarageManager.ChangeBusPaint(2)");
    Press("GarageManager.ChangeWrap(1)");
    Press("GarageManager.ChangeRims(1)");
    gm->Upgrade("Engine");
    SaveData s = Saved();
    EXPECT_EQ(s.busDatas[1], before);
    EXPECT_EQ(s.UserCoins, 5000);
}

TEST_F(Garage, TheRimsTabSwingsTheCameraToTheWheelsAndTheOtherTabsBringItHome) {
    auto* orbit = Obj("mainCam")->GetComponent<CameraRotate>();
    ASSERT_NE(orbit, nullptr);
    EXPECT_TRUE(orbit->inGarage);
    Advance(2.0f);
    engine::Transform* cam = &Obj("mainCam")->transform();
    EXPECT_LT(engine::Distance(cam->position(), orbit->startposition), 1e-3f);

    Press("GarageManager.ChangeOptionsUi(Rims)");
    EXPECT_TRUE(Shown("RimsOptions"));
    EXPECT_FALSE(Shown("PaintsOptions"));
    EXPECT_FALSE(Shown("PreBtn"));
    EXPECT_FALSE(Shown("NextBtn"));
    Advance(3.0f);
    EXPECT_LT(engine::Distance(cam->position(), Obj("RimCamAngle")->transform().position()), 1e-2f);

    Press("GarageManager.ChangeOptionsUi(Wraps)");
    // resetAngle marks the way home: going from the rims tab to another raises it, and both flags
    // are down again within 1.6 s. The position is checked later still, once the camera has
    // settled.
    EXPECT_TRUE(gm->resetAngle);
    EXPECT_FALSE(Shown("PreBtn"));  // only the paints tab brings the browsing back
    Advance(1.6f);
    EXPECT_FALSE(gm->changeAngle || gm->resetAngle);
    Advance(2.0f);
    EXPECT_LT(engine::Distance(cam->position(), orbit->startposition), 1e-2f);
    Press("GarageManager.ChangeOptionsUi(Paints)");
    EXPECT_TRUE(Shown("PreBtn") && Shown("NextBtn") && Shown("PaintsOptions"));

    Press("BackSystem.Back");
    EXPECT_FALSE(orbit->inGarage);
}

// Leaving from the rims tab takes the camera off the wheels: its flags live only in the garage.
TEST_F(Garage, LeavingFromTheRimsTabBringsTheCameraHome) {
    Advance(2.0f);
    engine::Transform* cam = &Obj("mainCam")->transform();
    engine::Vector3 home = cam->position();
    // 3 s is long enough for the camera to stand at the wheels; 0.5 s leaves earlier in the swing.
    // Both must end with the flags down and the camera near home.
    for (float swing : {3.0f, 0.5f}) {
        Press("GarageManager.ChangeOptionsUi(Rims)");
        Advance(swing);
        Press("BackSystem.Back");
        Advance(0.1f);
        EXPECT_FALSE(gm->changeAngle || gm->resetAngle) << swing;
        EXPECT_LT(engine::Distance(cam->position(), home), 0.5f) << swing;  // the menu's slow orbit goes on
        EXPECT_GT(engine::Distance(cam->position(), Obj("RimCamAngle")->transform().position()), 2.0f) << swing;
        // The first PlayGame on a save opens the garage, which puts the second round back in it.
        Press("MainMenuManager.PlayGame");
        Advance(0.1f);
    }
}

TEST_F(Garage, ShortOrEditedRecordsAreFilledInAndAStrayCurrentBusShowsBusZero) {
    // Writes a save with a single bus whose paint list has three entries. Opening the garage has
    // to lengthen that list to 13 while keeping paint 2 owned and worn, add records for the other
    // buses, and unlock bus 0.
    Save([](SaveData& s) {
        s.PrivacyPolicy = true;
        BusDataS old;
        old.PaintId = 2;
        old.unlockedpaints = {true, false, true};
        s.busDatas = {old};
        s.currentBus = 9;
    });
    Open();
    EXPECT_EQ(gm->currentBus, 0);
    EXPECT_TRUE(Shown("Bus0"));
    SaveData s = Saved();
    ASSERT_EQ(int(s.busDatas.size()), content::BusModelCount());
    const BusDataS& r = s.busDatas[0];
    EXPECT_TRUE(r.unlocked);
    EXPECT_EQ(r.unlockedpaints.size(), 13u);
    EXPECT_TRUE(r.unlockedpaints[2]);
    EXPECT_EQ(r.unlockedRims, std::vector<bool>(7, false));
    EXPECT_EQ(r.unlockedWraps, (std::vector<bool>{true, false}));
    EXPECT_EQ(Body(0).color, content::PaintColor(2));
    EXPECT_EQ(s.busDatas[1].PaintId, 13);

    Coins(1000);
    // Set 6 is the last, so the rim list must have its full length before this buys it.
    Press("GarageManager.ChangeRims(6)");
    EXPECT_EQ(Saved().busDatas[0].RimsId, 6);
}

TEST_F(Garage, ADrivingSceneBusWearsTheSavedLook) {
    Coins(2000);
    Press("GarageManager.ChangeWrap(1)");
    Press("GarageManager.ChangeRims(4)");
    // MakeBus takes the look from the live record: bus 0 wears the wrap and rims just bought,
    // while bus 1, left as it was, has wrap 0 and does not show set 4.
    GameObject* bus = content::MakeBus(0, nullptr, {0, 0, 0}, 0);
    GameObject* fresh = content::MakeBus(1, nullptr, {20, 0, 0}, 0);
    EXPECT_EQ(content::BusMaterials(bus)[0]->mainTexture, content::WrapTexture(1));
    EXPECT_TRUE(bus->transform().Find("WheelModels/WheelRR/Rim4")->gameObject()->activeSelf());
    EXPECT_EQ(content::BusMaterials(fresh)[0]->mainTexture, content::WrapTexture(0));
    EXPECT_FALSE(fresh->transform().Find("WheelModels/WheelRR/Rim4")->gameObject()->activeSelf());
}

}  // namespace
}  // namespace busway::testing
