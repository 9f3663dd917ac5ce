/*
 * Drives a text field through simulated taps, text and keys, and checks focus, editing, the
 * character limit and the events it raises. Input is queued by the helpers and takes effect in the
 * frame that Step runs, so assertions follow a completed step. Two listeners append each reported
 * value to changes and ends, which lets the tests compare the exact order of events as well as the
 * final text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

// A field in the middle of a 1280x720 window and a bare image in a corner to tap "elsewhere".
class InputFieldTest : public SceneFixture {
protected:
    InputField* field = nullptr;
    Text* value = nullptr;
    Text* placeholder = nullptr;
    GameObject* elsewhere = nullptr;
    std::vector<std::string> changes, ends;

    void SetUp() override {
        SceneFixture::SetUp();
        Input::Reset();
        Input::SetScreenSize(1280, 720);
        Canvas* canvas = Make("Canvas")->AddComponent<Canvas>();
        GameObject* box = Make("Box", canvas->transform());
        box->AddComponent<RectTransform>()->Anchor({0.5f, 0.5f}, {600, 120}, {0, 0});
        box->AddComponent<Image>();
        GameObject* ph = Make("Placeholder", &box->transform());
        ph->AddComponent<RectTransform>()->Stretch({0, 0, 0, 0});
        placeholder = ph->AddComponent<Text>("Player");
        GameObject* t = Make("Value", &box->transform());
        t->AddComponent<RectTransform>()->Stretch({0, 0, 0, 0});
        value = t->AddComponent<Text>("");
        field = box->AddComponent<InputField>();
        field->textComponent = value;
        field->placeholder = placeholder;
        // Receives the whole text after an edit, not just the part that was added.
        field->onValueChanged.AddListener("Test.Changed", [this](std::string s) { changes.push_back(s); });
        field->onEndEdit.AddListener("Test.End", [this](std::string s) { ends.push_back(s); });
        elsewhere = Make("Elsewhere", canvas->transform());
        elsewhere->AddComponent<RectTransform>()->Anchor({0, 0}, {200, 200}, {100, 100});
        elsewhere->AddComponent<Image>();
        Step();
    }
    void TearDown() override {
        Input::Reset();
        SceneFixture::TearDown();
    }
    // The order matters: the frame consumes the input simulated so far, and only then does
    // BeginFrame open the next frame's input. The other way round, the simulated input would be
    // reset before the field saw it.
    void Step() {
        Frame();
        Input::BeginFrame();
    }
    // Press and release go into separate frames, so the UI sees both edges of the tap.
    void Tap(GameObject* go) {
        Vector2 at = go->GetComponent<RectTransform>()->ScreenCenter();
        Input::SimulateMouse(at, 0, true);
        Step();
        Input::SimulateMouse(at, 0, false);
        Step();
    }
    // The whole string arrives in one frame and so raises a single change event, however many
    // characters it has.
    void Type(const std::string& s) {
        Input::SimulateText(s);
        Step();
    }
    // The parameter needs the engine:: prefix because the method's own name hides the enum inside
    // the class. Key::Backspace still works in the tests, since a name before :: is looked up
    // without regard to functions.
    void Key(engine::Key k) {
        Input::SimulateKey(k, true);
        Step();
        Input::SimulateKey(k, false);
        Step();
    }
};

TEST_F(InputFieldTest, TapFocusesTypingAppendsAndThePlaceholderHides) {
    Type("ignored");  // not focused: typing goes nowhere
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(placeholder->enabled());
    EXPECT_FALSE(Input::textInputActive());

    Tap(field->gameObject());
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(Input::textInputActive());  // the phone's keyboard is asked for
    Type("An");
    Type("a");
    EXPECT_EQ(field->text(), "Ana");
    EXPECT_FALSE(placeholder->enabled());
    EXPECT_EQ(changes, (std::vector<std::string>{"An", "Ana"}));
    // The shown text carries the caret while it blinks on, the value never does.
    EXPECT_EQ(value->text, field->caretVisible() ? "Ana|" : "Ana");
    EXPECT_TRUE(ends.empty());
}

TEST_F(InputFieldTest, BackspaceRemovesOneWholeCharacter) {
    Tap(field->gameObject());
    Type("Zoë");  // ë is two bytes
    Key(Key::Backspace);
    EXPECT_EQ(field->text(), "Zo");
    Type("日");  // three bytes
    Key(Key::Backspace);
    Key(Key::Backspace);
    Key(Key::Backspace);
    Key(Key::Backspace);  // on an empty field: nothing, no change event
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(placeholder->enabled());
    // Six events for seven inputs: the last Backspace finds the field empty and reports nothing.
    // No entry holds a partly removed character.
    EXPECT_EQ(changes, (std::vector<std::string>{"Zoë", "Zo", "Zo日", "Zo", "Z", ""}));
}

TEST_F(InputFieldTest, CharacterLimitCountsCharactersNotBytes) {
    struct Case {
        // Counted in characters, so three é fit a limit of 3 although they take six bytes. 0 means
        // no limit.
        int limit;
        std::string typed, kept;
    } cases[] = {
        {16, "Transport Company Ltd", "Transport Compan"},
        {3, "ééééé", "ééé"},
        {0, "no limit at all, any length", "no limit at all, any length"},
        {4, "a\tb\nc", "abc"},  // control characters never enter
    };
    Tap(field->gameObject());
    for (const Case& c : cases) {
        field->characterLimit = c.limit;
        // Emptied without ending the edit, so the single tap above serves all the cases and each
        // starts with its full allowance.
        field->SetTextWithoutNotify("");
        Type(c.typed);
        // In the last case the tab and the newline use up no allowance: if they did, a limit of 4
        // would be reached before the c and leave only "ab".
        EXPECT_EQ(field->text(), c.kept) << c.typed;
    }
    field->characterLimit = 2;
    field->SetTextWithoutNotify("");
    Type("ab");
    // Taken after "ab" has been reported, so only an event caused by the extra character could
    // change the count.
    size_t before = changes.size();
    Type("c");  // full: no change, no event
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(changes.size(), before);
}

TEST_F(InputFieldTest, ReturnOrATapElsewhereEndsEditing) {
    Tap(field->gameObject());
    Type("Bus");
    Key(Key::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(Input::textInputActive());
    EXPECT_EQ(value->text, "Bus");  // no caret left behind
    EXPECT_EQ(ends, (std::vector<std::string>{"Bus"}));
    Type("x");
    EXPECT_EQ(field->text(), "Bus");

    Tap(field->gameObject());
    Tap(field->gameObject());  // a second tap on it keeps editing
    EXPECT_TRUE(field->isFocused());
    // Focusing again keeps the old text and typing continues at its end, which gives "Busy".
    Type("y");
    Tap(elsewhere);
    EXPECT_FALSE(field->isFocused());
    // One entry for each edit: the second tap on the field itself must not have reported an end.
    EXPECT_EQ(ends, (std::vector<std::string>{"Bus", "Busy"}));

    // SetTextWithoutNotify changes the value and the display without events.
    changes.clear();
    field->SetTextWithoutNotify("Lines");
    EXPECT_EQ(value->text, "Lines");
    EXPECT_TRUE(changes.empty());
}

TEST_F(InputFieldTest, ADisabledFieldIgnoresTapsAndStopsEditing) {
    field->interactable = false;
    Tap(field->gameObject());
    EXPECT_FALSE(field->isFocused());
    Type("x");
    EXPECT_EQ(field->text(), "");

    field->interactable = true;
    Tap(field->gameObject());
    ASSERT_TRUE(field->isFocused());
    field->interactable = false;  // turned off mid-edit
    // The field is switched off and typed into before the next frame, so that one frame has to
    // both drop the text and give up the focus.
    Type("x");
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(Input::textInputActive());
}

}  // namespace
