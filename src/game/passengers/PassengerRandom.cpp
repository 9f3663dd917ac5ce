/*
 * Runs the talk between seated passengers and driver as a timed loop. RandomRequirment picks a
 * topic and SelectRandomNeed waits, checks the bus and shows a remark, a question or nothing, then
 * books the next round. Questions end in Answer, which shows the reply and may turn the option
 * wheel; remarks and crash comments end by timer. All of them share the bg panel and the
 * PassengerDemand label, so a newer text replaces the one on show.
 */
#include "game/passengers/PassengerRandom.h"

#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/GameHandler.h"
#include "game/level/myController.h"

namespace busway {

using namespace engine;

namespace {

void Show(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

void ShowLabel(const Ref<Text>& label, bool on) {
    if (label) label->gameObject()->SetActive(on);
}

// An answer button is the parent of its label.
void ShowButton(const Ref<Text>& label, bool on) {
    if (!label) return;
    Transform* button = label->transform()->parent();
    Show(button ? button->gameObject() : label->gameObject(), on);
}

myController* Bus() {
    GameHandler* gh = GameHandler::Instance;
    return gh ? gh->currentBusController.get() : nullptr;
}

}  // namespace

// Null for an index outside the table, so a short table makes the callers skip the text instead of
// reading past the end.
const PassengerOptions* PassengerRandom::Row(int r) const {
    return r >= 0 && size_t(r) < op.size() ? &op[size_t(r)] : nullptr;
}

void PassengerRandom::RandomRequirment() {
    // Without a bus the topic is also row 0.
    myController* bus = Bus();
    // With the air conditioning off, that is all anyone asks about.
    int r = bus && bus->ac ? Random::Range(0, 6) : 0;
    StartCoroutine(SelectRandomNeed(r));
}

Routine PassengerRandom::SelectRandomNeed(int r) {
    // The bus is looked up after the wait, so its state at that moment decides: if wi-fi was
    // picked and the driver switches it on within the 45 s, nothing is said.
    co_await Seconds{45.0f};
    if (myController* bus = Bus()) {
        const PassengerOptions* row = Row(r);
        bool fitted = false, on = false;
        switch (r) {
            case 0: fitted = bus->haveAc, on = bus->ac; break;
            case 1: fitted = bus->haveWifi, on = bus->wifi; break;
            case 2: fitted = bus->haveComfortableSeats, on = bus->seats; break;
            case 3: fitted = bus->haveMeal, on = false; break;  // a meal can always be offered
            case 4: fitted = bus->haveScreens, on = bus->screen; break;
            case 5: fitted = bus->haveRadio, on = bus->radio; break;
            default: break;
        }
        // An amenity the bus lacks brings a remark without answers; one that is fitted but off
        // brings a question; one already on brings silence.
        if (row && !fitted) OnlyComment(row->Conversation);
        else if (row && !on) GiveOptions(r);
    }
    // Together with the first wait this puts rounds 130 s apart, whether or not anything was said.
    co_await Seconds{85.0f};
    Invoke(&PassengerRandom::RandomRequirment, 0.0f);
}

// The answer buttons belong to the question: a remark that takes its place, or the timer that
// hides the words, takes them away too.
void PassengerRandom::HideAnswers() {
    ShowButton(PositiveResponse, false);
    ShowButton(NegativeResponse, false);
}

void PassengerRandom::OnlyComment(const std::string& c) {
    // A question may still be on show, and its buttons would not fit the remark.
    HideAnswers();
    if (PassengerDemand) PassengerDemand->text = c;
    ShowLabel(PassengerDemand, true);
    Show(bg, true);
    StartCoroutine(hideComment());
}

// Starts no timer of its own: the question stays until it is answered or a remark's timer hides
// it.
void PassengerRandom::GiveOptions(int r) {
    const PassengerOptions* row = Row(r);
    if (!row) return;
    if (PassengerDemand) PassengerDemand->text = row->Conversation;
    ShowLabel(PassengerDemand, true);
    if (NegativeResponse) NegativeResponse->text = row->NegativeAnswer;
    if (PositiveResponse) PositiveResponse->text = row->PositiveAnswer;
    ShowButton(NegativeResponse, true);
    ShowButton(PositiveResponse, true);
    // Answer has no row argument and finds its feedback and wheel option through this index.
    currentDemand = r;
    Show(bg, true);
}

void PassengerRandom::PosResponse() { Answer(true); }

void PassengerRandom::NegResponse() { Answer(false); }

void PassengerRandom::Answer(bool positive) {
    ShowLabel(PassengerDemand, false);
    HideAnswers();
    const PassengerOptions* row = Row(currentDemand);
    // With no matching row the old reply text stays, but the panels still change over.
    if (PassengerComment && row) PassengerComment->text = positive ? row->PositiveFeedback : row->NegativeFeedback;
    // The reply sits in its panel, which the last reply's timer hid.
    Show(PassengerCommentObject, true);
    ShowLabel(PassengerComment, true);
    // A yes only turns the wheel to the row's option; a no leaves it alone. The wheel is looked
    // for on this same object.
    if (positive && row)
        if (auto* wheel = GetComponent<WheelInputSystem>()) wheel->CurrentOption(row->option);
    if (passengerMood) passengerMood->sprite = positive ? Happy : Sad;
    StartCoroutine(HideEveryThing());
    Show(bg, false);
}

void PassengerRandom::Accident() {
    HideAnswers();
    Show(bg, true);
    // The count steps through 0, 1, 2 and picks rows 6, 7, 8; after row 8, (2 + 1) % 3 brings it
    // back to 0. It moves on even when the row is absent.
    if (accidentCount >= 0 && accidentCount <= 2) {
        if (const PassengerOptions* row = Row(6 + accidentCount)) {
            if (PassengerDemand) PassengerDemand->text = row->Conversation;
            ShowLabel(PassengerDemand, true);
        }
        accidentCount = (accidentCount + 1) % 3;
    }
    StartCoroutine(hideComment());
}

Routine PassengerRandom::hideComment() {
    co_await Seconds{5.0f};
    ShowLabel(PassengerDemand, false);
    HideAnswers();
    Show(bg, false);
}

// Hides only the reply panel; Answer has already closed the question's own panel.
Routine PassengerRandom::HideEveryThing() {
    co_await Seconds{5.0f};
    Show(PassengerCommentObject, false);
}

// Static, so the caller needs only the controller's object; a null object or one without this
// component is ignored.
void PassengerRandom::OnAllSeated(GameObject* handler) {
    if (auto* talk = handler ? handler->GetComponent<PassengerRandom>() : nullptr) talk->RandomRequirment();
}

void PassengerRandom::OnAccident(GameObject* handler) {
    if (auto* talk = handler ? handler->GetComponent<PassengerRandom>() : nullptr) talk->Accident();
}

}  // namespace busway
