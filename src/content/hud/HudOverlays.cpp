// Overlays over the road: the mini-map, the signal mirror, the instruction line and the start hint.
#include "content/hud/HudParts.h"

#include <cctype>
#include <string>

#include "engine/render/Texture.h"
#include "game/modes/CareerMap.h"

namespace busway::content::hud {
using namespace engine;

// Builds the mini-map for the top right corner: a frame, the map picture inside it, a mark for the
// bus and a strip whose content depends on the mode. With courtesy set the strip holds the clock
// and the passenger count; otherwise it holds a stack of route tags.
void BuildMiniMap(Transform* hud, bool courtesy) {
    GameObject* frame = Panel("MiniMapFrame", hud, {1, 1}, {330, 330}, {-30, -30}, Color{0.1f, 0.12f, 0.17f, 0.9f});
    frame->GetComponent<Image>()->raycastTarget = false;
    GameObject* map = UIObject("MiniMap", &frame->transform());
    // Ten units come off each side, so the 330 of the frame becomes 310 for the map and the rest
    // shows as a border.
    RT(map)->Stretch(Vector4(10.0f));
    auto* img = map->AddComponent<Image>(kWhite);
    // The map shows 310 canvas units a side, 310 pixels on a 1080-line screen: a picture the
    // size it is shown, not four times as many pixels to draw and hold.
    img->sprite = Sprite::Create(std::make_shared<RenderTexture>(320, 320));
    img->raycastTarget = false;
    Disc("PlayerMark", &frame->transform(), {0.5f, 0.5f}, 26, {0, 0}, palette::busBody);

    GameObject* strip = UIRect("MiniMapStrip", &frame->transform(), {0.5f, 0}, {310, 70}, {0, 10});
    if (courtesy) {
        auto* si = strip->AddComponent<Image>(palette::panel);
        si->sprite = RoundedSprite();
        si->type = Image::Type::Sliced;
        si->raycastTarget = false;
        SizedLabel("timeText", &strip->transform(), "00:00", 44, {0, 0.5f}, {150, 70}, {14, 0}, TextAnchor::MiddleLeft,
                   kWhite, true);
        SizedLabel("passengerCount", &strip->transform(), "0/0", 44, {1, 0.5f}, {160, 70}, {-14, 0},
                   TextAnchor::MiddleRight, palette::gold, true);
    } else {
        // One tag per route, in route order: "DUBAI > ABU DHABI".
        const CareerMap& map = TheCareerMap();
        // Takes its string by value, so the map's display names stay as they are. The cast matters
        // because toupper is undefined for negative char values.
        auto upper = [](std::string s) {
            for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
            return s;
        };
        // The tags share one spot and start hidden, so showing one means hiding the one shown
        // before. The number in the name is the route index: route 4 is PathInstruction4.
        for (int i = 0; i < map.RouteCount(); ++i) {
            const CareerRoute& r = map.routes[size_t(i)];
            GameObject* tag = Panel("PathInstruction" + std::to_string(i), &strip->transform(), {0.5f, 0.5f}, {310, 70},
                                    {0, 0}, palette::panel);
            tag->GetComponent<Image>()->raycastTarget = false;
            Label("Text", &tag->transform(),
                  upper(map.stations[size_t(r.from)].displayName) + " > " + upper(map.stations[size_t(r.to)].displayName), 32,
                  TextAnchor::MiddleCenter, kWhite, true);
            tag->SetActive(false);
        }
    }
}

void BuildSignalMirror(Transform* hud) {
    GameObject* singal = Panel("Singal", hud, {0, 1}, {130, 400}, {30, -175}, Color{0.08f, 0.09f, 0.12f, 0.9f});
    singal->GetComponent<Image>()->raycastTarget = false;
    const Color off{0.25f, 0.25f, 0.28f, 1};
    // The lamps are 96 across and 104 apart, which leaves 8 between them. Red is the one that
    // starts lit.
    Disc("Red", &singal->transform(), {0.5f, 1}, 96, {0, -14}, palette::lampRed);
    Disc("Yellow", &singal->transform(), {0.5f, 1}, 96, {0, -118}, palette::lampYellow)->gameObject()->SetActive(false);
    Disc("Green", &singal->transform(), {0.5f, 1}, 96, {0, -222}, palette::lampGreen)->gameObject()->SetActive(false);
    for (const char* slot : {"RedOff", "YellowOff", "GreenOff"}) (void)slot;
    // Unlit housings behind the lamps.
    int k = 0;
    for (float y : {-14.0f, -118.0f, -222.0f}) {
        Image* h = Disc(k == 0 ? "RedOff" : k == 1 ? "YellowOff" : "GreenOff", &singal->transform(), {0.5f, 1}, 96, {0, y}, off);
        // Siblings draw in order, so the housings move to indices 0, 1 and 2 and push the lamps to
        // 3, 4 and 5. Left at the end they would cover the lit lamps.
        h->transform()->SetSiblingIndex(k);
        ++k;
    }
    SizedLabel("signalTime", &singal->transform(), "", 52, {0.5f, 0}, {120, 70}, {0, 10}, TextAnchor::MiddleCenter,
               palette::lampRed, true);
    singal->SetActive(false);
}

void BuildInstruction(Transform* hud) {
    GameObject* panel = Panel("InstructionPanel", hud, {0.5f, 1}, {700, 130}, {190, -30}, Color{0.1f, 0.14f, 0.2f, 0.9f});
    panel->GetComponent<Image>()->raycastTarget = false;
    MakeImage("Accent", &panel->transform(), {0, 0.5f}, {14, 110}, {10, 0}, palette::gold)->raycastTarget = false;
    Text* t = Label("InstructionText", &panel->transform(), "", 38, TextAnchor::MiddleCenter, kWhite, true);
    // The accent bar ends 24 units in (offset 10 plus width 14), so the left margin of 36 keeps
    // the text clear of it.
    RT(t->gameObject())->Stretch({36, 8, 16, 8});
    panel->SetActive(false);
}

// Hangs 175 units down, which clears the instruction panel: that one ends at 30 + 130 = 160.
void BuildTutorialPanel(Transform* hud) {
    // High in the middle, over the sky rather than the road, and gone once the bus moves off.
    GameObject* panel = Panel("tutorailPanel", hud, {0.5f, 1}, {860, 150}, {0, -175}, Color{0.1f, 0.14f, 0.2f, 0.92f});
    panel->GetComponent<Image>()->raycastTarget = false;
    SizedLabel("Title", &panel->transform(), "READY TO DRIVE", 44, {0.5f, 1}, {820, 56}, {0, -10}, TextAnchor::MiddleCenter,
               palette::gold, true);
    SizedLabel("Hint", &panel->transform(), "STEER ON THE LEFT, GAS AND BRAKE ON THE RIGHT. PRESS GAS TO MOVE OFF.", 30,
               {0.5f, 0}, {820, 84}, {0, 8}, TextAnchor::MiddleCenter, kWhite, true);
    panel->SetActive(false);
}

}  // namespace busway::content::hud
