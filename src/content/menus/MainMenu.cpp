/*
 * Builds the main menu scene in code: a 3D showroom with the buses on a turntable, and over it a
 * canvas with the menu, the mode choice, the garage, the career map, the courtesy levels, the
 * settings and the dialogs. BuildMainMenu makes the showroom first, aims the camera at a target
 * inside it, then adds the panels, later ones drawing over earlier ones, and returns the main
 * pieces. Buttons carry their action as text, a class and method name, so no menu logic runs here.
 * Object names and child order matter, since lookups go by both.
 */
#include <cstdlib>
#include <sstream>

#include "content/menus/MenuKit.h"
#include "content/menus/Menus.h"
#include "content/prefabs/Bus.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UIAnimation.h"

namespace busway::content {
using namespace engine;
using namespace menus;

namespace {

// Builds the action text of a button that takes an argument. The argument is put in without
// quotes: class GarageManager, method ChangeOptionsUi and argument Rims give
// GarageManager.ChangeOptionsUi(Rims).
std::string Op(const std::string& cls, const std::string& method, const std::string& arg) {
    return cls + "." + method + "(" + arg + ")";
}
// Index arguments become decimal text and go through the overload above, so index 3 ends up as
// (3).
std::string Op(const std::string& cls, const std::string& method, int arg) { return Op(cls, method, std::to_string(arg)); }

// Returns the object it was given, so it can wrap the call that builds a panel. Children added
// afterwards stay out of sight as well, because their parent is inactive.
GameObject* Hidden(GameObject* go) {
    go->SetActive(false);
    return go;
}

// A wide labelled button with an icon at its left.
Button* IconLabelButton(const std::string& name, Transform* parent, const std::string& label, Icon icon, Vector2 anchor,
                        Vector2 size, Vector2 offset, const std::string& op, Color c = palette::accent) {
    // The button gets an empty label of its own; the text is added below so that it can be aligned
    // left, beside the icon.
    Button* b = MakeButton(name, parent, "", anchor, size, offset, op, {}, c);
    // The icon and the text margin scale with the button's height. At 130 the icon is 78 wide and
    // starts at 32.5, so it ends at 110.5, and the text starts at 123.5.
    IconImage("Icon", b->transform(), icon, {0, 0.5f}, {size.y * 0.6f, size.y * 0.6f}, {size.y * 0.25f, 0});
    // The font grows with the button but stops at 44: a height of 130 gives 44.2 and one of 150
    // gives 51, and both end up at 44.
    Text* t = Label("Text", b->transform(), label, std::min(size.y * 0.34f, 44.0f), TextAnchor::MiddleLeft, Color::white(), true);
    t->GetComponent<RectTransform>()->Stretch({size.y * 0.95f, 0, 10, 0});
    return b;
}

// A centred card with a title and a message, the way every dialog of the menu looks.
GameObject* Dialog(const std::string& name, Transform* parent, const std::string& title, const std::string& message,
                   Vector2 size = {1000, 560}) {
    // The shade is the root of the dialog and is what gets returned, so hiding it hides the card
    // too. Buttons and rows belong on the card, which callers reach through CardOf.
    GameObject* shade = FullPanel(name, parent, Color{0, 0, 0, 0.55f});
    GameObject* card = Panel("Card", &shade->transform(), {0.5f, 0.5f}, size, {0, 0}, palette::panelLight);
    GameObject* head = UIRect("TitleArea", &card->transform(), {0.5f, 1}, {size.x - 80, 120}, {0, -30});
    Label("Title", &head->transform(), title, 64, TextAnchor::MiddleCenter, palette::textDark, true);
    // The message gets what the title and the button row leave: a 560 high card keeps 200 for it.
    // Dialogs that fill the card with content of their own switch this area off by its name.
    GameObject* body = UIRect("MessageArea", &card->transform(), {0.5f, 0.5f}, {size.x - 120, size.y - 360}, {0, 20});
    Label("Message", &body->transform(), message, 40, TextAnchor::MiddleCenter, palette::textDark);
    return shade;
}
// Relies on the name Dialog gives the card and takes the shade, not the card, as its argument.
Transform* CardOf(GameObject* dialog) { return dialog->transform().Find("Card"); }

// ---------------------------------------------------------------- 3D showroom

Camera* BuildCamera(GameObject*& camGo, Transform* target) {
    // Hands the new object back through the reference parameter, besides returning the camera
    // component.
    camGo = GameObject::Create("mainCam");
    camGo->tag = "MainCamera";
    auto* cam = camGo->AddComponent<Camera>();
    cam->fieldOfView = 42;
    cam->farClipPlane = 200;
    // A flat background colour in place of the sky, since the showroom is an interior with only
    // two walls.
    cam->clearSky = false;
    cam->backgroundColor = Color::FromHex(0x1f2a3a);
    camGo->transform().localPosition = {12.0f, 5.0f, 14.5f};
    // The position has to be set first: the direction is worked out from where the camera stands
    // at this moment.
    camGo->transform().LookAt(target->position());
    return cam;
}

}  // namespace

// Builds the room, its lights, the turntable and one bus per model, and fills the caller's list so
// that buses[i] is model i. Only currentBus starts visible; an index outside the catalogue would
// leave the turntable empty.
GameObject* BuildShowroom(std::vector<GameObject*>& buses, int currentBus) {
    // These settings belong to the whole renderer and not to an object in the room, so each is set
    // outright here.
    RenderSettings::fog = false;
    RenderSettings::ambientSkyColor = Color::FromHex(0xc9d6e8);
    RenderSettings::ambientGroundColor = Color::FromHex(0x5b5560);
    RenderSettings::ambientIntensity = 1.1f;

    GameObject* room = Empty("Showroom");
    Transform* t = &room->transform();
    auto floor = Texture2D::Checker(64, 8, Color::FromHex(0xd8dde4), Color::FromHex(0xc9cfd8));
    GameObject* ground = Solid("Floor", Mesh::Plane({80, 80}, 2, {16, 16}), Color::white(), {0, 0, 0}, t);
    // The floor was made white so that the two greys of the checker show as they are.
    ground->GetComponent<MeshRenderer>()->material()->mainTexture = floor;
    Solid("BackWall", Mesh::Box({80, 18, 0.5f}), Color::FromHex(0x2f4858), {0, 9, 16}, t);
    Solid("SideWall", Mesh::Box({0.5f, 18, 80}), Color::FromHex(0x35506a), {-18, 9, 0}, t);
    // Slightly thicker than the wall and set a little forward: its face is at 15.9 - 0.275 =
    // 15.625 against 15.75 for the wall. With the faces level the two would flicker. The side
    // stripe does the same along x.
    Solid("Stripe", Mesh::Box({80, 0.6f, 0.55f}), palette::busBody, {0, 3.2f, 15.9f}, t);
    Solid("SideStripe", Mesh::Box({0.55f, 0.6f, 80}), palette::busBody, {-17.9f, 3.2f, 0}, t);
    for (float x : {-12.0f, -4.0f, 4.0f, 12.0f})
        Solid("Lamp", Mesh::Box({3.0f, 0.2f, 0.8f}), Color::FromHex(0xfff6dc), {x, 12.0f, 6}, t);

    // The disc is 0.3 high and centred at 0.15, so it stands on the floor with its top at 0.3. The
    // rim is wider but tops out at 0.22, which shows it as a step around the disc.
    GameObject* table = Solid("Turntable", Mesh::Cylinder(7.5f, 0.3f, 40), Color::FromHex(0x5d6673), {0, 0.15f, 0}, t);
    Solid("Rim", Mesh::Cylinder(7.8f, 0.22f, 40), palette::accent, {0, 0.11f, 0}, t);
    // An empty point at 1.6 above the floor for the camera to look at. BuildMainMenu finds it by
    // this name directly under the room, so neither the name nor the parent can change alone.
    GameObject* target = Empty("target", t, {0, 1.6f, 0});
    (void)target;

    GameObject* sun = Empty("KeyLight", t, {0, 10, 0}, {40, 215, 0});  // from over the camera's shoulder
    auto* key = sun->AddComponent<Light>();
    key->intensity = 1.15f;
    key->color = Color::FromHex(0xfff1dc);
    GameObject* fill = Empty("FillLight", t, {6, 5, -6});
    auto* f = fill->AddComponent<Light>();
    f->type = Light::Type::Point;
    f->range = 30;
    f->intensity = 0.6f;
    f->color = Color::FromHex(0xcfe3ff);

    // A child of the turntable, so the buses turn with it. Its offset of 0.15 is added to the
    // table's own 0.15, which puts the wheels on the table top at 0.3.
    GameObject* busRoot = Empty("Buses", &table->transform(), {0, 0.15f, 0});
    // The list may come in with entries; clearing it keeps list index and model index the same.
    buses.clear();
    for (int i = 0; i < BusModelCount(); ++i) {
        GameObject* bus = MakeBus(i, &busRoot->transform(), busRoot->transform().position(), 0.0f, true);
        bus->name = "Bus" + std::to_string(i);
        // All models are built at once and stand on the same spot, so changing the bus means
        // switching one off and another on.
        bus->SetActive(i == currentBus);
        buses.push_back(bus);
    }

    // Sparks replayed when a paint or a wrap goes on.
    GameObject* sparks = Empty("sparkParticleObjects", t, {0, 0, 0});
    // Two emitters, one at each side of the bus's centre at x = -2 and x = 2.
    for (int i = 0; i < 2; ++i) {
        GameObject* s = Empty("Spark" + std::to_string(i), &sparks->transform(), {i ? 2.0f : -2.0f, 3.4f, 0});
        auto* ps = s->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->loop = false;
        // One burst is 0.4 seconds at 160 a second, about 64 sparks. Each lives 0.9 seconds, so
        // the effect is over after roughly 1.3 seconds.
        ps->duration = 0.4f;
        ps->emissionRate = 160;
        ps->startSpeed = 7;
        ps->coneAngle = 70;
        ps->gravityModifier = 0.8f;
        ps->startLifetime = 0.9f;
        ps->startSize = 0.25f;
        ps->endSize = 0.05f;
        ps->additive = true;
        s->SetActive(i != 0);  // the first shows itself at the first paint; the others wait for a replay
    }
    return room;
}

namespace {

// ---------------------------------------------------------------- top bar

void BuildTopBar(Transform* canvas) {
    // Below the strip the top banner takes.
    GameObject* bar = UIRect("TopBar", canvas, {0.5f, 1}, {1920, 130}, {0, -60});
    // Profile: avatar and driver name, top left; tapping the avatar opens the avatar panel.
    GameObject* profile = Panel("Profile", &bar->transform(), {0, 1}, {560, 110}, {30, -12});
    // The button's own image is fully transparent but still takes the tap. The picture on top has
    // its raycast target switched off so that it does not get in the way.
    Button* avatarBtn = MakeButton("AvatarBtn", &profile->transform(), "", {0, 0.5f}, {110, 110}, {0, 0},
                                   "ProfileManager.OpenAvatarPanel", {}, Color{1, 1, 1, 0});
    Image* avatar = MakeImage("TopBarAvatar", avatarBtn->transform(), {0.5f, 0.5f}, {100, 100}, {0, 0});
    avatar->sprite = AvatarSprite(0);
    avatar->raycastTarget = false;
    // The avatar button is 110 wide, so starting at 130 leaves a gap of 20 before the name.
    GameObject* nameArea = UIRect("NameArea", &profile->transform(), {0, 0.5f}, {420, 100}, {130, 0});
    Label("TopBarName", &nameArea->transform(), "Player", 46, TextAnchor::MiddleLeft, Color::white(), true);

    // Coins, top right, with the free-coins button beside them.
    GameObject* coins = Panel("Coins", &bar->transform(), {1, 1}, {420, 110}, {-190, -12});
    IconImage("CoinIcon", &coins->transform(), Icon::Coin, {0, 0.5f}, {80, 80}, {18, 0}, palette::gold);
    GameObject* coinArea = UIRect("CoinArea", &coins->transform(), {1, 0.5f}, {300, 100}, {-24, 0});
    Label("uc", &coinArea->transform(), "0", 52, TextAnchor::MiddleRight, palette::gold, true);
    // Placed from the right edge, this button covers 40 to 170, and the coin panel starts at 190,
    // so the two stay 20 apart. Widening the button means moving the coins.
    Button* free = MakeButton("FreeCoinsBtn", &bar->transform(), "+", {1, 1}, {130, 110}, {-40, -12},
                              "MainMenuManager.FreeCoins", {}, palette::good);
    // MakeButton creates the label itself, so its size has to be changed afterwards through the
    // child text.
    free->GetComponentInChildren<Text>(true)->fontSize = 80;
}

// ---------------------------------------------------------------- main menu

void BuildMainMenuPanel(Transform* canvas) {
    // The one full screen of the menu that starts visible. It is stretched over the canvas, so the
    // anchors of the buttons below refer to the edges of the screen.
    GameObject* p = UIObject("MainMenuPanel", canvas);
    p->GetComponent<RectTransform>()->Stretch();
    Transform* t = &p->transform();

    GameObject* title = UIRect("Logo", t, {0.5f, 1}, {900, 170}, {0, -150});
    Text* logo = Label("Title", &title->transform(), "BUSWAY", 140, TextAnchor::MiddleCenter, palette::busBody, true);
    logo->outline.enabled = true;
    logo->outline.color = Color{0.1f, 0.1f, 0.15f, 0.8f};
    logo->outline.distance = {4, -4};
    GameObject* sub = UIRect("SubtitleArea", t, {0.5f, 1}, {900, 60}, {0, -315});
    Label("Subtitle", &sub->transform(), "CITY & HIGHWAY BUS DRIVER", 40, TextAnchor::MiddleCenter, Color::white(), true)
        ->shadow.enabled = true;

    // Secondary screens on the left, small round links on the right.
    float y = -190;
    // The left column steps down by 150 with buttons 130 high, which gives gaps of 20: the tops
    // are at -190, -340, -490 and -640.
    IconLabelButton("SettingsBtn", t, "SETTINGS", Icon::Gear, {0, 1}, {430, 130}, {40, y}, "MainMenuManager.OpenSettings",
                    palette::panel);
    IconLabelButton("RateBtn", t, "RATE US", Icon::Star, {0, 1}, {430, 130}, {40, y - 150}, "MainMenuManager.RateUs",
                    palette::panel);
    IconLabelButton("MoreGamesBtn", t, "MORE GAMES", Icon::Buttons, {0, 1}, {430, 130}, {40, y - 300},
                    "MainMenuManager.MoreGames", palette::panel);
    IconLabelButton("PrivacyBtn", t, "PRIVACY", Icon::Lock, {0, 1}, {430, 130}, {40, y - 450},
                    "MainMenuManager.OpenPrivacyLink", palette::panel);
    IconLabelButton("DailyRewardBtn", t, "DAILY GIFT", Icon::Star, {1, 1}, {430, 130}, {-40, -190},
                    "IntegrationDailyRewards.Open", palette::gold);
    MakeButton("ExitBtn", t, "EXIT", {0, 0}, {240, 120}, {40, 40}, "MainMenuManager.ExitGame", {}, palette::bad);

    // The two big actions sit under the bus.
    IconLabelButton("GarageBtn", t, "GARAGE", Icon::Gear, {0.5f, 0}, {400, 150}, {-330, 50}, "MainMenuManager.OpenGarage",
                    palette::busStripe);
    // PLAY is centred at 170 and 520 wide, so it begins at -90. GARAGE ends at -330 + 200 = -130,
    // which leaves 40 between them.
    Button* play = MakeButton("PlayBtn", t, "PLAY", {0.5f, 0}, {520, 180}, {170, 40}, "MainMenuManager.PlayGame", {},
                              palette::good);
    play->GetComponentInChildren<Text>(true)->fontSize = 84;
    play->gameObject()->AddComponent<UIAnimation>();
}

// ---------------------------------------------------------------- mode panel

void ModeCard(const std::string& name, Transform* parent, const std::string& title, const std::string& line, Icon icon,
              float x, const std::string& op, Color c) {
    // The whole card is the button, with the icon, title and line as its children. At 620 wide and
    // x of 340 either way, the inner edges are at -30 and 30, so the two cards stand 60 apart.
    Button* b = MakeButton(name, parent, "", {0.5f, 0.5f}, {620, 560}, {x, -30}, op, {}, c);
    IconImage("Icon", b->transform(), icon, {0.5f, 1}, {240, 240}, {0, -60});
    GameObject* ta = UIRect("TitleArea", b->transform(), {0.5f, 0}, {580, 100}, {0, 140});
    Label("Title", &ta->transform(), title, 68, TextAnchor::MiddleCenter, Color::white(), true);
    GameObject* la = UIRect("LineArea", b->transform(), {0.5f, 0}, {560, 90}, {0, 50});
    Label("Line", &la->transform(), line, 34, TextAnchor::MiddleCenter, Color{1, 1, 1, 0.9f});
}

// Offers the two modes as cards, with a separate button for the station map under the career card.
// The card's lower edge is at -30 - 280 = -310 and the button's upper edge at -400 + 55 = -345, so
// they do not touch.
void BuildModePanel(Transform* canvas) {
    GameObject* p = Hidden(FullPanel("ModeSelectionPanel", canvas, Color{0.05f, 0.08f, 0.12f, 0.55f}));
    Transform* t = &p->transform();
    Heading("Title", t, "SELECT MODE");
    ModeCard("CarrerModeBtn", t, "CAREER", "Drive the highway routes between cities", Icon::Marker, -340,
             "MainMenuManager.OpenCarrerMode", palette::accent);
    // The card starts from the first station; the map lets the player pick another.
    MakeButton("CarrerMapBtn", t, "CHOOSE STATION", {0.5f, 0.5f}, {620, 110}, {-340, -400}, "MainMenuManager.OpenCarrerMap",
               {}, palette::panel);
    ModeCard("CourtesyModeBtn", t, "COURTESY", "Ten timed city levels", Icon::Steering, 340,
             "MainMenuManager.OpenCourtesyMode", palette::busStripe);
    BackButton(t, "BackSystem.Back");
}

// ---------------------------------------------------------------- settings

GameObject* SettingRow(const std::string& name, Transform* parent, const std::string& caption, float y) {
    // Makes a row with its caption on the left and returns it for the caller to add the controls.
    // The caption ends at 20 + 380 = 400, and the first arrow of a Stepper begins at 420.
    GameObject* row = UIRect(name, parent, {0.5f, 1}, {1100, 150}, {0, y});
    GameObject* cap = UIRect("CaptionArea", &row->transform(), {0, 0.5f}, {380, 140}, {20, 0});
    Label("Caption", &cap->transform(), caption, 50, TextAnchor::MiddleLeft, palette::textDark, true);
    return row;
}

// Adds a previous and a next arrow to a settings row. The first text becomes the argument of the
// action and the suffix goes into the object names: Quality gives PreQualityBtn with
// MainMenuManager.Pre(Quality).
void Stepper(Transform* row, const std::string& what, const std::string& nameSuffix) {
    Button* pre = MakeButton("Pre" + nameSuffix + "Btn", row, "", {0, 0.5f}, {130, 130}, {420, 0},
                             Op("MainMenuManager", "Pre", what), {}, palette::accent);
    IconImage("Icon", pre->transform(), Icon::ArrowLeft, {0.5f, 0.5f}, {80, 80}, {0, 0});
    Button* next = MakeButton("Next" + nameSuffix + "Btn", row, "", {1, 0.5f}, {130, 130}, {-20, 0},
                              Op("MainMenuManager", "Next", what), {}, palette::accent);
    IconImage("Icon", next->transform(), Icon::ArrowRight, {0.5f, 0.5f}, {80, 80}, {0, 0});
}

void BuildSettings(Transform* canvas) {
    // The message is left empty because the rows take its place on the card.
    GameObject* p = Hidden(Dialog("SettingsPanel", canvas, "SETTINGS", "", {1240, 900}));
    Transform* card = CardOf(p);
    card->gameObject()->GetComponent<RectTransform>()->anchoredPosition = {0, -40};
    card->Find("MessageArea")->gameObject()->SetActive(false);

    GameObject* sound = SettingRow("SoundRow", card, "SOUND", -160);
    Button* sb = MakeButton("SoundBtn", &sound->transform(), "", {1, 0.5f}, {400, 130}, {-20, 0}, "MainMenuManager.Sound", {},
                            palette::good);
    Label("soundStatus", sb->transform(), "ON", 56, TextAnchor::MiddleCenter, Color::white(), true);
    GameObject* music = SettingRow("MusicRow", card, "MUSIC", -320);
    Button* mb = MakeButton("MusicBtn", &music->transform(), "", {1, 0.5f}, {400, 130}, {-20, 0}, "MainMenuManager.Music", {},
                            palette::good);
    Label("musicStatus", mb->transform(), "ON", 56, TextAnchor::MiddleCenter, Color::white(), true);

    GameObject* controls = SettingRow("ControlsRow", card, "CONTROLS", -500);
    // Taller than the standard 150 because the frame for the picture is 190 high. The row reaches
    // down to -700 and the next begins at -690, but their contents keep apart: the frame ends at
    // -695 and the quality buttons start at -700.
    controls->GetComponent<RectTransform>()->sizeDelta = {1100, 200};
    Stepper(&controls->transform(), "Control", "Control");
    // Sits between the two arrows. In a row 1100 wide these leave 550 to 950 free, and the frame,
    // 195 right of the middle, covers 595 to 895.
    GameObject* frame = Panel("ControlFrame", &controls->transform(), {0.5f, 0.5f}, {300, 190}, {195, 0}, palette::panel);
    Image* img = MakeImage("controlsImg", &frame->transform(), {0.5f, 0.5f}, {170, 170}, {0, 0});
    img->sprite = IconSprite(Icon::Steering);
    // Keeps a steering picture of another shape from being stretched to the square.
    img->preserveAspect = true;

    GameObject* quality = SettingRow("QualityRow", card, "QUALITY", -690);
    Stepper(&quality->transform(), "Quality", "Quality");
    GameObject* qa = Panel("QualityFrame", &quality->transform(), {0.5f, 0.5f}, {300, 130}, {195, 0}, palette::panel);
    Label("Quality", &qa->transform(), "HIGH", 52, TextAnchor::MiddleCenter, Color::white(), true);

    // The settings close through the back stack, which also brings the main menu back.
    BackButton(&p->transform(), "BackSystem.Back");
}

// ---------------------------------------------------------------- dialogs

void BuildDialogs(Transform* canvas) {
    // The menu's EXIT button sends ExitGame, while YES here sends Exit; the two actions must not
    // be mixed up when buttons are renamed.
    GameObject* exitPanel = Hidden(Dialog("ExitPanel", canvas, "EXIT GAME", "Do you really want to leave?"));
    MakeButton("YesBtn", CardOf(exitPanel), "YES", {0.5f, 0}, {380, 140}, {-210, 40}, "MainMenuManager.Exit", {}, palette::bad);
    MakeButton("NoBtn", CardOf(exitPanel), "NO", {0.5f, 0}, {380, 140}, {210, 40}, "MainMenuManager.CloseExit", {},
               palette::good);

    // FREE COINS sends the same action as the plus button in the top bar, so a change to that
    // action affects both.
    GameObject* coins = Hidden(Dialog("NotEnoughCoinPanel", canvas, "NOT ENOUGH COINS",
                                      "Earn coins by driving, or watch a video for 1000 free coins."));
    IconImage("CoinIcon", CardOf(coins), Icon::Coin, {0, 1}, {110, 110}, {40, -35}, palette::gold);
    MakeButton("FreeCoinsBtn", CardOf(coins), "FREE COINS", {0.5f, 0}, {420, 140}, {-230, 40}, "MainMenuManager.FreeCoins",
               {}, palette::good);
    MakeButton("OkBtn", CardOf(coins), "OK", {0.5f, 0}, {300, 140}, {250, 40}, "MainMenuManager.CloseNotEnoughCoin", {},
               palette::accent);
}

void BuildPrivacy(Transform* canvas) {
    GameObject* p = Hidden(Dialog("GDPRPanel", canvas, "YOUR PRIVACY",
                                  "We use your data to show ads and to count how the game is played. "
                                  "Read our privacy policy to learn more.",
                                  {1200, 640}));
    Transform* card = CardOf(p);
    // This is the shade's image, not the card's. At 0.92 in place of the usual 0.55 it almost
    // hides the menu behind the question.
    p->GetComponent<Image>()->color = Color{0.05f, 0.08f, 0.12f, 0.92f};
    // MakeButton returns the button, so the smaller label size for the long caption is set in the
    // same statement.
    MakeButton("PrivacyLinkBtn", card, "PRIVACY POLICY", {0.5f, 0}, {460, 140}, {-260, 40}, "MainMenuManager.OpenPrivacyLink",
               {}, palette::panel)
        ->GetComponentInChildren<Text>(true)
        ->fontSize = 44;
    MakeButton("AcceptBtn", card, "ACCEPT", {0.5f, 0}, {460, 140}, {260, 40}, "MainMenuManager.AcceptPrivacy", {},
               palette::good);
}

void BuildDailyReward(Transform* canvas) {
    // The daily reward service's claim panel: seven days, today's claim button.
    GameObject* p = Hidden(Dialog("DailyRewardPanel", canvas, "DAILY GIFT", "", {1500, 640}));
    Transform* card = CardOf(p);
    // The message area lies where the seven days go, so it is switched off.
    card->Find("MessageArea")->gameObject()->SetActive(false);
    GameObject* days = UIRect("Days", card, {0.5f, 0.5f}, {1400, 230}, {0, 30});
    // Counts from 1 because the number is used in the name, the caption and the amount; the
    // position subtracts one again. Day 1 starts at 10 and day 7 at 1210, ending at 1390, so the
    // 1400 wide strip has a margin of 10 at both ends.
    for (int d = 1; d <= 7; ++d) {
        GameObject* day = Panel("Day" + std::to_string(d), &days->transform(), {0, 0.5f}, {180, 220},
                                {float(d - 1) * 200.0f + 10.0f, 0}, d == 1 ? palette::gold : palette::panel);
        GameObject* cap = UIRect("CaptionArea", &day->transform(), {0.5f, 1}, {170, 60}, {0, -8});
        Label("Caption", &cap->transform(), "DAY " + std::to_string(d), 34, TextAnchor::MiddleCenter, Color::white(), true);
        // Day 1 has a gold background, on which a gold coin would vanish, so its coin is white.
        IconImage("CoinIcon", &day->transform(), Icon::Coin, {0.5f, 0.5f}, {80, 80}, {0, -5}, d == 1 ? Color::white() : palette::gold);
        GameObject* am = UIRect("AmountArea", &day->transform(), {0.5f, 0}, {170, 60}, {0, 8});
        // The amount shown grows by 50 a day, from 50 on day 1 to 350 on day 7. It is only the
        // text on the card.
        Label("Amount", &am->transform(), std::to_string(d * 50), 36, TextAnchor::MiddleCenter, Color::white(), true);
    }
    MakeButton("ClaimBtn", card, "CLAIM", {0.5f, 0}, {420, 140}, {-230, 40}, "IntegrationDailyRewards.Claim", {},
               palette::good);
    MakeButton("CloseBtn", card, "LATER", {0.5f, 0}, {360, 140}, {230, 40}, "IntegrationDailyRewards.Close", {},
               palette::panel);
}

// ---------------------------------------------------------------- profile

void BuildProfile(Transform* canvas) {
    // Builds two dialogs: the profile form and the avatar choice. The avatar dialog is made second
    // so that it draws over the form, and both the form and the top bar have a button that opens
    // it.
    GameObject* p = Hidden(Dialog("CreateProfilePanel", canvas, "CREATE PROFILE", "", {1300, 820}));
    Transform* card = CardOf(p);
    p->GetComponent<Image>()->color = Color{0.05f, 0.08f, 0.12f, 0.92f};
    card->Find("MessageArea")->gameObject()->SetActive(false);

    Button* pick = MakeButton("AvatarBtn", card, "", {0, 1}, {300, 300}, {70, -180}, "ProfileManager.OpenAvatarPanel", {},
                              palette::panel);
    Image* img = MakeImage("ProfilePanelAvatarImg", pick->transform(), {0.5f, 0.5f}, {260, 260}, {0, 10});
    img->sprite = AvatarSprite(0);
    img->raycastTarget = false;
    // Anchored to the button's lower edge but 60 below it, so the hint, 50 high, stands under the
    // button with a gap of 10.
    GameObject* hint = UIRect("HintArea", pick->transform(), {0.5f, 0}, {300, 50}, {0, -60});
    Label("Hint", &hint->transform(), "TAP TO CHANGE", 30, TextAnchor::MiddleCenter, palette::textDark, true);

    // Makes one text field: caption, white box, placeholder and value. The box starts 70 below the
    // caption's top and is 120 high, so a field takes 190; the callers' step of 200 leaves 10
    // between fields. The member name is used for the value text and as prefix for the objects
    // around it.
    auto field = [&](const std::string& member, const std::string& caption, const std::string& placeholder, float y) {
        GameObject* cap = UIRect(member + "Caption", card, {0, 1}, {780, 60}, {430, y});
        Label("Caption", &cap->transform(), caption, 38, TextAnchor::MiddleLeft, palette::textDark, true);
        GameObject* box = Panel(member + "Field", card, {0, 1}, {780, 120}, {430, y - 70}, Color::white());
        GameObject* ph = UIRect("PlaceholderArea", &box->transform(), {0.5f, 0.5f}, {740, 110}, {0, 0});
        Label("Placeholder", &ph->transform(), placeholder, 44, TextAnchor::MiddleLeft, Color{0.5f, 0.52f, 0.56f, 1});
        GameObject* ta = UIRect(member + "Area", &box->transform(), {0.5f, 0.5f}, {740, 110}, {0, 0});
        Text* value = Label(member, &ta->transform(), "", 44, TextAnchor::MiddleLeft, palette::textDark, true);
        auto* input = box->AddComponent<InputField>();
        // The input needs both texts: one receives what is typed, the other stands in for it. They
        // fill the same area of the box, one in dark text and one in grey.
        input->textComponent = value;
        input->placeholder = ph->transform().Find("Placeholder")->gameObject()->GetComponent<Text>();
    };
    field("DriverName", "DRIVER NAME", "Player", -170);
    field("CompanyName", "BUS COMPANY", "QMB", -370);

    MakeButton("SaveBtn", card, "SAVE", {0.5f, 0}, {460, 140}, {0, 40}, "ProfileManager.Save", {}, palette::good);

    // Choosing a picture: one entry per avatar, its selection mark first.
    GameObject* a = Hidden(Dialog("AvatarPanel", canvas, "CHOOSE AVATAR", "", {1300, 720}));
    Transform* acard = CardOf(a);
    acard->Find("MessageArea")->gameObject()->SetActive(false);
    GameObject* list = UIRect("AvatarPanelAvatars", acard, {0.5f, 0.5f}, {1200, 420}, {0, 0});
    for (int k = 0; k < kAvatarCount; ++k) {
        // Three to a row, 280 apart: k = 4 gives x = 0 and y = -115. Only two rows exist, so the
        // layout holds six avatars; k = 6 would land exactly on k = 3.
        float x = float(k % 3) * 280.0f - 280.0f, y = k < 3 ? 105.0f : -115.0f;
        Button* b = MakeButton("Avatar" + std::to_string(k), &list->transform(), "", {0.5f, 0.5f}, {200, 200}, {x, y},
                               Op("ProfileManager", "ChooseAvatar", k), {}, Color{1, 1, 1, 0});
        // Larger than the picture (212 against 190) and made before it, so it is drawn behind and
        // shows as a green border of 11 units.
        GameObject* mark = Panel("Selected", b->transform(), {0.5f, 0.5f}, {212, 212}, {0, 0}, palette::good);
        mark->GetComponent<Image>()->raycastTarget = false;
        mark->SetActive(k == 0);
        Image* pic = MakeImage("Picture", b->transform(), {0.5f, 0.5f}, {190, 190}, {0, 0});
        pic->sprite = AvatarSprite(k);
        pic->raycastTarget = false;
    }
    MakeButton("CloseBtn", acard, "DONE", {0.5f, 0}, {360, 120}, {0, 30}, "ProfileManager.CloseAvatarPanel", {},
               palette::accent);
}

// ---------------------------------------------------------------- career map

void BuildCareerMap(Transform* canvas) {
    // Builds the station map on the left and the trip card on the right. The figures on the card
    // are starting values, and START is disabled until a station has been chosen.
    GameObject* p = Hidden(FullPanel("CarrerMode", canvas, Color::FromHex(0x13283d)));
    Transform* t = &p->transform();
    Heading("Title", t, "CHOOSE YOUR START STATION", -150, 60);

    // The country: a sandy coast on a blue gulf.
    GameObject* countries = UIRect("Countries", t, {0, 0}, {1120, 760}, {60, 40});
    GameObject* country = Panel("Country0", &countries->transform(), {0.5f, 0.5f}, {1120, 760}, {0, 0}, palette::water);
    Transform* c = &country->transform();
    // The land shapes are decoration, so they let taps through.
    Panel("Land", c, {1, 0}, {760, 600}, {-20, 20}, palette::sand)->GetComponent<Image>()->raycastTarget = false;
    Panel("Inland", c, {1, 0}, {420, 380}, {-20, 20}, Color::FromHex(0xdcc68e))->GetComponent<Image>()->raycastTarget = false;
    GameObject* countryName = UIRect("CountryNameArea", c, {0, 1}, {500, 80}, {30, -20});
    Label("CountryName", &countryName->transform(), "UNITED ARAB EMIRATES", 40, TextAnchor::MiddleLeft, palette::textDark, true);

    // Station markers by index; each a button on the map.
    GameObject* stations = UIRect("stations", c, {0.5f, 0.5f}, {1120, 760}, {0, 0});
    stations->GetComponent<RectTransform>()->Stretch();
    const CareerMap& map = TheCareerMap();
    // The markers follow the order of the map data, and the index in the action is the index into
    // its stations. Reordering the stations therefore changes what each action selects, while the
    // object name follows the station's id.
    for (int i = 0; i < map.StationCount(); ++i) {
        const CareerStation& st = map.stations[size_t(i)];
        const CareerMapSpot& spot = st.mapSpot;
        // The spot is measured from the middle of the map, because the button is anchored at its
        // centre.
        Button* b = MakeButton(st.id, &stations->transform(), "", {0.5f, 0.5f}, {130, 130}, {spot.x, spot.y},
                               Op("CarrerModeManager", "SelectStation", i), {}, Color::white());
        // Replaces the button's standard background with the station picture. The type must be
        // Simple as well, so that the picture is drawn whole and not sliced into borders.
        b->GetComponent<Image>()->sprite = GetMenuSprites().Station;
        b->GetComponent<Image>()->type = Image::Type::Simple;
        // The tag has an offset of its own for each station, so names can be kept clear of
        // neighbouring markers. It takes no taps.
        GameObject* la = Panel("NameTag", b->transform(), {0.5f, 0.5f}, {260, 64}, {spot.labelX, spot.labelY}, palette::panel);
        la->GetComponent<Image>()->raycastTarget = false;
        Label("Name", &la->transform(), st.id, 36, TextAnchor::MiddleCenter, Color::white(), true);
    }
    // Points at the stations until one is chosen.
    GameObject* hand1 = UIRect("Hand1", c, {0.5f, 0.5f}, {110, 110}, {-40, -210});
    hand1->AddComponent<Image>(Color::white())->sprite = IconSprite(Icon::Hand);
    hand1->GetComponent<Image>()->raycastTarget = false;
    hand1->AddComponent<UIAnimation>();

    // The trip card on the right.
    GameObject* info = Panel("TripInfo", t, {1, 0}, {600, 760}, {-60, 40}, palette::panelLight);
    Transform* it = &info->transform();
    // Adds a row with the caption at the left and the value at the right. The member names the
    // value text, and with Row added it names the row, so Money sits at MoneyRow/Money.
    auto line = [&](const std::string& member, const std::string& caption, const std::string& value, float y) {
        GameObject* row = UIRect(member + "Row", it, {0.5f, 1}, {540, 100}, {0, y});
        Label("Caption", &row->transform(), caption, 34, TextAnchor::MiddleLeft, Color{0.35f, 0.38f, 0.45f, 1}, true);
        Label(member, &row->transform(), value, 48, TextAnchor::MiddleRight, palette::textDark, true);
    };
    line("Station1", "FROM", "-", -20);
    line("Station2", "TO", "-", -108);  // the trip the figures below are for
    line("distance", "DISTANCE", "0 KM", -196);
    line("TimeTxt", "TIME", "0 MIN", -284);
    line("passengerCount", "PASSENGERS", "0", -372);
    line("Money", "PAY", "0", -460);
    // The coin belongs to the card and not to the row, so its height has to follow the row by
    // hand: its centre is at -515, that of the pay row at -510.
    IconImage("CoinIcon", it, Icon::Coin, {1, 1}, {56, 56}, {-20, -487}, palette::gold)->gameObject()->name = "MoneyIcon";
    // Moves the pay figure left to make room for the coin. The row is inset by 30, so the text
    // ends 100 from the card's edge, while the coin covers 20 to 76.
    it->Find("MoneyRow/Money")->gameObject()->GetComponent<RectTransform>()->Stretch({0, 0, 70, 0});

    Button* play = MakeButton("playBtn", it, "START", {0.5f, 0}, {480, 160}, {0, 40}, "CarrerModeManager.StartGame", {},
                              palette::good);
    play->interactable = false;
    // The start button's attention pulse, switched on once a station is chosen.
    auto* anim = play->gameObject()->AddComponent<Animator>();
    auto clip = std::make_shared<AnimationClip>("Pulse", 1.0f, true);
    // Starts and ends at scale 1, so the looping clip has no jump where it begins again; the peak
    // of 1.08 is halfway through.
    clip->AddScale(play->transform(), {{0, Vector3(1)}, {0.5f, Vector3(1.08f)}, {1.0f, Vector3(1)}});
    anim->controller = LoopController(clip, "Pulse");
    // The controller is ready but the component is off, so the disabled button does not pulse.
    anim->SetEnabled(false);
    // Points at START and starts hidden, so that it does not compete with the hand on the map.
    GameObject* hand2 = Hidden(UIRect("Hand2", it, {0.5f, 0}, {120, 120}, {220, 70}));
    hand2->AddComponent<Image>(Color::white())->sprite = IconSprite(Icon::Hand);
    hand2->GetComponent<Image>()->raycastTarget = false;
    hand2->AddComponent<UIAnimation>();

    BackButton(t, "BackSystem.Back");
}

// ---------------------------------------------------------------- courtesy list

void BuildCourtesyList(Transform* canvas) {
    // Fills the list with one button per courtesy level in the career map data, in the state a
    // fresh save would have.
    GameObject* p = Hidden(FullPanel("CoutesyMode", canvas, Color{0.05f, 0.08f, 0.12f, 0.7f}));
    Transform* t = &p->transform();
    Heading("Title", t, "COURTESY LEVELS");
    GameObject* levels = UIRect("Levels", t, {0.5f, 0.5f}, {1600, 640}, {0, -70});
    // Adding 4 before dividing rounds up: 10 levels give 14 / 5 = 2 rows and 11 levels give 3.
    const int count = TheCareerMap().CourtesyLevelCount(), rows = (count + 4) / 5;
    for (int i = 0; i < count; ++i) {
        bool open = i == 0;  // a fresh save: level 1 only
        // Rows of five, centred on the list.
        float x = float(i % 5) * 320.0f - 640.0f, y = float(rows - 1) * 160.0f - float(i / 5) * 320.0f;
        // Names count from 1 and actions from 0: Level3 carries SelectLevel(2). With two rows the
        // first lies at y = 160 and the second at -160, while x runs from -640 to 640.
        Button* b = MakeButton("Level" + std::to_string(i + 1), &levels->transform(), "", {0.5f, 0.5f}, {280, 290}, {x, y},
                               Op("CourtesyModeManager", "SelectLevel", i), {}, palette::accent);
        b->interactable = open;
        // Child order matters: lock overlay, number, star, caption bar (label inside).
        GameObject* lock = Panel("Lock", b->transform(), {0.5f, 0.5f}, {280, 290}, {0, 0}, Color{0.06f, 0.08f, 0.12f, 0.6f});
        lock->GetComponent<Image>()->raycastTarget = false;
        IconImage("Icon", &lock->transform(), Icon::Lock, {1, 1}, {60, 60}, {-14, -14});
        // The overlay is built for open levels too and only hidden, so each button has the same
        // children in the same places.
        lock->SetActive(!open);
        GameObject* num = UIRect("NumberArea", b->transform(), {0.5f, 0.5f}, {260, 130}, {0, 20});
        Label("Number", &num->transform(), std::to_string(i + 1), 110, TextAnchor::MiddleCenter, Color::white(), true);
        IconImage("Star", b->transform(), Icon::Star, {0, 1}, {56, 56}, {12, -12}, palette::gold);
        GameObject* cap = Panel("Caption", b->transform(), {0.5f, 0}, {240, 74}, {0, 16}, Color{0, 0, 0, 0.3f});
        cap->GetComponent<Image>()->raycastTarget = false;
        Label("Text", &cap->transform(), open ? "PLAY" : "LOCKED", 40, TextAnchor::MiddleCenter, Color::white(), true);
    }
    BackButton(t, "BackSystem.Back");
}

// ---------------------------------------------------------------- garage

void Tab(const std::string& name, Transform* parent, const std::string& label, Icon icon, float y, const std::string& arg,
         bool on) {
    // Makes a tab whose action names the strip it opens.
    Button* b = MakeButton(name, parent, "", {0, 1}, {290, 120}, {40, y}, Op("GarageManager", "ChangeOptionsUi", arg), {},
                           palette::panel);
    // Has to stay the first child: it is expected at index 0, and there it also draws behind the
    // icon and the label.
    GameObject* hl = Panel("Highlight", b->transform(), {0.5f, 0.5f}, {290, 120}, {0, 0}, palette::accent);
    hl->GetComponent<Image>()->raycastTarget = false;
    hl->SetActive(on);
    IconImage("Icon", b->transform(), icon, {0, 0.5f}, {70, 70}, {18, 0});
    Text* tx = Label("Text", b->transform(), label, 36, TextAnchor::MiddleLeft, Color::white(), true);
    // The icon ends at 18 + 70 = 88, so the label starts 12 after it.
    tx->GetComponent<RectTransform>()->Stretch({100, 0, 6, 0});
}

// Makes an empty strip for one tab. The strips share the same place at the bottom of the screen,
// so only one should be on at a time; here that is the paints.
GameObject* OptionStrip(const std::string& name, Transform* parent, bool on) {
    GameObject* s = Panel(name, parent, {0.5f, 0}, {1560, 170}, {130, 24}, palette::panel);
    s->SetActive(on);
    return s;
}

// Adds the button for one kind of upgrade and the panel with its percentage and bar. The kind is
// the argument of the action and also decides which panel is open at first, so its spelling has to
// match at both ends.
void UpgradeKind(Transform* side, Transform* panels, const std::string& kind, const std::string& caption, int k,
                 const std::string& panelName, const std::string& barName, const std::string& perName, float value) {
    Button* b = MakeButton(kind + "Btn", side, caption, {0, 0.5f}, {200, 130}, {20 + float(k) * 212.0f, 0},
                           Op("GarageManager", "OperUpgradePanel", kind), {}, palette::accent);
    b->GetComponentInChildren<Text>(true)->fontSize = 34;
    GameObject* p = UIRect(panelName, panels, {0.5f, 0.5f}, {400, 150}, {0, 0});
    GameObject* cap = UIRect("CaptionArea", &p->transform(), {0, 1}, {230, 56}, {0, 0});
    Label("Caption", &cap->transform(), caption, 34, TextAnchor::MiddleLeft, Color::white(), true);
    GameObject* per = UIRect(perName + "Area", &p->transform(), {1, 1}, {170, 56}, {0, 0});
    // Adding 0.5 before the cut to an int rounds to the nearest percent: 0.15 becomes 15.5 and
    // shows as 15%.
    Label(perName, &per->transform(), std::to_string(int(value * 100 + 0.5f)) + "%", 38, TextAnchor::MiddleRight,
          palette::gold, true);
    Bar(barName + "Track", barName, &p->transform(), {0.5f, 0}, {400, 56}, {0, 14}, value);
    // The panels lie on top of each other, so all but the engine's start hidden.
    p->SetActive(kind == "Engine");
}


// The price of a locked paint, rim set or wrap, on its lock: it goes when the lock does.
void PriceTag(GameObject* lock, Vector2 at, float scale = 1.0f) {
    // Placed relative to the middle of the lock, and scaled by the caller where the lock itself is
    // scaled.
    GameObject* tag = Panel("Price", &lock->transform(), {0.5f, 0.5f}, {96, 34}, at, Color{0.06f, 0.08f, 0.12f, 0.85f});
    tag->GetComponent<Image>()->raycastTarget = false;
    tag->transform().localScale = Vector3(scale);
    Label("Text", &tag->transform(), "1000", 26, TextAnchor::MiddleCenter, palette::gold, true)->raycastTarget = false;
}

void BuildGarage(Transform* canvas) {
    GameObject* g = Hidden(UIObject("GaragePanel", canvas));
    g->GetComponent<RectTransform>()->Stretch();
    Transform* t = &g->transform();
    // Everything sits below the top bar (profile and coins), which itself sits below the banner.
    Heading("Title", t, "GARAGE", -205, 64);
    // Replaces the button's standard position. The top bar ends at 60 + 130 = 190, so the title at
    // 205 and this button at 210 both clear it.
    BackButton(t, "BackSystem.Back")->GetComponent<RectTransform>()->anchoredPosition = {40, -210};

    // Browsing the catalogue, either side of the bus.
    Button* pre = MakeButton("PreBtn", t, "", {0, 0.5f}, {140, 180}, {360, -40}, "GarageManager.Pre", {}, palette::panel);
    IconImage("Icon", pre->transform(), Icon::ArrowLeft, {0.5f, 0.5f}, {100, 100}, {0, 0});
    Button* next = MakeButton("NextBtn", t, "", {1, 0.5f}, {140, 180}, {-560, -40}, "GarageManager.Next", {}, palette::panel);
    IconImage("Icon", next->transform(), Icon::ArrowRight, {0.5f, 0.5f}, {100, 100}, {0, 0});

    // Tabs down the left; child 0 of each is its highlight.
    Tab("PaintBtn", t, "PAINT", Icon::Star, -360, "Paints", true);
    Tab("RimBtn", t, "RIMS", Icon::Rim, -492, "Rims", false);
    Tab("WrapBtn", t, "WRAPS", Icon::Strip, -624, "Wraps", false);
    Tab("UpgradeBtn", t, "UPGRADE", Icon::Gear, -756, "Upgrades", false);

    // Paints: swatch (lock icon inside) first, selection marker second.
    GameObject* paints = OptionStrip("PaintsOptions", t, true);
    for (int i = 0; i < kPaintCount; ++i) {
        // Paint buttons are 108 wide and start 119 apart, so they have gaps of 11. All of them
        // have to fit in the strip's 1560 units.
        Button* b = MakeButton("Paint" + std::to_string(i), &paints->transform(), "", {0, 0.5f}, {108, 130},
                               {14 + float(i) * 119.0f, 0}, Op("GarageManager", "ChangeBusPaint", i), {}, Color{1, 1, 1, 0.15f});
        Image* sw = MakeImage("Swatch", b->transform(), {0.5f, 0.5f}, {90, 90}, {0, 8}, PaintColor(i));
        sw->sprite = RoundedSprite();
        sw->type = Image::Type::Sliced;
        sw->raycastTarget = false;
        GameObject* lock = IconImage("Lock", sw->transform(), Icon::Lock, {1, 0}, {44, 44}, {4, -4}, Color::white())->gameObject();
        PriceTag(lock, {-24, 62});
        // Paint 0 is the one without a lock from the start.
        lock->SetActive(i != 0);
        GameObject* sel = MakeImage("Selected", b->transform(), {0.5f, 0}, {70, 12}, {0, 6}, palette::gold)->gameObject();
        sel->GetComponent<Image>()->raycastTarget = false;
        // No marker is on yet, since the owned and chosen paint is not known while building.
        sel->SetActive(false);
    }

    // Rim sets: icon first, lock badge second; a locked set is bought through its badge.
    GameObject* rims = OptionStrip("RimsOptions", t, false);
    for (int i = 0; i < kRimSetCount; ++i) {
        Button* b = MakeButton("Rim" + std::to_string(i), &rims->transform(), i == 0 ? "STOCK" : "", {0, 0.5f}, {200, 140},
                               {20 + float(i) * 218.0f, 0}, Op("GarageManager", "ChangeRims", i), {}, Color{1, 1, 1, 0.15f});
        // The button and its lock badge send the same ChangeRims(i). With the button disabled, the
        // tap is taken by the badge, which is a button in its own right.
        b->interactable = false;
        if (i == 0) {
            // Set 0 was made with the label STOCK, so its first child is that text; the others
            // have an empty label and get an icon.
            b->transform()->GetChild(0)->gameObject()->GetComponent<Text>()->fontSize = 36;
            b->transform()->GetChild(0)->gameObject()->name = "Caption";
        } else {
            // Half metal and half the paint colour of the same index, so that the sets can be told
            // apart by tint.
            IconImage("Icon", b->transform(), Icon::Rim, {0.5f, 0.5f}, {110, 110}, {0, 0},
                      Color::Lerp(palette::metal, PaintColor(i), 0.5f));
        }
        Button* badge = MakeButton("Lock", b->transform(), "", {1, 1}, {120, 120}, {10, 10},
                                   Op("GarageManager", "ChangeRims", i), {}, palette::gold);
        IconImage("Icon", badge->transform(), Icon::Lock, {0.5f, 0.5f}, {70, 70}, {0, 0}, palette::textDark);
        // Shrinks the badge from 120 to 72 units, together with everything inside it.
        badge->transform()->localScale = Vector3(0.6f);
        // The factor 1 / 0.6 undoes the badge's scale, so the tag has the same size as on the
        // paints. The offset is still in the badge's units: -120 becomes -72 and -150 becomes -90.
        PriceTag(badge->gameObject(), {-120, -150}, 1.0f / 0.6f);
    }

    GameObject* wraps = OptionStrip("WrapsOptions", t, false);
    for (int i = 0; i < kWrapCount; ++i) {
        Button* b = MakeButton("Wrap" + std::to_string(i), &wraps->transform(), "", {0, 0.5f}, {300, 140},
                               {20 + float(i) * 320.0f, 0}, Op("GarageManager", "ChangeWrap", i), {}, Color{1, 1, 1, 0.15f});
        // Shows the wrap's own texture, so the picture on the button is the one that belongs to
        // index i.
        Image* pic = MakeImage("Picture", b->transform(), {0.5f, 0.5f}, {270, 110}, {0, 0});
        pic->sprite = Sprite::Create(WrapTexture(i));
        pic->raycastTarget = false;
        GameObject* lock = IconImage("Lock", b->transform(), Icon::Lock, {1, 0}, {56, 56}, {-8, 8})->gameObject();
        PriceTag(lock, {-110, 0});
        lock->SetActive(i != 0);
    }

    // Upgrades: the kind buttons and one panel per kind, each with its bar and percentage.
    GameObject* side = Hidden(Panel("UpgradationSideBar", t, {0.5f, 0}, {1560, 170}, {130, 24}, palette::panel));
    Transform* st = &side->transform();
    // Fits between the kind buttons and the buy button. The fourth kind button ends at 20 + 3 *
    // 212 + 200 = 856, the panels cover 860 to 1260, and the buy button starts at 1290.
    GameObject* panels = UIRect("UpgradePanels", st, {1, 0.5f}, {400, 150}, {-300, 0});
    // The bars start at 0.15, which shows as 15%.
    UpgradeKind(st, &panels->transform(), "Engine", "ENGINE", 0, "EngineUpgradePanel", "EngineVaue", "EnginePer", 0.15f);
    UpgradeKind(st, &panels->transform(), "Brakes", "BRAKES", 1, "BrakeUpgradePanel", "BrakeValue", "BrakePer", 0.15f);
    UpgradeKind(st, &panels->transform(), "Handling", "HANDLING", 2, "HandlingUpgradePanel", "HandlingValue", "HandlingPer",
                0.15f);
    UpgradeKind(st, &panels->transform(), "Accerlation", "ACCEL", 3, "AccerlationUpgradePanel", "Accerlationvalue",
                "AccerlationPer", 0.15f);
    Button* buy = MakeButton("UpgradeBuyBtn", st, "", {1, 0.5f}, {250, 140}, {-20, 0}, "GarageManager.Upgrade", {}, palette::good);
    IconImage("CoinIcon", buy->transform(), Icon::Coin, {0, 0.5f}, {60, 60}, {16, 0}, palette::gold);
    Label("Text", buy->transform(), "500", 50, TextAnchor::MiddleCenter, Color::white(), true)
        ->GetComponent<RectTransform>()->Stretch({60, 0, 0, 0});
    // The strip ends at 24 + 170 = 194, so the hint at 204 stands 10 above it.
    GameObject* ut = Hidden(Panel("upgradeText", t, {0.5f, 0}, {760, 70}, {0, 204}, palette::panel));
    Label("Text", &ut->transform(), "EACH STEP COSTS 500 COINS", 36, TextAnchor::MiddleCenter, Color::white(), true);

    // The bus's stats card (owned buses), or its price and the buy button (locked ones).
    GameObject* stats = Panel("UpgradeBtnSpec", t, {1, 1}, {500, 420}, {-40, -210}, palette::panel);
    Transform* card = &stats->transform();
    GameObject* sh = UIRect("TitleArea", card, {0.5f, 1}, {460, 70}, {0, -10});
    Label("Title", &sh->transform(), "STATS", 42, TextAnchor::MiddleLeft, Color::white(), true);
    // Each entry is a caption and the name of its bar. The locked card below uses the same table
    // with Locked in front of the names, so a lookup by name can tell the two cards apart.
    const char* rows[4][2] = {{"ENGINE", "EngineSpecValue"}, {"BRAKES", "BrakeSpecValue"},
                               {"HANDLING", "HandlingSpecValue"}, {"ACCEL", "AccerlationSpecValue"}};
    for (int k = 0; k < 4; ++k) {
        // Rows step by 62 and the last one ends at 90 + 186 + 60 = 336. The button at the bottom
        // begins at 420 - 82 = 338, so a fifth row would not fit.
        GameObject* row = UIRect(std::string(rows[k][1]) + "Row", card, {0.5f, 1}, {460, 60}, {0, -90 - float(k) * 62});
        Label("Caption", &row->transform(), rows[k][0], 30, TextAnchor::MiddleLeft, Color::white(), true)
            ->GetComponent<RectTransform>()->Stretch({0, 0, 250, 0});
        Bar(std::string(rows[k][1]) + "Track", rows[k][1], &row->transform(), {1, 0.5f}, {240, 32}, {0, 0}, 0.15f);
    }
    MakeButton("StatsUpgradeBtn", card, "UPGRADE", {0.5f, 0}, {300, 70}, {0, 12}, "GarageManager.Upgrade", {}, palette::accent);

    // A locked bus: its name, a lock badge and its stats where an owned bus has its stats card.
    GameObject* locked = Hidden(Panel("LockedBusCard", t, {1, 1}, {500, 420}, {-40, -210}, palette::panel));
    Transform* lc = &locked->transform();
    GameObject* lh = UIRect("TitleArea", lc, {0.5f, 1}, {460, 70}, {0, -10});
    Label("LockedBusName", &lh->transform(), "", 42, TextAnchor::MiddleLeft, Color::white(), true)
        ->GetComponent<RectTransform>()->Stretch({0, 0, 80, 0});
    IconImage("LockBadge", &lh->transform(), Icon::Lock, {1, 0.5f}, {60, 60}, {-10, 0}, palette::gold);
    for (int k = 0; k < 4; ++k) {
        // Row order is engine, brakes, handling, acceleration, the order in which LockedBusCard
        // keeps its stats.
        GameObject* row = UIRect(std::string("Locked") + rows[k][1] + "Row", lc, {0.5f, 1}, {460, 60}, {0, -90 - float(k) * 62});
        Label("Caption", &row->transform(), rows[k][0], 30, TextAnchor::MiddleLeft, Color::white(), true)
            ->GetComponent<RectTransform>()->Stretch({0, 0, 250, 0});
        Bar(std::string("Locked") + rows[k][1] + "Track", std::string("Locked") + rows[k][1], &row->transform(), {1, 0.5f},
            {240, 32}, {0, 0}, 0.15f);
    }
    // The margins leave a band 60 high on the card: 420 - 340 - 20.
    Label("LockedNote", lc, "BUY IT TO DRIVE AND UPGRADE", 26, TextAnchor::MiddleCenter, palette::gold, true)
        ->GetComponent<RectTransform>()->Stretch({20, 20, 20, 340});

    Button* buyBus = MakeButton("BuyBtn", t, "", {1, 0}, {440, 150}, {-40, 220}, "GarageManager.BuyBus", {}, palette::gold);
    // Besides selling the bus, this button's visibility is what LockedBusCard follows when it
    // shows or hides its card.
    buyBus->gameObject()->SetActive(false);
    IconImage("CoinIcon", buyBus->transform(), Icon::Coin, {0, 0.5f}, {84, 84}, {24, 0}, Color::white());
    Label("busPrice", buyBus->transform(), "0", 60, TextAnchor::MiddleCenter, palette::textDark, true)
        ->GetComponent<RectTransform>()->Stretch({110, 0, 10, 0});
    // It has the same rectangle as the buy button and is made after it, so it would be drawn on
    // top. That is why the buy button is moved to the last place among the children afterwards.
    MakeButton("SelectBtn", t, "DRIVE", {1, 0}, {440, 150}, {-40, 220}, "MainMenuManager.PlayGameGarage", {}, palette::good);
    // Locked bus: the buy button covers the drive button.
    buyBus->transform()->SetSiblingIndex(t->childCount() - 1);
}


// Opens chosen parts of the menu for a preview, driven by the environment variable. If that is
// unset or empty, nothing changes. The value is a list of object names separated by commas:
// GaragePanel,RimsOptions,!PaintsOptions opens the garage with the rims in place of the paints.
void ApplyPreview(Transform* canvas, Transform* cam, Transform* pose) {
    const char* env = std::getenv("BUSWAY_MENU_PREVIEW");
    if (!env || !*env) return;
    canvas->Find("MainMenuPanel")->gameObject()->SetActive(false);
    std::stringstream ss(env);
    std::string item;
    // Walks the whole canvas with a stack, hidden objects included. The last child is visited
    // first, so when several objects share a name, as the dialogs' Card does, one under a later
    // panel wins.
    auto find = [&](const std::string& name) -> GameObject* {
        std::vector<Transform*> stack{canvas};
        while (!stack.empty()) {
            Transform* x = stack.back();
            stack.pop_back();
            if (x->gameObject()->name == name) return x->gameObject();
            for (Transform* ch : x->children()) stack.push_back(ch);
        }
        return nullptr;
    };
    while (std::getline(ss, item, ',')) {
        if (item == "@RimCamAngle") {  // look through the rims pose
            // Copies the pose, so the camera stays independent of the marker object.
            cam->SetPosition(pose->position());
            cam->SetRotation(pose->rotation());
            continue;
        }
        // A leading exclamation mark means hide. It is cut off before the lookup, and names that
        // match nothing are skipped. Showing a part does not open the panel around it, so that has
        // to be listed as well.
        bool hide = !item.empty() && item[0] == '!';
        if (GameObject* go = find(hide ? item.substr(1) : item)) go->SetActive(!hide);
    }
}

}  // namespace

// Puts the scene together and returns its main objects. The showroom comes first because the
// camera needs the target in it, and the panels come in drawing order, with the dialogs after the
// screens they are to cover.
MainMenuScene BuildMainMenu(int currentBus) {
    MainMenuScene s;
    s.showroom = BuildShowroom(s.buses, currentBus);
    Transform* target = s.showroom->transform().Find("target");
    // Stores the camera object in the result through the reference parameter.
    BuildCamera(s.mainCam, target);
    // A stored viewpoint, not a second camera: low and close, looking down at a point 0.8 above
    // the floor.
    GameObject* rimPose = Empty("RimCamAngle", &s.showroom->transform(), {7.0f, 1.7f, 8.6f});
    rimPose->transform().LookAt({1.0f, 0.8f, 2.6f});

    // The menu, career map, courtesy list, back stacks, garage and profile components go here.
    s.manager = Empty("MainMenuManager");
    // The daily gift buttons name this object's class in their actions. It is not part of the
    // returned scene.
    Empty("IntegrationDailyRewards");

    s.canvas = MakeCanvas("Canvas");
    Transform* c = &s.canvas->transform();
    // The panels that follow are later siblings of the top bar, so the full ones draw over it.
    BuildTopBar(c);
    BuildMainMenuPanel(c);
    BuildModePanel(c);
    BuildGarage(c);
    BuildCareerMap(c);
    BuildCourtesyList(c);
    BuildSettings(c);
    BuildDialogs(c);
    BuildDailyReward(c);
    BuildProfile(c);
    BuildPrivacy(c);
    BuildLoadingPanel(c, true);
    // Comes last because it finds panels by name and may move the camera, so all of these must
    // exist already.
    ApplyPreview(c, &s.mainCam->transform(), &rimPose->transform());
    return s;
}

}  // namespace busway::content
