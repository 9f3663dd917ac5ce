#pragma once
#include <string>

#include "engine/ui/Selectable.h"

namespace engine {

class Text;

// A one-line text box. A tap focuses it: a caret shows, the phone's keyboard comes up and
// typed text is appended; Backspace removes the last character; Return or a tap anywhere else
// ends the editing.
class InputField : public Selectable {
public:
    Text* textComponent = nullptr;  // shows the value (and the caret while focused)
    Graphic* placeholder = nullptr;  // shown while the value is empty
    int characterLimit = 16;         // in characters, not bytes; 0 is no limit
    UIEvent<std::string> onValueChanged;
    UIEvent<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(std::string s);  // notifies when it changes
    void SetTextWithoutNotify(std::string s);

    bool isFocused() const { return focused_; }
    bool caretVisible() const;
    void ActivateInputField();
    void DeactivateInputField();  // ends the editing: onEndEdit

    void OnPointerClick(const PointerEventData&) override;
    void OnDeselect() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

    // Number of UTF-8 characters in s.
    static int CharacterCount(const std::string& s);

private:
    void Refresh();
    void StopEditing();
    std::string Limited(std::string s) const;
    std::string text_;
    bool focused_ = false;
    double focusTime_ = 0;
};

}  // namespace engine
