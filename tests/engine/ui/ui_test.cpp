#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIAnimation.h"
#include "engine/ui/UIQueries.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

// A 1280x720 window: one reference unit is 2/3 of a pixel.
class UI : public SceneFixture {
protected:
    Canvas* canvas = nullptr;
    void SetUp() override {
        SceneFixture::SetUp();
        Input::Reset();
        Input::SetScreenSize(1280, 720);
        canvas = Make("Canvas")->AddComponent<Canvas>();
    }
    void TearDown() override {
        Input::Reset();
        SceneFixture::TearDown();
    }
    // An element with an image, anchored at a point of its parent (reference units).
    GameObject* Element(const std::string& name, Vector2 anchor, Vector2 size, Vector2 pos = {0, 0}, Transform* parent = nullptr) {
        GameObject* go = Make(name, parent ? parent : canvas->transform());
        go->AddComponent<RectTransform>()->Anchor(anchor, size, pos);
        go->AddComponent<Image>();
        return go;
    }
    Button* MakeButton(const std::string& name, Vector2 anchor, int* clicks, const std::string& op = "Test.Click",
                       Transform* parent = nullptr) {
        auto* b = Element(name, anchor, {300, 200}, {0, 0}, parent)->AddComponent<Button>();
        b->onClick.AddListener(Operation{op, [clicks] { ++*clicks; }});
        return b;
    }
    // One frame, then the next frame's input starts, as the platform loop does.
    void Step() {
        Frame();
        Input::BeginFrame();
    }
    static Vector2 Centre(Component* c) { return c->GetComponent<RectTransform>()->ScreenCenter(); }
};

TEST_F(UI, LayoutFollowsAnchorsPivotAndWindowScale) {
    GameObject* panel = Make("Panel", canvas->transform());
    panel->AddComponent<RectTransform>()->Stretch({100, 50, 100, 50});  // 1720x980 reference units
    GameObject* child = Element("Child", {1, 0}, {200, 100}, {-10, 20}, &panel->transform());
    Step();
    Rect r = child->GetComponent<RectTransform>()->ScreenRect();
    // Pivot at the lower-right corner of the panel, 10 left and 20 up; y measured from the top.
    float s = 720.0f / 1080.0f;
    EXPECT_NEAR(r.x, (1920 - 100 - 10 - 200) * s, 0.01f);
    EXPECT_NEAR(r.y, 720 - (50 + 20 + 100) * s, 0.01f);
    EXPECT_NEAR(r.width, 200 * s, 0.01f);
    EXPECT_NEAR(r.height, 100 * s, 0.01f);
    // The canvas keeps the height and widens with the window.
    Input::SetScreenSize(1440, 720);
    EXPECT_NEAR(canvas->size().x, 2160, 0.01f);
    EXPECT_NEAR(child->GetComponent<RectTransform>()->ScreenRect().x, (2160 - 100 - 10 - 200) * s, 0.01f);
}

TEST_F(UI, TwoFingersHoldTwoButtonsAtOnce) {
    int left = 0, right = 0;
    Button* a = MakeButton("Left", {0.25f, 0.5f}, &left);
    Button* b = MakeButton("Right", {0.75f, 0.5f}, &right);
    Step();
    Input::SimulateTouch(0, Centre(a), TouchPhase::Began);
    Input::SimulateTouch(1, Centre(b), TouchPhase::Began);
    Step();
    EXPECT_TRUE(a->isPressed());
    EXPECT_TRUE(b->isPressed());
    Input::SimulateTouch(0, Centre(a), TouchPhase::Ended);
    Step();
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 0);
    EXPECT_FALSE(a->isPressed());
    EXPECT_TRUE(b->isPressed());
    // Sliding off before lifting cancels the click.
    Input::SimulateTouch(1, {5, 5}, TouchPhase::Moved);
    Step();
    Input::SimulateTouch(1, {5, 5}, TouchPhase::Ended);
    Step();
    EXPECT_EQ(right, 0);
    EXPECT_FALSE(b->isPressed());
}

