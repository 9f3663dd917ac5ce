/*
 * Checks how passengers voice requests on the HUD: the timed cycle, the choice between a plain
 * remark and an offer with two answers, the reply, and the remarks after hard crashes. The fixture
 * builds the widgets hidden and joins the cabin's accident event to PassengerRandom, so a crash on
 * the cabin ends up as words in the request label. Tests start a request directly, through the
 * cycle or by a crash, advance the clock and read which widgets are active.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/physics/Physics.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/WheelInputSystem.h"
#include "game/level/cabin_fixture.h"
#include "game/passengers/PassengerRandom.h"

using namespace engine;
using busway::PassengerOptions;
using busway::PassengerRandom;
using busway::wheeloption;

namespace {

// The request widgets as the HUD lays them out: the request label, two answer buttons each
// holding its label, the reply panel with its label and mood image, and the backdrop.
class Requests : public CabinFixture {
protected:
    PassengerRandom* talk = nullptr;
    busway::WheelInputSystem* wheel = nullptr;
    GameObject* yesBtn = nullptr;
    GameObject* noBtn = nullptr;
    GameObject* acIcon = nullptr;

    void SetUp() override {
        CabinFixture::SetUp();
        GameObject* handler = level->gameObject();
        talk = handler->AddComponent<PassengerRandom>();
        // Each text carries its own number, so a check on a label also proves which entry was
        // used.
        for (int r = 0; r < 9; ++r) {
            PassengerOptions o;
            std::string n = std::to_string(r);
            o.Conversation = "ASK " + n;
            o.PositiveAnswer = "YES " + n;
            o.NegativeAnswer = "NO " + n;
            o.PositiveFeedback = "THANKS " + n;
            o.NegativeFeedback = "PITY " + n;
            // Entry 0 alone points at the air conditioning, the only wheel slot given an item
            // below, so its answers are the ones whose effect on the wheel can be seen.
            o.option = r == 0 ? wheeloption::Ac : wheeloption::Wifi;
            talk->op.push_back(o);
        }
        talk->PassengerDemand = Label("PassengerDemand");
        yesBtn = Make("PositiveResponseBtn");
        talk->PositiveResponse = Label("PositiveResponse", yesBtn);
        noBtn = Make("NegativeResponseBtn");
        talk->NegativeResponse = Label("NegativeResponse", noBtn);
        talk->PassengerCommentObject = Make("PassengerCommentObject");
        talk->PassengerComment = Label("PassengerComment", talk->PassengerCommentObject);
        talk->passengerMood = Make("passengerMood", &talk->PassengerCommentObject->transform())->AddComponent<Image>();
        talk->Happy = std::make_shared<Sprite>();
        talk->Sad = std::make_shared<Sprite>();
        talk->bg = Make("bg");
        // The reply panel is hidden but the label inside it is not, so showing the panel is enough
        // to make the reply visible.
        for (GameObject* o : {talk->PassengerDemand->gameObject(), yesBtn, noBtn, talk->PassengerCommentObject.get(),
                              talk->bg.get()})
            o->SetActive(false);

        wheel = handler->AddComponent<busway::WheelInputSystem>();
        wheel->wheelOptions.resize(12);
        acIcon = Make("Item");
        acIcon->AddComponent<Animator>()->SetEnabled(false);
        wheel->wheelOptions[size_t(wheeloption::Ac)].Item = acIcon;
        busway::WheelInputSystem::Instance = wheel;
        cabin->onAccident.Connect(handler, &PassengerRandom::OnAccident);
    }
    Text* Label(const std::string& name, GameObject* parent = nullptr) {
        return Make(name, parent ? &parent->transform() : nullptr)->AddComponent<Text>("");
    }
    // True only with both the words and the backdrop shown. A false result may still leave one of
    // them on, so tests that need both gone check them separately.
    bool Asking() const { return talk->PassengerDemand->gameObject()->activeSelf() && talk->bg->activeSelf(); }
    bool Offered() const { return yesBtn->activeSelf() && noBtn->activeSelf(); }
    std::string Asked() const { return talk->PassengerDemand->text; }
};

TEST_F(Requests, WithoutAirConditioningEveryRequestIsTheAcRemarkEvery130Seconds) {
    // Everything else fitted and switched off: still only the air conditioning is asked about.
    cabin->haveWifi = cabin->haveMeal = cabin->haveRadio = cabin->haveScreens = cabin->haveComfortableSeats = true;
    cabin->haveAc = false;
    talk->RandomRequirment();
    for (float shownAt : {45.0f, 175.0f, 305.0f}) {
        SCOPED_TRACE(shownAt);
        // Steps are measured from Time::time, so small overshoots do not add up from round to
        // round. In the first round the checks fall at 44.9, 45.05, 49.95 and 50.1 s, around a
        // remark shown from 45 to 50 s.
        Advance(shownAt - 0.1f - Time::time);
        EXPECT_FALSE(Asking());
        Advance(0.15f);
        EXPECT_TRUE(Asking());
        EXPECT_EQ(Asked(), "ASK 0");
        EXPECT_FALSE(Offered());
        Advance(4.9f);
        EXPECT_TRUE(Asking());
        Advance(0.15f);  // shown for five seconds
        EXPECT_FALSE(Asking());
        EXPECT_FALSE(talk->bg->activeSelf());
    }
    // A higher count would mean that finished rounds leave coroutines behind.
    EXPECT_EQ(talk->runningCoroutines(), 1);  // one cycle, running on
}

TEST_F(Requests, WhatEachNeedShowsDependsOnWhatTheBusHasAndHasOn) {
    enum Show { Nothing, Remark, Offer };
    struct Case {
        int r;
        bool fitted, on;
        Show want;
    } cases[] = {
        {0, true, false, Offer},  {0, true, true, Nothing}, {0, false, false, Remark},
        {1, true, false, Offer},  {1, true, true, Nothing}, {1, false, false, Remark},
        {2, true, false, Offer},  {2, true, true, Nothing}, {2, false, false, Remark},
        {3, true, true, Offer},   // a meal can be offered even with the meal on
        {3, false, true, Remark},
        {4, true, false, Offer},  {4, true, true, Nothing}, {4, false, false, Remark},
        {5, true, false, Offer},  {5, true, true, Nothing}, {5, false, false, Remark},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "need " << c.r << " fitted " << c.fitted << " on " << c.on);
        // The position in both arrays is the need number, so their order has to match the numbers
        // SelectRandomNeed takes: 3 is the meal in one and in the other.
        bool* fitted[] = {&cabin->haveAc, &cabin->haveWifi, &cabin->haveComfortableSeats, &cabin->haveMeal,
                          &cabin->haveScreens, &cabin->haveRadio};
        bool* on[] = {&cabin->ac, &cabin->wifi, &cabin->seats, &cabin->meal, &cabin->screen, &cabin->radio};
        *fitted[c.r] = c.fitted;
        *on[c.r] = c.on;
        // The need is passed in rather than drawn at random, so each row tests the one it names.
        talk->StartCoroutine(talk->SelectRandomNeed(c.r));
        Advance(45.05f);
        EXPECT_EQ(Asking(), c.want != Nothing);
        EXPECT_EQ(Offered(), c.want == Offer);
        if (c.want != Nothing) { EXPECT_EQ(Asked(), "ASK " + std::to_string(c.r)); }
        if (c.want == Offer) {
            EXPECT_EQ(talk->PositiveResponse->text, "YES " + std::to_string(c.r));
            EXPECT_EQ(talk->NegativeResponse->text, "NO " + std::to_string(c.r));
            EXPECT_EQ(talk->currentDemand, c.r);
            // An offer has no time limit, so without an answer it would still be open in the next
            // row.
            talk->NegResponse();
        }
        // Six seconds outlast the five of a remark or a reply, so the widgets are hidden again
        // before the coroutines are stopped and the flags cleared for the next row.
        Advance(6.0f);
        talk->StopAllCoroutines();
        *fitted[c.r] = *on[c.r] = false;
    }
}

TEST_F(Requests, AnAnswerRepliesWithAFaceAndOnlyAYesTurnsTheWheel) {
    cabin->haveAc = true;
    talk->GiveOptions(0);
    Advance(60.0f);  // an offer waits for its answer
    EXPECT_TRUE(Offered());

    talk->PosResponse();
    EXPECT_FALSE(Offered());
    EXPECT_FALSE(talk->PassengerDemand->gameObject()->activeSelf());
    EXPECT_FALSE(talk->bg->activeSelf());
    EXPECT_TRUE(talk->PassengerCommentObject->activeSelf());
    EXPECT_EQ(talk->PassengerComment->text, "THANKS 0");
    EXPECT_EQ(talk->passengerMood->sprite, talk->Happy);
    EXPECT_TRUE(acIcon->GetComponent<Animator>()->enabled());  // the wheel points at the AC
    EXPECT_FALSE(cabin->ac);  // the player still has to switch it on
    Advance(4.9f);
    EXPECT_TRUE(talk->PassengerCommentObject->activeSelf());
    Advance(0.2f);
    EXPECT_FALSE(talk->PassengerCommentObject->activeSelf());

    // The next reply shows again, in its hidden panel.
    acIcon->GetComponent<Animator>()->SetEnabled(false);
    talk->GiveOptions(0);
    talk->NegResponse();
    EXPECT_TRUE(talk->PassengerCommentObject->activeSelf());
    // The panel and the label inside it must both be on; the panel's own activeSelf would not show
    // that the words can be seen.
    EXPECT_TRUE(talk->PassengerComment->gameObject()->activeInHierarchy());
    EXPECT_EQ(talk->PassengerComment->text, "PITY 0");
    EXPECT_EQ(talk->passengerMood->sprite, talk->Sad);
    EXPECT_FALSE(acIcon->GetComponent<Animator>()->enabled());
}

TEST_F(Requests, HardCrashesBringTheThreeRemarksInTurn) {
    Collision hit;
    for (const char* remark : {"ASK 6", "ASK 7", "ASK 8", "ASK 6"}) {
        SCOPED_TRACE(remark);
        vehicle->speed = 40.0f;  // the vehicle works its speed out again every frame
        // The handler is called directly with an empty collision, so the speed set above is what
        // makes the crash a hard one.
        cabin->OnCollisionEnter(hit);
        EXPECT_TRUE(Asking());
        EXPECT_EQ(Asked(), remark);
        Advance(5.05f);
        EXPECT_FALSE(Asking());
    }
    // The fourth crash starts the turn again, so after remarks 6, 7, 8 and 6 the count stands at
    // 1, not 4.
    EXPECT_EQ(talk->accidentCount, 1);
}

}  // namespace

namespace {

// A remark that takes the place of an open question takes its answer buttons with it, and so
// does an earlier remark's timer when it hides the words.
TEST_F(Requests, TheAnswerButtonsGoWithTheQuestion) {
    cabin->haveAc = true;
    talk->GiveOptions(0);
    ASSERT_TRUE(Offered());
    vehicle->speed = 40.0f;
    Collision hit;
    cabin->OnCollisionEnter(hit);
    EXPECT_EQ(Asked(), "ASK 6");
    // A crash remark takes no answer, so buttons left over from the question would offer a reply
    // to words no longer shown.
    EXPECT_FALSE(yesBtn->activeSelf());
    EXPECT_FALSE(noBtn->activeSelf());

    talk->OnlyComment("LATE");
    // The remark's timer starts at 0 s and the new question comes at 3 s, so at 5.1 s the timer
    // has run out while the question is only 2.1 s old.
    Advance(3.0f);
    talk->GiveOptions(0);
    EXPECT_TRUE(Offered());
    Advance(2.1f);  // the remark's timer hides the words
    EXPECT_FALSE(talk->PassengerDemand->gameObject()->activeSelf());
    EXPECT_FALSE(yesBtn->activeSelf() || noBtn->activeSelf());
}

}  // namespace
