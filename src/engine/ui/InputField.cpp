/*
 * Edits one line of text while focused. Activating selects the field and starts text input; Update
 * then applies Backspace and typed characters through SetText, which filters them and notifies on
 * a change. Return, deselection or no longer being interactable ends the editing with onEndEdit,
 * while disabling or destroying ends it silently through StopEditing.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {

constexpr double kBlink = 0.5;  // seconds the caret is shown, then hidden
bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

int InputField::CharacterCount(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        if (!Continuation(c)) ++n;
    return n;
}

std::string InputField::Limited(std::string s) const {
    // Control characters (new lines, tabs) never enter a one-line field.
    std::string out;
    for (unsigned char c : s)
        if (c >= 0x20 && c != 0x7F) out += char(c);
    if (characterLimit <= 0) return out;
    int n = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        // Cuts fall only on a character's first byte, so none is split: with a limit of 2, "aéb"
        // is cut at byte 3 and keeps "aé".
        if (Continuation(static_cast<unsigned char>(out[i]))) continue;
        if (n == characterLimit) return out.substr(0, i);
        ++n;
    }
    return out;
}

void InputField::SetTextWithoutNotify(std::string s) {
    text_ = Limited(std::move(s));
    Refresh();
}

void InputField::SetText(std::string s) {
    std::string before = text_;
    SetTextWithoutNotify(std::move(s));
    if (text_ != before) onValueChanged.Invoke(text_);
}

bool InputField::caretVisible() const {
    if (!focused_) return false;
    // Counted from the moment of focus, so the caret shows at once and then alternates every half
    // second.
    return std::fmod(Time::unscaledTime - focusTime_, 2 * kBlink) < kBlink;
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    focusTime_ = Time::unscaledTime;
    UISystem::Get().Select(this);
    Input::StartTextInput();
    Refresh();
}

void InputField::StopEditing() {
    if (!focused_) return;
    // Cleared first, so that if Deselect calls back into OnDeselect, the guard there returns and
    // onEndEdit is not raised.
    focused_ = false;
    UISystem::Get().Deselect(this);
    Input::StopTextInput();
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    StopEditing();
    // Raised last, so a listener finds the field already unfocused.
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }
void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnDisable() {
    Selectable::OnDisable();
    StopEditing();
}

void InputField::OnDestroy() { StopEditing(); }

void InputField::Update() {
    if (!focused_) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    std::string s = text_;
    if (Input::GetKeyDown(Key::Backspace) && !s.empty()) {
        size_t i = s.size() - 1;
        while (i > 0 && Continuation(static_cast<unsigned char>(s[i]))) --i;
        s.erase(i);
    }
    // Erasing and typing in one frame go through a single SetText, so listeners hear of one change
    // at most.
    s += Input::inputString();
    SetText(std::move(s));
    // Checked after the typed text is stored, so onEndEdit carries this frame's characters too.
    if (Input::GetKeyDown(Key::Return)) DeactivateInputField();
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    Refresh();
}

void InputField::Refresh() {
    // The caret is added to the shown string and never to the value.
    if (textComponent) textComponent->text = caretVisible() ? text_ + "|" : text_;
    if (placeholder) placeholder->SetEnabled(text_.empty());
}

}  // namespace engine
