// The fuel station panel and the out-of-fuel countdown.
#include "content/hud/HudParts.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace busway::content::hud {
using namespace engine;

// Fills the card that Modal returns and keeps the dimmer it hands back in root, because the panel
// is hidden through the dimmer. The keys carry their actions as operation names, so renaming a
// FuelStationSystem method means changing the strings here too.
void BuildFuelStationPanel(Transform* hud) {
    GameObject* root = nullptr;
    GameObject* card = Modal("FuelStationPanel", hud, {1200, 840}, "FUEL STATION", &root);
    card->GetComponent<Image>()->color.a = 1.0f;  // opaque: it opens over whatever the HUD shows
    Transform* t = &card->transform();

    GameObject* gauge = UIRect("Gauge", t, {0, 1}, {300, 300}, {70, -160});
    Disc("Face", &gauge->transform(), {0.5f, 0.5f}, 300, {0, 0}, Color{0.1f, 0.12f, 0.17f, 1});
    // Both rings use the same inset, so the indicator lies exactly over the faint full circle and
    // shows the filled share against it. It starts at zero.
    Ring("FuelTrack", &gauge->transform(), 10, Color{1, 1, 1, 0.12f}, 1.0f);
    Ring("FuelIndicator", &gauge->transform(), 10, Color{0.02f, 0, 0, 1}, 0.0f);
    SizedLabel("Pump", &gauge->transform(), "FUEL", 40, {0.5f, 0.5f}, {180, 60}, {0, 0}, TextAnchor::MiddleCenter, kWhite, true);

    SizedLabel("AmountCaption", t, "AMOUNT", 34, {1, 1}, {640, 50}, {-70, -160}, TextAnchor::MiddleLeft, Color{1, 1, 1, 0.7f});
    SizedLabel("FuelAmount", t, "0.00 LITTER", 56, {1, 1}, {640, 70}, {-70, -210}, TextAnchor::MiddleLeft, kWhite, true);
    SizedLabel("CostCaption", t, "PRICE", 34, {1, 1}, {640, 50}, {-70, -300}, TextAnchor::MiddleLeft, Color{1, 1, 1, 0.7f});
    SizedLabel("FuelCost", t, "0.0", 56, {1, 1}, {640, 70}, {-70, -350}, TextAnchor::MiddleLeft, palette::gold, true);

    // The slider: how much of the missing fuel to buy.
    GameObject* sliderGo = UIRect("FuelSlider", t, {0.5f, 1}, {1000, 120}, {0, -500});
    // The clear image gives the slider a 1000 by 120 area to be touched. The track, fill and
    // handle turn their own raycasts off, so a drag lands on the object that holds the Slider.
    sliderGo->AddComponent<Image>(Color{0, 0, 0, 0});
    GameObject* track = Panel("Track", &sliderGo->transform(), {0.5f, 0.5f}, {1000, 34}, {0, 0}, Color{1, 1, 1, 0.18f});
    track->GetComponent<Image>()->raycastTarget = false;
    GameObject* fillArea = UIObject("Fill Area", &sliderGo->transform());
    // The two insets of 43 cut the height of 120 down to 34, the same as the track.
    RT(fillArea)->Stretch({0, 43, 0, 43});
    GameObject* fill = UIObject("Fill", &fillArea->transform());
    RectTransform* frt = RT(fill);
    frt->anchorMin = {0, 0};
    // With a zero sizeDelta the anchors alone set the width: half of the fill area, in step with
    // the slider's starting value of 0.5.
    frt->anchorMax = {0.5f, 1};
    frt->sizeDelta = {0, 0};
    auto* fi = fill->AddComponent<Image>(palette::gold);
    fi->sprite = RoundedSprite();
    fi->type = Image::Type::Sliced;
    fi->raycastTarget = false;
    GameObject* handleArea = UIObject("Handle Slide Area", &sliderGo->transform());
    RT(handleArea)->Stretch({0, 0, 0, 0});
    GameObject* handle = UIObject("Handle", &handleArea->transform());
    RectTransform* hrt = RT(handle);
    hrt->sizeDelta = {110, 110};
    auto* hi = handle->AddComponent<Image>(kWhite);
    hi->sprite = CircleSprite();
    hi->raycastTarget = false;
    auto* slider = sliderGo->AddComponent<Slider>();
    slider->fillRect = frt;
    slider->handleRect = hrt;
    // Sets the starting half without telling change listeners, since the player has not chosen
    // anything yet.
    slider->SetValueWithoutNotify(0.5f);

    // The button's own label is empty because the caption and the price below are separate texts
    // on it. The three lower keys are 340 wide and 370 apart, which leaves gaps of 30.
    Button* buy = MakeButton("BuyBtn", t, "", {0.5f, 0}, {340, 140}, {-370, 50}, "FuelStationSystem.BuyFuelWithCoin", {},
                             palette::good);
    SizedLabel("BuyCaption", buy->transform(), "BUY", 28, {0.5f, 1}, {320, 40}, {0, -10}, TextAnchor::MiddleCenter, kWhite, true);
    SizedLabel("BuyBtnText", buy->transform(), "0.0", 50, {0.5f, 0}, {320, 70}, {0, 16}, TextAnchor::MiddleCenter, kWhite, true);
    DarkLabel(MakeButton("VideoBtn", t, "FREE (VIDEO)", {0.5f, 0}, {340, 140}, {0, 50}, "FuelStationSystem.BuyFuelVideo", {},
               palette::gold));
    MakeButton("FullTankBtn", t, "FULL TANK 400", {0.5f, 0}, {340, 140}, {370, 50}, "FuelStationSystem.BuyFuel", {},
               palette::accent);
    // Leaving without buying, so a player short of coins is not stuck at the pumps.
    MakeButton("CloseBtn", t, "X", {1, 1}, {120, 120}, {-30, -30}, "FuelStationSystem.ClosePanel", {}, palette::bad);
    // Hiding the dimmer hides the card with it; hiding the card alone would leave the screen
    // darkened.
    root->SetActive(false);
}

// Built the same way as the station panel, but without any key, so nothing on it lets the player
// close it. The 7 is just the starting text; no code here counts it down.
void BuildFuelEndPanel(Transform* hud) {
    GameObject* root = nullptr;
    GameObject* card = Modal("FuelEndPanel", hud, {900, 560}, "OUT OF FUEL", &root, palette::bad);
    Transform* t = &card->transform();
    SizedLabel("Message", t, "THE TANK IS EMPTY", 44, {0.5f, 1}, {800, 70}, {0, -150}, TextAnchor::MiddleCenter, kWhite);
    // This is a full disc, not a gauge band; the number is its child and stays centred on it.
    GameObject* ring = UIRect("CountDownRing", t, {0.5f, 0}, {220, 220}, {0, 50});
    auto* ri = ring->AddComponent<Image>(palette::bad);
    ri->sprite = CircleSprite();
    ri->raycastTarget = false;
    SizedLabel("LevelFailCountDown", &ring->transform(), "7", 110, {0.5f, 0.5f}, {200, 160}, {0, 0},
               TextAnchor::MiddleCenter, kWhite, true);
    root->SetActive(false);
}

}  // namespace busway::content::hud