TEST_F(UI, EachPointerAreaFollowsOnlyItsOwnFinger) {
    auto* gasGo = Element("Gas", {0.9f, 0.2f}, {200, 300});
    auto* wheelGo = Element("Wheel", {0.15f, 0.3f}, {400, 400});
    auto* gas = gasGo->AddComponent<PointerArea>();
    auto* wheel = wheelGo->AddComponent<PointerArea>();
    int gasDown = 0, gasUp = 0;
    std::vector<Vector2> drags;
    gas->onPointerDown = [&](Vector2) { ++gasDown; };
    gas->onPointerUp = [&] { ++gasUp; };
    wheel->onDrag = [&](Vector2 p) { drags.push_back(p); };
    Step();
    Vector2 w = Centre(wheel);
    Input::SimulateTouch(3, Centre(gas), TouchPhase::Began);
    Input::SimulateTouch(7, w, TouchPhase::Began);
    Step();
    Input::SimulateTouch(7, w + Vector2(40, 0), TouchPhase::Moved);
    Input::SimulateTouch(3, Centre(gas) + Vector2(0, 10), TouchPhase::Moved);
    Step();
    EXPECT_TRUE(gas->pressed());
    EXPECT_EQ(gas->pointerId(), 3);
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_FLOAT_EQ(drags[0].x, w.x + 40);
    // A second finger landing on a held pedal does not steal it.
    Input::SimulateTouch(4, Centre(gas), TouchPhase::Began);
    Step();
    EXPECT_EQ(gas->pointerId(), 3);
    Input::SimulateTouch(3, Centre(gas), TouchPhase::Ended);
    Step();
    EXPECT_EQ(gasDown, 1);
    EXPECT_EQ(gasUp, 1);
    EXPECT_TRUE(wheel->pressed());
}

TEST_F(UI, DisabledButtonIgnoresPressesAndHiddenObjectsTakeNoHits) {
    int clicks = 0;
    Button* b = MakeButton("Go", {0.5f, 0.5f}, &clicks);
    // A hidden panel over the button neither draws nor blocks.
    GameObject* cover = Element("Cover", {0.5f, 0.5f}, {800, 800});
    cover->SetActive(false);
    b->interactable = false;
    Step();
    Input::SimulateMouse(Centre(b), 0, true);
    Step();
    EXPECT_FALSE(b->isPressed());
    Input::SimulateMouse(Centre(b), 0, false);
    Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(PressButton("Go"), "button Canvas/Go is not interactable");
    EXPECT_EQ(clicks, 0);

    b->interactable = true;
    Input::SimulateMouse(Centre(b), 0, true);
    Step();
    Input::SimulateMouse(Centre(b), 0, false);
    Step();
    EXPECT_EQ(clicks, 1);
    cover->SetActive(true);
    EXPECT_EQ(PressButton("Go"), "button Canvas/Go is covered by Canvas/Cover");
    EXPECT_EQ(clicks, 1);
}

TEST_F(UI, ScreenRectOfIsWhereAFingerReachesTheButton) {
    int clicks = 0;
    Button* b = MakeButton("Go", {0.25f, 0.75f}, &clicks, "Game.Go");
    Step();
    auto r = ScreenRectOf("@Game.Go");
    ASSERT_TRUE(r);
    // 300 x 200 reference units at 1280 / 1920, pivot on the anchor in the upper left quarter:
    // y grows downwards.
    EXPECT_NEAR(r->width, 200, 0.5f);
    EXPECT_NEAR(r->height, 133.3f, 0.5f);
    EXPECT_NEAR(r->center().x, 370, 0.5f);
    EXPECT_NEAR(r->center().y, 213.3f, 0.5f);
    Input::SimulateTouch(0, r->center(), TouchPhase::Began);
    Step();
    Input::SimulateTouch(0, r->center(), TouchPhase::Ended);
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(ScreenRectOf("Go"));

    // Covered, hidden or unknown: no place to touch.
    GameObject* cover = Element("Cover", {0.25f, 0.75f}, {100, 100});
    Step();
    EXPECT_FALSE(ScreenRectOf("@Game.Go"));
    cover->SetActive(false);
    b->gameObject()->SetActive(false);
    Step();
    EXPECT_FALSE(ScreenRectOf("@Game.Go"));
    EXPECT_FALSE(ScreenRectOf("Nothing"));
}

