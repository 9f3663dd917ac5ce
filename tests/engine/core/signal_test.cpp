// A signal calls its listeners in order while they live, and a connection ends with its
// listener.
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "support/SceneFixture.h"

using namespace engine;

class Signals : public SceneFixture {};

TEST_F(Signals, CallsLiveListenersInOrderAndEndsWithTheListener) {
    GameObject* a = Make("A");
    GameObject* b = Make("B");
    Signal<void(int)> said;
    std::vector<std::string> heard;
    said.Connect(a, [&](int v) { heard.push_back("A" + std::to_string(v)); });
    said.Connect(b, [&](int v) {
        heard.push_back("B" + std::to_string(v));
        if (v == 1) Destroy(a);  // gone at the end of the frame
    });
    said.Connect(nullptr, [&](int) { heard.push_back("nobody"); });  // no listener: never connected
    said.Emit(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"A1", "B1"}));
    Frame();
    said.Emit(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"A1", "B1", "B2"}));
    EXPECT_TRUE(said.connected());
    Destroy(b);
    Frame();
    EXPECT_FALSE(said.connected());
    said.Emit(3);
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(Signals, AnswersWithTheLastLiveListenerOrADefault) {
    Signal<bool(int)> served;
    EXPECT_FALSE(served.Emit(1));
    GameObject* map = Make("Map");
    served.Connect(map, [](int stop) { return stop == 2; });
    EXPECT_TRUE(served.Emit(2));
    EXPECT_FALSE(served.Emit(3));
}
