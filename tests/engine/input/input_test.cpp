/*
 * Checks the input state that a game polls once per frame: touches, mouse, keys, tilt and named
 * axes. Input arrives through the Simulate calls or as hand-built SDL events, and is then read
 * back through the getters. BeginFrame is the border at which one-frame states expire, so most
 * checks feed input after it and read the result before the next one. The state is static and
 * shared, so the fixture resets it before and after each test.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"

using engine::Input;
using engine::Key;
using engine::TouchPhase;
using engine::Vector2;

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        // SDL gives finger positions as fractions of the window, so the size must be known to turn
        // them into pixels.
        Input::SetScreenSize(1280, 720);
    }
    void TearDown() override { Input::Reset(); }
    void NextFrame() { Input::BeginFrame(); }
};

// x and y run from 0 to 1 here, while MouseButton takes pixels, as SDL reports them.
SDL_Event FingerEvent(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The which field names the device; it is how a real mouse is told from the mouse events SDL makes
// out of touches.
SDL_Event MouseButton(Uint32 type, Uint32 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

}  // namespace

TEST_F(InputTest, FingerGoesThroughItsPhasesFrameByFrame) {
    NextFrame();
    Input::SimulateTouch(3, {100, 200}, TouchPhase::Began);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);

    NextFrame();
    // With no new event a finger that had just begun becomes stationary.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    NextFrame();
    Input::SimulateTouch(3, {110, 190}, TouchPhase::Moved);
    // Two moves in one frame: the position is the last one and the delta covers both, from (100,
    // 200) to (130, 180).
    Input::SimulateTouch(3, {130, 180}, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(130, 180));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, -20));  // summed over the frame

    NextFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));

    Input::SimulateTouch(3, {130, 180}, TouchPhase::Ended);
    // An ended finger stays listed for the rest of the frame, so that a reader can see it lift,
    // and is dropped at the next BeginFrame.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    NextFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TapWithinOneFrameShowsBeganThenEnded) {
    NextFrame();
    Input::SimulateTouch(0, {50, 50}, TouchPhase::Began);
    // Arrives in the same frame as the start. The end is held back until the next frame, because a
    // reader that polls once per frame would otherwise miss the start of a quick tap.
    Input::SimulateTouch(0, {52, 50}, TouchPhase::Ended);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    NextFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    NextFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TwoFingersAreTrackedSeparately) {
    NextFrame();
    Input::SimulateTouch(0, {100, 600}, TouchPhase::Began);
    Input::SimulateTouch(1, {1200, 600}, TouchPhase::Began);
    NextFrame();
    Input::SimulateTouch(1, {1180, 620}, TouchPhase::Moved);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);

    Input::SimulateTouch(0, {100, 600}, TouchPhase::Canceled);
    NextFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    // The remaining finger moves down to index 0 but keeps its id 1, so code that follows a finger
    // across frames must use fingerId and not the index.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(1180, 620));
}

TEST_F(InputTest, SdlFingersArePixelsAndTheirMouseEchoIsIgnored) {
    NextFrame();
    // SDL's finger ids are large and arbitrary; the game sees small ones.
    SDL_Event down = FingerEvent(SDL_FINGERDOWN, 987654321, 0.25f, 0.5f);
    Input::HandleEvent(&down);
    SDL_Event echo = MouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 320, 360);
    Input::HandleEvent(&echo);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(320, 360));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(0));

    SDL_Event second = FingerEvent(SDL_FINGERDOWN, 55, 0.75f, 0.5f);
    Input::HandleEvent(&second);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);

    NextFrame();
    // The release carries SDL's own id, which must lead back to the finger the game knows as 0.
    SDL_Event up = FingerEvent(SDL_FINGERUP, 987654321, 0.25f, 0.5f);
    Input::HandleEvent(&up);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

    // A real mouse still counts.
    SDL_Event click = MouseButton(SDL_MOUSEBUTTONDOWN, 0, 10, 20);
    Input::HandleEvent(&click);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(10, 20));
}

TEST_F(InputTest, DownAndUpLastOneFrame) {
    NextFrame();
    Input::SimulateKey(Key::Space, true);
    Input::SimulateMouse({5, 5}, 0, true);
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // The new frame clears only the "down" state; the key and button still count as held until
    // their release.
    NextFrame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Input::SimulateKey(Key::Space, false);
    Input::SimulateMouse({5, 5}, 0, false);
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    NextFrame();
    EXPECT_FALSE(Input::GetKeyUp(Key::Space));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));

    // Key repeat from the OS is not a new press.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    Input::HandleEvent(&e);
    NextFrame();
    // The same event again, now marked as a repeat. The key must read as held, but not as pressed
    // in this frame.
    e.key.repeat = 1;
    Input::HandleEvent(&e);
    EXPECT_TRUE(Input::GetKey(Key::AcBack));
    EXPECT_FALSE(Input::GetKeyDown(Key::AcBack));
}

TEST_F(InputTest, KeysTiltSmoothlyAndSettleBack) {
    NextFrame();
    EXPECT_FLOAT_EQ(Input::acceleration().x, 0.0f);
    Input::SimulateKey(Key::Q, true);
    float last = 0;
    // Holding the key moves the tilt a little further towards -1 in each frame, without getting
    // there within these five.
    for (int i = 0; i < 5; ++i) {
        NextFrame();
        float x = Input::acceleration().x;
        EXPECT_LT(x, last);
        EXPECT_GT(x, -1.0f);
        last = x;
    }
    for (int i = 0; i < 60; ++i) NextFrame();
    // An exact match, so the smoothing has to land on its target and not just creep closer to it.
    EXPECT_FLOAT_EQ(Input::acceleration().x, -1.0f);
    Input::SimulateKey(Key::Q, false);
    for (int i = 0; i < 60; ++i) NextFrame();
    EXPECT_FLOAT_EQ(Input::acceleration().x, 0.0f);

    // A simulated tilt is reported at once, without the smoothing used for keys.
    Input::SimulateTilt({0.4f, 0, -0.9f});
    EXPECT_FLOAT_EQ(Input::acceleration().x, 0.4f);
}

TEST_F(InputTest, AxesCombineKeysAndController) {
    struct Case {
        const char* axis;
        // Key::Count stands for no key, so such a case tests the controller alone.
        Key key;
        Vector2 stick;
        float lt, rt, expected;
    };
    // SDL's stick y grows downwards, so -1 has to read as +1 on the vertical axis. The last case
    // pushes everything at once, and an unknown axis name must still give 0.
    const Case cases[] = {
        {"Horizontal", Key::Right, {0, 0}, 0, 0, 1.0f},
        {"Horizontal", Key::A, {0, 0}, 0, 0, -1.0f},
        {"Horizontal", Key::Count, {0.1f, 0}, 0, 0, 0.0f},  // inside the dead zone
        {"Horizontal", Key::Count, {-1, 0}, 0, 0, -1.0f},
        {"Vertical", Key::Count, {0, -1}, 0, 0, 1.0f},     // stick up is forward
        {"Vertical", Key::S, {0, 0}, 0, 0, -1.0f},
        {"Gas", Key::Count, {0, 0}, 0, 1, 1.0f},
        {"Brake", Key::Count, {0, 0}, 1, 0, 1.0f},
        {"Gas", Key::Up, {0, 0}, 0, 0, 1.0f},
        {"Nothing", Key::Up, {1, 1}, 1, 1, 0.0f},
    };
    for (const Case& c : cases) {
        // Clears the key and stick of the previous case, which would otherwise still be held and
        // add to this one.
        Input::Reset();
        if (c.key != Key::Count) Input::SimulateKey(c.key, true);
        Input::SimulateController(c.stick, c.lt, c.rt);
        EXPECT_FLOAT_EQ(Input::GetAxis(c.axis), c.expected) << c.axis << " key " << int(c.key);
    }
}