TEST_F(UI, PressButtonTakesTheFirstShownButtonInHierarchyOrder) {
    int hidden = 0, second = 0, third = 0, other = 0;
    GameObject* panelA = Make("PanelA", canvas->transform());
    GameObject* panelB = Make("PanelB", canvas->transform());
    MakeButton("Hidden", {0.2f, 0.5f}, &hidden, "Game.SwitchCam(1)", &panelA->transform())->gameObject()->SetActive(false);
    MakeButton("Other", {0.4f, 0.5f}, &other, "Game.SwitchCam(2)", &panelA->transform());
    MakeButton("Second", {0.6f, 0.5f}, &second, "Game.SwitchCam(1)", &panelB->transform());
    MakeButton("Third", {0.8f, 0.5f}, &third, "Game.SwitchCam(1)", &panelA->transform());
    Step();
    // Third comes before Second in hierarchy order: PanelA precedes PanelB.
    EXPECT_EQ(PressButton("@Game.SwitchCam(1)"), "");
    EXPECT_EQ(third, 1);
    EXPECT_EQ(second + hidden + other, 0);

    panelA->SetActive(false);
    EXPECT_EQ(PressButton("@Game.SwitchCam(1)"), "");
    EXPECT_EQ(second, 1);
    EXPECT_EQ(PressButton("@Game.SwitchCam(2)"), "no shown button bound to Game.SwitchCam(2)");
    EXPECT_EQ(PressButton("@Nobody.Home"), "no button bound to Nobody.Home");
    EXPECT_EQ(PressButton("Canvas/PanelB/Second"), "");
    EXPECT_EQ(second, 2);
    EXPECT_EQ(hidden, 0);
}

TEST_F(UI, PressByOperationFollowsButtonsAsTheyComeRebindAndGo) {
    int first = 0, late = 0, toggled = 0;
    Button* a = MakeButton("First", {0.3f, 0.5f}, &first, "Game.Go");
    Step();
    EXPECT_EQ(PressButton("@Game.Go"), "");
    EXPECT_EQ(first, 1);

    // A button made later but moved before the first in the hierarchy takes the tap.
    Button* b = MakeButton("Late", {0.7f, 0.5f}, &late, "Game.Go");
    b->transform()->SetAsFirstSibling();
    Step();
    EXPECT_EQ(PressButton("@Game.Go"), "");
    EXPECT_EQ(late, 1);

    // Rebound at run time: the old operation is gone, the new one reaches it.
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(Operation{"Game.Stop", [&] { late += 10; }});
    EXPECT_EQ(PressButton("@Game.Stop"), "");
    EXPECT_EQ(late, 11);
    EXPECT_EQ(PressButton("@Game.Go"), "");
    EXPECT_EQ(first, 2);

    // A disabled button still shows: it is reported, not skipped.
    a->SetEnabled(false);
    EXPECT_EQ(PressButton("@Game.Go"), "button Canvas/First is not interactable");
    a->SetEnabled(true);

    // Destroyed: gone from the look-up at once, and after the frame frees it.
    Destroy(b->gameObject());
    Step();
    EXPECT_EQ(PressButton("@Game.Stop"), "no button bound to Game.Stop");
    Destroy(a->gameObject());
    EXPECT_EQ(PressButton("@Game.Go"), "");  // still there until the end of the frame
    Step();
    EXPECT_EQ(PressButton("@Game.Go"), "no button bound to Game.Go");

    // A toggle made in a hidden panel joins once the panel shows.
    GameObject* panel = Make("Panel", canvas->transform());
    panel->SetActive(false);
    GameObject* go = Element("Fog", {0.5f, 0.5f}, {80, 80}, {0, 0}, &panel->transform());
    go->AddComponent<Toggle>()->onValueChanged.AddListener("Settings.Fog", [&](bool) { ++toggled; });
    Step();
    EXPECT_EQ(PressButton("@Settings.Fog"), "no shown button bound to Settings.Fog");
    panel->SetActive(true);
    EXPECT_EQ(PressButton("@Settings.Fog"), "");
    EXPECT_EQ(toggled, 1);
}

