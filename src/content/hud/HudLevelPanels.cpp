// Level panels: the job choice, the bus check, pass, fail, pause, loading and a served stop.
#include "content/hud/HudParts.h"

#include <string>

#include "content/hud/HudDisplay.h"

namespace busway::content::hud {
using namespace engine;

// Lays out seven job columns with the same child names in each, so a text has to be looked up
// under its own column and not under the card. The strings are starting values. The panel ends up
// hidden, like the others here except the loading panel.
void BuildRoutePanel(Transform* hud) {
    GameObject* root = nullptr;
    GameObject* card = Modal("RoutePanel", hud, {1860, 860}, "CHOOSE A JOB", &root);
    const float w = 250, gap = 14;
    for (int i = 0; i < 7; ++i) {
        // Subtracting 3 centres the seven columns: the first lies at -792, the fourth at 0 and the
        // last at 792. With half a column added the row reaches 917, just inside the card's half
        // width of 930, so a wider column or gap needs a wider card.
        float x = (float(i) - 3.0f) * (w + gap);
        GameObject* r = Panel("route" + std::to_string(i), &card->transform(), {0.5f, 0.5f}, {w, 660}, {x, -50},
                              palette::panelLight);
        // The column is just a backing; the TAKE JOB key on it is what should receive the press.
        r->GetComponent<Image>()->raycastTarget = false;
        Transform* t = &r->transform();
        SizedLabel("station1", t, "DUBAI", 30, {0.5f, 1}, {w - 20, 50}, {0, -16}, TextAnchor::MiddleCenter,
                   Color{0.3f, 0.35f, 0.45f, 1}, true);
        SizedLabel("Arrow", t, "to", 26, {0.5f, 1}, {w - 20, 36}, {0, -62}, TextAnchor::MiddleCenter, Color{0.3f, 0.35f, 0.45f, 1});
        SizedLabel("station2", t, "London", 40, {0.5f, 1}, {w - 20, 60}, {0, -96}, TextAnchor::MiddleCenter,
                   palette::textDark, true);
        SizedLabel("distance", t, "139 KM", 36, {0.5f, 1}, {w - 20, 56}, {0, -166}, TextAnchor::MiddleCenter, palette::accent,
                   true);
        SizedLabel("PassengerCaption", t, "PASSENGERS", 24, {0.5f, 1}, {w - 20, 36}, {0, -236}, TextAnchor::MiddleCenter,
                   Color{0.3f, 0.35f, 0.45f, 1});
        SizedLabel("PassengerCount", t, "24", 44, {0.5f, 1}, {w - 20, 56}, {0, -270}, TextAnchor::MiddleCenter,
                   palette::textDark, true);
        SizedLabel("PayCaption", t, "PAY", 24, {0.5f, 1}, {w - 20, 36}, {0, -334}, TextAnchor::MiddleCenter,
                   Color{0.3f, 0.35f, 0.45f, 1});
        SizedLabel("price", t, "1080", 48, {0.5f, 1}, {w - 20, 60}, {0, -368}, TextAnchor::MiddleCenter,
                   Color{0.85f, 0.6f, 0.05f, 1}, true);
        SizedLabel("companyName", t, "BUSWAY CO.", 26, {0.5f, 1}, {w - 20, 44}, {0, -440}, TextAnchor::MiddleCenter,
                   Color{0.3f, 0.35f, 0.45f, 1});
        // All seven keys carry the same operation string, with no column number in it.
        Button* take = MakeButton("TakeJob", t, "TAKE JOB", {0.5f, 0}, {w - 30, 120}, {0, 16}, "TakeJob.ButtonClicked", {},
                                  palette::good);
        // Relies on MakeButton naming its label child "Text"; the lookup is not tested. The font
        // is set by hand to suit a key 220 wide.
        take->transform()->Find("Text")->gameObject()->GetComponent<Text>()->fontSize = 38;
    }
    root->SetActive(false);
}

// Stacks three result rows 90 apart, the reward key below them and the three ways out along the
// bottom edge. The zeros and the blank time are starting text that is replaced through the member
// names given to ResultRow.
void BuildLevelPassPanel(Transform* hud) {
    GameObject* root = nullptr;
    GameObject* card = Modal("LevelPassPanel", hud, {1000, 820}, "LEVEL COMPLETE", &root, palette::good);
    Transform* t = &card->transform();
    ResultRow(t, "TIME", "LevelTimeTxt", "00:00:00", -170, 760);
    ResultRow(t, "REWARD", "LevelRewardTxt", "0", -260, 760);
    ResultRow(t, "TOTAL", "TotalLevelBonusTxt", "0", -350, 760);
    // The button is passed straight on to DarkLabel, since nothing else here needs it.
    DarkLabel(MakeButton("DoubleRewardBtn", t, "x2 REWARD  (VIDEO)", {0.5f, 0}, {700, 130}, {0, 200},
               "GameHandler.WatchVideoForDoubleReward", {}, palette::gold));
    // Three keys 260 wide at -300, 0 and 300 leave gaps of 40.
    MakeButton("HomeBtn", t, "HOME", {0.5f, 0}, {260, 130}, {-300, 40}, "GameHandler.Home", {}, kKey);
    MakeButton("RestartBtn", t, "RETRY", {0.5f, 0}, {260, 130}, {0, 40}, "GameHandler.Restart", {}, kKey);
    MakeButton("NextBtn", t, "NEXT", {0.5f, 0}, {260, 130}, {300, 40}, "GameHandler.Next", {}, palette::good);
    root->SetActive(false);
}

// A shorter card without result rows. Its two keys are 300 wide and 360 apart, so the gap between
// them is 60.
void BuildLevelFailedPanel(Transform* hud) {
    GameObject* root = nullptr;
    GameObject* card = Modal("LevelFailedPanel", hud, {900, 560}, "LEVEL FAILED", &root, palette::bad);
    Transform* t = &card->transform();
    SizedLabel("Message", t, "BETTER LUCK NEXT TIME", 44, {0.5f, 1}, {800, 80}, {0, -160}, TextAnchor::MiddleCenter, kWhite);
    MakeButton("HomeBtn", t, "HOME", {0.5f, 0}, {300, 130}, {-180, 50}, "GameHandler.Home", {}, kKey);
    MakeButton("RestartBtn", t, "RETRY", {0.5f, 0}, {300, 130}, {180, 50}, "GameHandler.Restart", {}, palette::good);
    root->SetActive(false);
}

// Offers the three steering types above the keys that resume, go home or retry. The choice table
// keeps the object name, the label and the operation's argument together, so a new type needs one
// new row, a higher loop bound and room in the layout.
void BuildPausePanel(Transform* hud) {
    GameObject* root = nullptr;
    GameObject* card = Modal("PausePanel", hud, {1000, 760}, "PAUSED", &root);
    Transform* t = &card->transform();
    SizedLabel("ControlsCaption", t, "STEERING", 40, {0.5f, 1}, {800, 60}, {0, -150}, TextAnchor::MiddleCenter,
               Color{1, 1, 1, 0.8f});
    struct Choice {
        const char* name;
        const char* label;
        const char* type;
    };
    const Choice choices[] = {{"ButtonControlImg", "ARROWS", "ButtonControl"},
                              {"SteerControlImg", "WHEEL", "SteeringControl"},
                              {"TiltControlImg", "TILT", "Gyro"}};
    for (int i = 0; i < 3; ++i) {
        // The type is written into the operation as its argument, for example
        // GameHandler.ChangeControlType(Gyro), so its spelling must match what the handler
        // accepts. The keys stand at -290, 0 and 290, and the first starts green as the selected
        // one.
        Button* b = MakeButton(choices[i].name, t, choices[i].label, {0.5f, 1}, {260, 150}, {(float(i) - 1) * 290, -230},
                               std::string("GameHandler.ChangeControlType(") + choices[i].type + ")", {},
                               i == 0 ? kGreen : kWhite);
        // Dark text reads on both the green and the white key.
        b->transform()->Find("Text")->gameObject()->GetComponent<Text>()->color = palette::textDark;
    }
    MakeButton("ResumeBtn", t, "RESUME", {0.5f, 0}, {560, 130}, {0, 200}, "GameHandler.ResumeGame", {}, palette::good);
    // Two keys 270 wide at -145 and 145 reach from -280 to 280, flush with the 560 wide RESUME key
    // above, with 20 between them.
    MakeButton("HomeBtn", t, "HOME", {0.5f, 0}, {270, 130}, {-145, 40}, "GameHandler.Home", {}, kKey);
    MakeButton("RestartBtn", t, "RETRY", {0.5f, 0}, {270, 130}, {145, 40}, "GameHandler.Restart", {}, kKey);
    root->SetActive(false);
}

// Does not use Modal: the background is opaque, so nothing of the level shows through. Unlike the
// other panels it is left active at the end, so it is already up when the HUD appears.
void BuildLoadingPanel(Transform* hud) {
    GameObject* panel = FullPanel("LoadingScrenPanel", hud, Color{0.11f, 0.15f, 0.22f, 1});
    Transform* t = &panel->transform();
    SizedLabel("Title", t, "BUSWAY", 120, {0.5f, 0.5f}, {1200, 160}, {0, 120}, TextAnchor::MiddleCenter, palette::busBody, true);
    SizedLabel("Loading", t, "LOADING...", 48, {0.5f, 0.5f}, {800, 80}, {0, -40}, TextAnchor::MiddleCenter, kWhite, true);
    Panel("Track", t, {0.5f, 0.5f}, {800, 30}, {0, -120}, Color{1, 1, 1, 0.15f});
    // The bar has the same size and offset as the faint track, so the growing fill covers it
    // exactly.
    GameObject* bar = UIRect("Bar", t, {0.5f, 0.5f}, {800, 30}, {0, -120});
    auto* bi = bar->AddComponent<Image>(palette::busBody);
    // The Filled type is what makes fillAmount cut the image; LoadingBar moves that value from 0
    // to 1.
    bi->type = Image::Type::Filled;
    bi->fillMethod = Image::FillMethod::Horizontal;
    bi->fillAmount = 0.0f;
    // The component exists for a moment before its bar is set, which is fine because LoadingBar
    // tests the reference before each use.
    panel->AddComponent<LoadingBar>()->bar = bi;
}

// Follows the layout of the level pass panel, with rows at -170, -260 and -350, but has a single
// way on: CONTINUE, which calls GameHandler.ActiveAgain.
void BuildActivityPanel(Transform* hud) {
    GameObject* root = nullptr;
    GameObject* card = Modal("ActivityPanel", hud, {1000, 760}, "STOP SERVED", &root, palette::good);
    Transform* t = &card->transform();
    ResultRow(t, "BONUS", "activityReward", "0", -170, 760);
    ResultRow(t, "TIME", "timetxt", "00:00", -260, 760);
    ResultRow(t, "TOTAL", "total", "0", -350, 760);
    DarkLabel(MakeButton("VideoBtn", t, "x2 BONUS  (VIDEO)", {0.5f, 0}, {620, 130}, {0, 200},
               "ActivaityCompleted.WatchVideoForDoubleReward", {}, palette::gold));
    MakeButton("ContinueBtn", t, "CONTINUE", {0.5f, 0}, {560, 130}, {0, 40}, "GameHandler.ActiveAgain", {}, palette::good);
    root->SetActive(false);
}

// Builds six check items in two columns and three rows. An item's icon, name and mark end in the
// same number, so code that finds one can find the other two. The loop bound must stay equal to
// the length of both text arrays.
void BuildBusCheckPanel(Transform* hud) {
    GameObject* root = nullptr;
    GameObject* card = Modal("BusCheckPanel", hud, {1100, 820}, "BUS CHECK", &root);
    GameObject* list = UIObject("VehcileInspectionCheckList", &card->transform());
    // Stretching the list over the card lets the items' top centre anchor count from the card's
    // own top edge.
    RT(list)->Stretch();
    const char* items[] = {"TYRES", "LIGHTS", "BRAKES", "MIRRORS", "DOORS", "FUEL"};
    const char* glyphs[] = {"T", "L", "B", "M", "D", "F"};
    for (int i = 0; i < 6; ++i) {
        // Items run left to right, then down: item 3 is column 1, row 1, and lands at (250, -370).
        int col = i % 2, row = i / 2;
        Vector2 at(-250.0f + 500.0f * float(col), -190.0f - 180.0f * float(row));
        std::string n = std::to_string(i);
        // The parts are set around that point, with the icon 150 to its left, the name 50 to its
        // right and the mark at 210. For item 0 that puts them at -400, -200 and -40.
        Image* icon = MakeImage("Icons" + n, &list->transform(), {0.5f, 1}, {120, 120}, at - Vector2(150, 0), kWhite);
        icon->sprite = CircleSprite();
        icon->raycastTarget = false;
        Label("Glyph", icon->transform(), glyphs[i], 56, TextAnchor::MiddleCenter, palette::textDark, true);
        SizedLabel("IconName" + n, &list->transform(), items[i], 44, {0.5f, 1}, {260, 80}, at + Vector2(50, -20),
                   TextAnchor::MiddleLeft, kWhite, true);
        GameObject* mark = UIRect("Checkmark" + n, &list->transform(), {0.5f, 1}, {70, 70}, at + Vector2(210, -25));
        auto* mi = mark->AddComponent<Image>(palette::good);
        mi->sprite = CircleSprite();
        mi->raycastTarget = false;
        Label("Tick", &mark->transform(), "OK", 30, TextAnchor::MiddleCenter, kWhite, true);
        // The mark is switched off by itself, so showing the panel later does not reveal it; it
        // has to be turned on item by item.
        mark->SetActive(false);
    }
    root->SetActive(false);
}

}  // namespace busway::content::hud
