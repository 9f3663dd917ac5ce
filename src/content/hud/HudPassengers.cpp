// Passenger panels: requests and replies, the seat counter and the list of passengers on board.
#include "content/hud/HudParts.h"

#include <string>

#include "content/hud/HudDisplay.h"
#include "engine/anim/Animator.h"
#include "engine/ui/RectTransform.h"

namespace busway::content::hud {
using namespace engine;

// Requests and replies of the seated passengers, in a column right of the screen's middle:
// clear of the bus and the lane ahead in every camera, of the option wheel on the left and of
// the map and horn keys on the right.
constexpr float kTalkX = 340.0f;   // column centre, from the screen's middle
constexpr float kTalkTop = -180.0f;  // below the top row of keys
constexpr float kTalkW = 340.0f;

void BuildPassengerTalk(Transform* hud) {
    const Vector2 top{0.5f, 1};
    GameObject* bg = Panel("bg", hud, top, {kTalkW, 330}, {kTalkX, kTalkTop}, Color{0.96f, 0.96f, 0.98f, 0.94f});
    bg->GetComponent<Image>()->raycastTarget = false;
    bg->SetActive(false);

    Text* demand = SizedLabel("PassengerDemand", hud, "", 32, top, {kTalkW - 30, 175}, {kTalkX, kTalkTop - 10},
                              TextAnchor::MiddleCenter, palette::textDark, true);
    demand->gameObject()->SetActive(false);
    Button* yes = MakeButton("PositiveResponseBtn", hud, "", top, {150, 115}, {kTalkX - 82, kTalkTop - 200},
                             "PassengerRandom.PosResponse", {}, palette::good);
    Label("PositiveResponse", yes->transform(), "YES", 30, TextAnchor::MiddleCenter, kWhite, true);
    Button* no = MakeButton("NegativeResponseBtn", hud, "", top, {150, 115}, {kTalkX + 82, kTalkTop - 200},
                            "PassengerRandom.NegResponse", {}, palette::bad);
    Label("NegativeResponse", no->transform(), "NO", 30, TextAnchor::MiddleCenter, kWhite, true);
    yes->gameObject()->SetActive(false);
    no->gameObject()->SetActive(false);

    // The reply: the passenger's words beside a happy or sad face.
    GameObject* reply = Panel("PassengerCommentObject", hud, top, {kTalkW, 210}, {kTalkX, kTalkTop},
                              Color{0.96f, 0.96f, 0.98f, 0.94f});
    reply->GetComponent<Image>()->raycastTarget = false;
    Image* mood = MakeImage("passengerMood", &reply->transform(), {0, 0.5f}, {96, 96}, {14, 0}, kWhite);
    mood->raycastTarget = false;
    Text* comment = SizedLabel("PassengerComment", &reply->transform(), "", 30, {1, 0.5f}, {214, 190}, {-12, 0},
                               TextAnchor::MiddleLeft, palette::textDark, true);
    (void)comment;
    // The two faces, kept as hidden pictures the reply takes its sprite from.
    GameObject* faces = UIObject("MoodPictures", &reply->transform());
    RT(faces)->Stretch();
    Image* happy = MakeImage("Happy", &faces->transform(), {0, 0.5f}, {96, 96}, {14, 0}, kWhite);
    happy->sprite = HudFaceSprite(true);
    Image* sad = MakeImage("Sad", &faces->transform(), {0, 0.5f}, {96, 96}, {14, 0}, kWhite);
    sad->sprite = HudFaceSprite(false);
    happy->gameObject()->SetActive(false);
    sad->gameObject()->SetActive(false);
    mood->sprite = happy->sprite;
    reply->SetActive(false);
}

void BuildPassengerInfo(Transform* hud) {
    GameObject* info = Panel("PassengerInfo", hud, {0, 0.5f}, {420, 420}, {-460, 60}, palette::panel);
    info->GetComponent<Image>()->raycastTarget = false;
    SizedLabel("Title", &info->transform(), "ON BOARD", 44, {0.5f, 1}, {380, 70}, {0, -16}, TextAnchor::MiddleCenter,
               palette::gold, true);
    // Seat map: two columns of seats.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float x = -135.0f + 75.0f * float(c) + (c >= 2 ? 40.0f : 0.0f);
            MakeImage("Seat", &info->transform(), {0.5f, 0.5f}, {56, 56}, {x, 60.0f - 70.0f * float(r)},
                      Color{1, 1, 1, 0.25f})->raycastTarget = false;
        }
    RectTransform* irt = RT(info);
    auto* anim = info->AddComponent<Animator>();
    anim->controller = SlidePanelController([irt](Vector3 p) { irt->anchoredPosition = Vector2(p); }, Vector3(-460, 60, 0),
                                            Vector3(190, 60, 0), 0.35f);
}

void BuildPassengerListPanel(Transform* hud) {
    GameObject* root = nullptr;
    GameObject* card = Modal("PassengerListPanel", hud, {1000, 760}, "PASSENGERS ON BOARD", &root);
    Transform* t = &card->transform();
    for (int i = 0; i < 4; ++i) {
        GameObject* row = Panel("Passenger" + std::to_string(i), t, {0.5f, 1}, {820, 84}, {0, -150.0f - 96.0f * float(i)},
                                Color{1, 1, 1, 0.08f});
        row->GetComponent<Image>()->raycastTarget = false;
        Disc("Face", &row->transform(), {0, 0.5f}, 64, {16, 0}, palette::busBody);
        SizedLabel("Name", &row->transform(), "PASSENGER " + std::to_string(i + 1), 36, {0, 0.5f}, {500, 70}, {100, 0},
                   TextAnchor::MiddleLeft, kWhite, true);
        SizedLabel("Ticket", &row->transform(), "TICKET OK", 32, {1, 0.5f}, {240, 70}, {-20, 0}, TextAnchor::MiddleRight,
                   palette::good, true);
    }
    // A bar that runs out while the list accepts itself.
    GameObject* bar = UIRect("AcceptBar", t, {0.5f, 0}, {560, 16}, {0, 186});
    auto* bi = bar->AddComponent<Image>(palette::gold);
    bi->type = Image::Type::Filled;
    bi->fillMethod = Image::FillMethod::Horizontal;
    bi->raycastTarget = false;
    MakeButton("AcceptBtn", t, "ACCEPT", {0.5f, 0}, {560, 130}, {0, 40}, "GameHandler.ClosePassengerList", {}, palette::good);
    auto clip = std::make_shared<AnimationClip>("Accept", 1.0f);
    clip->AddFloat([bi](float v) { bi->fillAmount = v; }, {{0.0f, 1.0f}, {1.0f, 0.0f}});
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddState("Accept", clip);
    auto* anim = root->AddComponent<Animator>();
    anim->controller = ctrl;
    anim->SetEnabled(false);  // switched on by the auto-accept
    root->SetActive(false);
}

}  // namespace busway::content::hud