TEST_F(UI, TextOfReadsTheObjectOrItsFirstChildWithText) {
    GameObject* b = Element("Reward", {0.5f, 0.5f}, {100, 100});
    EXPECT_FALSE(TextOf(b).has_value());
    GameObject* label = Make("Label", &b->transform());
    label->AddComponent<Text>("500");
    label->SetActive(false);
    EXPECT_EQ(TextOf(b), "500");
}

TEST_F(UI, SliderFollowsTheDrag) {
    GameObject* go = Element("Volume", {0.5f, 0.5f}, {1000, 60});
    GameObject* fill = Make("Fill", &go->transform());
    fill->AddComponent<RectTransform>()->Stretch();
    auto* s = go->AddComponent<Slider>();
    s->fillRect = fill->GetComponent<RectTransform>();
    std::vector<float> seen;
    s->onValueChanged.AddListener("Settings.Volume", [&](float v) { seen.push_back(v); });
    Step();
    Rect r = go->GetComponent<RectTransform>()->ScreenRect();
    float y = r.y + r.height / 2;
    Input::SimulateTouch(0, {r.x + r.width * 0.25f, y}, TouchPhase::Began);
    Step();
    EXPECT_NEAR(s->value(), 0.25f, 1e-3f);
    Input::SimulateTouch(0, {r.x + r.width * 0.75f, y + 50}, TouchPhase::Moved);
    Step();
    EXPECT_NEAR(s->value(), 0.75f, 1e-3f);
    EXPECT_NEAR(s->fillRect->anchorMax.x, 0.75f, 1e-3f);
    // Past the end it holds at the maximum.
    Input::SimulateTouch(0, {r.x + r.width + 300, y}, TouchPhase::Moved);
    Step();
    EXPECT_FLOAT_EQ(s->value(), 1.0f);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FLOAT_EQ(seen.back(), 1.0f);
}

