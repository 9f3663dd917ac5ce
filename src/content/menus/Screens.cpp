/*
 * Builds the flat front-end scenes and the loading panel out of named objects, and registers each
 * scene with SceneManager. A builder sets up a camera, an empty manager object and a canvas
 * holding the visible pieces; no manager behaviour is attached there. The callback made in
 * RegisterMenuScenes runs the builder first and the Wire functions after it. Buttons carry
 * operation strings such as "LevelSelectionManager.Back", so object names and these strings are
 * what tie layout to behaviour, and renaming one needs a matching change where it is used.
 */
#include "content/wiring/Wiring.h"
#include "content/menus/MenuKit.h"
#include "content/menus/Menus.h"
#include "engine/render/Camera.h"
#include "engine/sdk/Fade.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIAnimation.h"
#include "game/modes/CareerMap.h"

namespace busway::content {
using namespace engine;
using namespace menus;

// The position in the list is the scene's number, so entries must not be reordered: "GamePlay" has
// to stay at 5. RegisterMenuScenes and menu_settings spell the same names out again, so a rename
// must be made in all of them.
const std::vector<std::string>& SceneEnumNames() {
    static const std::vector<std::string> names{"SplashScreen",  "MainMenu", "ModeSelection",      "LevelSelection",
                                                "LoadingScreen", "GamePlay", "HelicopterSelection"};
    return names;
}

// Built on the first call and kept for the life of the program. The three control pictures are the
// shared ones from the IconSprite cache. The avatars are pushed in id order, so avatars[id]
// matches AvatarSprite(id).
const MenuSprites& GetMenuSprites() {
    static const MenuSprites sprites = [] {
        MenuSprites m;
        m.Steering = IconSprite(Icon::Steering);
        m.Buttons = IconSprite(Icon::Buttons);
        m.Gyro = IconSprite(Icon::Gyro);
        m.Station = StationSprite(palette::busStripe);
        m.Selected = StationSprite(palette::good);
        m.UnlockedStrip = ColoredIconSprite(Icon::Strip, palette::gold);
        for (int i = 0; i < kAvatarCount; ++i) m.avatars.push_back(AvatarSprite(i));
        return m;
    }();
    return sprites;
}

namespace {

// Screens without a 3D view still need a camera to clear the frame.
void FlatCamera(Color c) {
    GameObject* go = GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    auto* cam = go->AddComponent<Camera>();
    // With the sky off, the frame is cleared to backgroundColor. Each caller passes the colour of
    // its own full-screen panel, so no other colour shows behind it.
    cam->clearSky = false;
    cam->backgroundColor = c;
}

// A soft road band across the bottom of a flat screen, so every screen reads as the same game.
void RoadBand(Transform* canvas) {
    GameObject* road = UIRect("Road", canvas, {0.5f, 0}, {4000, 150}, {0, 0});
    road->AddComponent<Image>(palette::asphalt)->raycastTarget = false;
    for (int i = 0; i < 24; ++i) {
        // Dashes are 90 long and start every 180, so each gap is as long as a dash.
        Image* dash = MakeImage("Dash", &road->transform(), {0, 0.5f}, {90, 14}, {float(i) * 180.0f, 0}, palette::marking);
        dash->raycastTarget = false;
    }
}

// Op("LevelSelectionManager", "SelectLevel", "3") gives "LevelSelectionManager.SelectLevel(3)".
// Operations without an argument are written out directly, with no parentheses.
std::string Op(const std::string& cls, const std::string& method, const std::string& arg) {
    return cls + "." + method + "(" + arg + ")";
}

}  // namespace

// Serves both as an overlay that starts hidden and as the whole of the loading scene. The bar,
// caption and tip are anchored to the bottom edge, at 220, 300 and 110 above it, while the title
// and wheel are placed from the centre.
GameObject* BuildLoadingPanel(Transform* canvas, bool startHidden) {
    GameObject* p = FullPanel("LoadingScreen", canvas, Color::FromHex(0x13283d));
    Transform* t = &p->transform();
    GameObject* logo = UIRect("LogoArea", t, {0.5f, 0.5f}, {1200, 200}, {0, 150});
    Text* title = Label("Title", &logo->transform(), "BUSWAY", 150, TextAnchor::MiddleCenter, palette::busBody, true);
    title->outline.enabled = true;
    title->outline.distance = {4, -4};
    IconImage("Wheel", t, Icon::Steering, {0.5f, 0.5f}, {150, 150}, {0, -60}, Color{1, 1, 1, 0.85f})
        ->gameObject()->AddComponent<UIAnimation>();
    GameObject* track = Panel("LoadingBar", t, {0.5f, 0}, {1200, 60}, {0, 220}, Color{0, 0, 0, 0.45f});
    GameObject* fill = UIObject("LoadingBarFiller", &track->transform());
    fill->GetComponent<RectTransform>()->Stretch(Vector4(6.0f));
    auto* img = fill->AddComponent<Image>(palette::gold);
    img->type = Image::Type::Filled;
    img->fillMethod = Image::FillMethod::Horizontal;
    img->fillOrigin = Image::Left;
    // The bar starts empty and nothing in this function advances it; whoever drives the loading
    // sets fillAmount on "LoadingBarFiller".
    img->fillAmount = 0.0f;
    img->raycastTarget = false;
    GameObject* la = UIRect("CaptionArea", t, {0.5f, 0}, {1200, 70}, {0, 300});
    Label("Caption", &la->transform(), "LOADING...", 44, TextAnchor::MiddleCenter, Color::white(), true);
    GameObject* tip = UIRect("TipArea", t, {0.5f, 0}, {1500, 80}, {0, 110});
    Label("Tip", &tip->transform(), "Stop at the bus stops and open the doors to let your passengers in.", 36,
          TextAnchor::MiddleCenter, Color{1, 1, 1, 0.75f});
    // Done last, when the whole tree exists, and on the root alone, so one SetActive(true) on the
    // panel brings everything back.
    if (startHidden) p->SetActive(false);
    return p;
}

void BuildSplashScreen() {
    FlatCamera(Color::FromHex(0x13283d));
    // Every front-end fade goes through the splash's navy, not black.
    Fade::Instance()->fadeColor = Color::FromHex(0x13283d);
    // Just a named, empty object for now; the Wire calls in RegisterMenuScenes run once the
    // builder returns.
    Empty("SplashScreenManager");
    Transform* c = &MakeCanvas("Canvas")->transform();
    GameObject* bg = FullPanel("Background", c, Color::FromHex(0x13283d));
    bg->GetComponent<Image>()->raycastTarget = false;
    RoadBand(c);
    GameObject* logo = UIRect("Logo", c, {0.5f, 0.5f}, {1400, 260}, {0, 80});
    Text* t = Label("Title", &logo->transform(), "BUSWAY", 200, TextAnchor::MiddleCenter, palette::busBody, true);
    t->outline.enabled = true;
    t->outline.distance = {5, -5};
    logo->AddComponent<UIAnimation>()->duration = 0.6f;
    GameObject* sub = UIRect("SubtitleArea", c, {0.5f, 0.5f}, {1400, 80}, {0, -90});
    Label("Subtitle", &sub->transform(), "CITY & HIGHWAY BUS DRIVER", 48, TextAnchor::MiddleCenter, Color::white(), true);
    IconImage("Wheel", c, Icon::Steering, {0.5f, 0.5f}, {120, 120}, {0, -220}, Color{1, 1, 1, 0.8f});
}

// The three cards are laid out from one table. At a pitch of 560 and a width of 500 they sit at x
// = -560, 0 and 560 with gaps of 60.
void BuildModeSelection() {
    FlatCamera(Color::FromHex(0x1f3b57));
    Empty("ModeSelectionManager");
    Transform* c = &MakeCanvas("Canvas")->transform();
    FullPanel("Background", c, Color::FromHex(0x1f3b57))->GetComponent<Image>()->raycastTarget = false;
    RoadBand(c);
    Heading("Title", c, "SELECT MODE", -90);
    struct Card {
        const char* name;
        const char* title;
        const char* mode;
        Icon icon;
        Color color;
    };
    const Card cards[3] = {{"FreeModeBtn", "FREE DRIVE", "Free", Icon::Steering, palette::good},
                           {"LevelModeBtn", "LEVELS", "Levels", Icon::Star, palette::accent},
                           {"HeliBtn", "HELICOPTER", "", Icon::Gear, palette::busStripe}};
    for (int i = 0; i < 3; ++i) {
        // An empty mode marks the card that does not go through ModeSelection: the helicopter card
        // calls Heli with no argument. The "Levels" card becomes
        // "ModeSelectionManager.ModeSelection(Levels)".
        std::string op = cards[i].mode[0] ? Op("ModeSelectionManager", "ModeSelection", cards[i].mode) : "ModeSelectionManager.Heli";
        Button* b = MakeButton(cards[i].name, c, "", {0.5f, 0.5f}, {500, 520}, {float(i - 1) * 560.0f, 0}, op, {},
                               cards[i].color);
        IconImage("Icon", b->transform(), cards[i].icon, {0.5f, 1}, {220, 220}, {0, -70});
        GameObject* ta = UIRect("TitleArea", b->transform(), {0.5f, 0}, {480, 110}, {0, 70});
        Label("Title", &ta->transform(), cards[i].title, 60, TextAnchor::MiddleCenter, Color::white(), true);
    }
    BackButton(c, "ModeSelectionManager.Back");
}

void BuildLevelSelection() {
    FlatCamera(Color::FromHex(0x1f3b57));
    Empty("LevelSelectionManager");
    Transform* c = &MakeCanvas("Canvas")->transform();
    FullPanel("Background", c, Color::FromHex(0x1f3b57))->GetComponent<Image>()->raycastTarget = false;
    RoadBand(c);
    Heading("Title", c, "SELECT LEVEL", -90);
    GameObject* levels = UIRect("Levels", c, {0.5f, 0.5f}, {1600, 640}, {0, 20});
    for (int k = 0; k < kSelectionLevelCount; ++k) {
        // Five cards per row, centred on x = 0: k = 0 lands at (-640, 160) and k = 7 at (0, -160).
        // Only two rows exist, so an eleventh level (k = 10) would land exactly on the sixth;
        // raising kSelectionLevelCount needs a new layout.
        float x = float(k % 5) * 320.0f - 640.0f, y = k < 5 ? 160.0f : -160.0f;
        // Names and captions count from 1 but the operation's argument counts from 0, so the card
        // "Level8" calls SelectLevel(7).
        Button* b = MakeButton("Level" + std::to_string(k + 1), &levels->transform(), "", {0.5f, 0.5f}, {280, 290}, {x, y},
                               Op("LevelSelectionManager", "SelectLevel", std::to_string(k)), {}, palette::accent);
        // Caption, lock overlay, strip: the authored, locked look (the manager unlocks).
        b->interactable = false;
        GameObject* cap = UIRect("CaptionArea", b->transform(), {0.5f, 0.5f}, {260, 120}, {0, 30});
        Label("Caption", &cap->transform(), "Level " + std::to_string(k + 1), 54, TextAnchor::MiddleCenter, Color::white(), true);
        GameObject* lock = Panel("Lock", b->transform(), {0.5f, 0.5f}, {280, 290}, {0, 0}, Color{0.06f, 0.08f, 0.12f, 0.6f});
        // The overlay covers the whole card, so it must let the pointer through to the button
        // beneath.
        lock->GetComponent<Image>()->raycastTarget = false;
        IconImage("Icon", &lock->transform(), Icon::Lock, {1, 1}, {64, 64}, {-14, -14});
        Image* strip = MakeImage("Strip", b->transform(), {0.5f, 0}, {240, 50}, {0, 24});
        // The strip's colour is in the sprite and not in the image's tint, so unlocking can simply
        // swap in UnlockedStrip, the same shape in gold.
        strip->sprite = ColoredIconSprite(Icon::Strip, palette::metal);
        strip->raycastTarget = false;
    }
    BackButton(c, "LevelSelectionManager.Back");
}

void BuildLoadingScreenScene() {
    FlatCamera(Color::FromHex(0x13283d));
    Empty("LoadingScreenManager");
    // The panel is all this scene has to show, so it must start visible.
    BuildLoadingPanel(&MakeCanvas("Canvas")->transform(), false);
}

// Holds a notice card in place of a choice; the back button is the only control on this screen.
void BuildHelicopterSelection() {
    FlatCamera(Color::FromHex(0x1f3b57));
    Empty("HelicopterSelectionManager");
    Transform* c = &MakeCanvas("Canvas")->transform();
    FullPanel("Background", c, Color::FromHex(0x1f3b57))->GetComponent<Image>()->raycastTarget = false;
    RoadBand(c);
    Heading("Title", c, "HELICOPTERS", -90);
    GameObject* card = Panel("ComingSoon", c, {0.5f, 0.5f}, {900, 360}, {0, 0}, palette::panel);
    Label("Text", &card->transform(), "COMING SOON", 80, TextAnchor::MiddleCenter, palette::gold, true);
    BackButton(c, "HelicopterSelectionManager.Back");
}

void RegisterMenuScenes() {
    // Each front-end scene: its authored objects, then the components that bring them to life.
    auto scene = [](const char* name, void (*build)()) {
        // The callback outlives this function, so name and build are captured by value. name is a
        // bare pointer, which works because every caller passes a string literal; a temporary
        // string's c_str() would dangle.
        SceneManager::Register(name, [name, build] {
            // The objects must exist before the wiring that brings them to life, so build() stays
            // first.
            build();
            WireAudio();
            WireServices();
            WireFrontEnd(name);
            // Converted to std::string to compare the text; comparing the two pointers would not
            // be reliable.
            if (std::string(name) == "MainMenu") {
                WireCareerMenu();
                WireCourtesyMenu();
                WireGarage();
            }
        });
    };
    scene("SplashScreen", BuildSplashScreen);
    // The wrapper is needed because BuildMainMenu takes a parameter and returns a struct, so it
    // does not fit void (*)(). It captures nothing, which lets it convert to that plain function
    // pointer.
    scene("MainMenu", [] { BuildMainMenu(); });
    scene("ModeSelection", BuildModeSelection);
    scene("LevelSelection", BuildLevelSelection);
    scene("LoadingScreen", BuildLoadingScreenScene);
    scene("HelicopterSelection", BuildHelicopterSelection);
}

}  // namespace busway::content