TEST_F(UI, ToggleFlipsOnTapAndShowsItsMark) {
    GameObject* go = Element("Sound", {0.5f, 0.5f}, {80, 80});
    GameObject* mark = Element("Check", {0.5f, 0.5f}, {60, 60}, {0, 0}, &go->transform());
    mark->GetComponent<Image>()->raycastTarget = false;
    auto* t = go->AddComponent<Toggle>();
    t->graphic = mark->GetComponent<Image>();
    std::vector<bool> seen;
    t->onValueChanged.AddListener("Settings.Sound", [&](bool on) { seen.push_back(on); });
    Step();
    EXPECT_EQ(PressButton("@Settings.Sound"), "");
    EXPECT_FALSE(t->isOn());
    EXPECT_FALSE(t->graphic->enabled());
    EXPECT_EQ(PressButton("Sound"), "");
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(UI, PressAnimationReplaysEachTimeItIsSwitchedOn) {
    GameObject* go = Element("Popup", {0.5f, 0.5f}, {100, 100});
    auto* anim = go->AddComponent<UIAnimation>();
    Step();
    EXPECT_TRUE(anim->isPlaying());
    Advance(anim->duration * 0.5f);
    EXPECT_GT(go->transform().localScale.x, 1.05f);
    Advance(anim->duration);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(go->transform().localScale.x, 1.0f);

    go->SetActive(false);
    go->SetActive(true);
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_EQ(anim->timesPlayed(), 2);
    // Paused game, same animation: it runs on unscaled time.
    Time::timeScale = 0;
    Advance(anim->duration * 0.5f);
    EXPECT_GT(go->transform().localScale.x, 1.05f);
    Time::timeScale = 1;
    // Switched off mid-punch it comes back at rest size.
    go->SetActive(false);
    EXPECT_FLOAT_EQ(go->transform().localScale.x, 1.0f);
}

// Radial fills: a point is covered when its angle from the origin, walked in the fill's
// direction, is within fillAmount of a turn. Checked on the drawn triangles too.
struct RadialCase {
    int origin;
    bool clockwise;
    float amount;
    Vector2 point;  // normalised in the image
    bool filled;
};

bool Covered(const UIMesh& m, Vector2 p) {
    for (size_t i = 0; i + 2 < m.vertices.size(); i += 3) {
        Vector2 a = m.vertices[i].position, b = m.vertices[i + 1].position, c = m.vertices[i + 2].position;
        auto side = [](Vector2 p0, Vector2 p1, Vector2 q) { return (p1.x - p0.x) * (q.y - p0.y) - (p1.y - p0.y) * (q.x - p0.x); };
        float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
        bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

TEST(RadialFill, CoversTheAnglesItShould) {
    const RadialCase cases[] = {
        {Image::Origin360Bottom, true, 0.5f, {0.1f, 0.5f}, true},    // bottom, clockwise: the left half first
        {Image::Origin360Bottom, true, 0.5f, {0.9f, 0.5f}, false},
        {Image::Origin360Bottom, false, 0.5f, {0.9f, 0.5f}, true},   // counter-clockwise: the right half
        {Image::Origin360Top, true, 0.25f, {0.9f, 0.9f}, true},      // top, clockwise: the upper-right quarter
        {Image::Origin360Top, true, 0.25f, {0.1f, 0.9f}, false},
        {Image::Origin360Right, true, 0.25f, {0.9f, 0.1f}, true},
        {Image::Origin360Left, false, 0.1f, {0.05f, 0.45f}, true},   // a thin wedge below the left origin
        {Image::Origin360Left, false, 0.1f, {0.05f, 0.6f}, false},
        {Image::Origin360Bottom, true, 0.0f, {0.5f, 0.1f}, false},
        {Image::Origin360Bottom, true, 1.0f, {0.95f, 0.05f}, true},
        {Image::Origin360Bottom, true, 0.9f, {0.55f, 0.05f}, false},  // the last tenth, just right of the origin
    };
    Image img;
    img.type = Image::Type::Filled;
    img.fillMethod = Image::FillMethod::Radial360;
    Rect r(-100, -50, 200, 100);  // not square: angles are measured on the normalised rect
    for (const auto& c : cases) {
        img.fillOrigin = c.origin;
        img.fillClockwise = c.clockwise;
        img.fillAmount = c.amount;
        UIMesh m;
        img.Populate(m, r, 1.0f);
        Vector2 local(r.x + c.point.x * r.width, r.y + c.point.y * r.height);
        SCOPED_TRACE(testing::Message() << "origin " << c.origin << " cw " << c.clockwise << " amount " << c.amount);
        EXPECT_EQ(img.IsFilledAt(c.point), c.filled);
        EXPECT_EQ(Covered(m, local), c.filled);
    }
}

}  // namespace

namespace {
// Each size is baked on first use into an atlas cut to the rows its glyphs fill; an atlas the
// renderer freed comes back the same for code that paints with the glyphs (road signs).
TEST(Fonts, AtlasesHoldEveryGlyphAndComeBackTheSameOnceFreed) {
    for (auto style : {Font::Style::Normal, Font::Style::Bold}) {
        Font* font = Font::Get(style);
        ASSERT_TRUE(font->loaded()) << font->error();
        for (float px : {14.0f, 32.0f, 60.0f, 200.0f}) {
            const Font::Face* face = font->FaceFor(px);
            ASSERT_NE(face, nullptr);
            const Texture2D& atlas = font->Pixels(*face);
            ASSERT_EQ(atlas.pixels.size(), size_t(atlas.width) * size_t(atlas.height));
            for (unsigned cp : {unsigned('A'), unsigned('g'), 0xe9u, 0xffu}) {
                const Font::Glyph& g = face->glyph(cp);
                EXPECT_GT(g.advance, 0.0f);
                EXPECT_TRUE(g.s0 >= 0 && g.s1 <= 1 && g.t0 >= 0 && g.t1 <= 1 && g.s0 < g.s1 && g.t0 < g.t1) << px << " " << cp;
            }
            const std::vector<std::uint8_t> baked = atlas.pixels;
            face->atlas->ReleasePixels();
            EXPECT_TRUE(face->atlas->pixels.empty());
            EXPECT_EQ(face->atlas->GetPixel(0, 0).a, 0.0f);
            EXPECT_EQ(font->Pixels(*face).pixels, baked) << px;
            EXPECT_FALSE(face->atlas->released());
        }
    }
}
}  // namespace
