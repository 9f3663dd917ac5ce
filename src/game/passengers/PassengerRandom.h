#pragma once
// The seated passengers' requests (an amenity the bus lacks or has switched off), the driver's
// yes or no, the passenger's happy or sad reply, and the remarks after a hard crash. Lives on
// the level controller's object; only what is shown changes.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/level/WheelInputSystem.h"

namespace engine {
class Text;
class Image;
struct Sprite;
}  // namespace engine

namespace busway {

// One entry of the text table: a request (rows 0-5) or a crash remark (rows 6-8).
struct PassengerOptions {
    std::string Conversation;
    bool Wifi = false, Meal = false, Ac = false, Screen = false, SeatComfort = false, Accident = false, Radio = false;
    wheeloption option = wheeloption::Ac;  // where a yes turns the option wheel
    bool haveOption = false;
    std::string PositiveAnswer, NegativeAnswer;
    std::string PositiveFeedback, NegativeFeedback;
};

class PassengerRandom : public engine::Component {
public:
    // Rows: 0 air conditioning, 1 wi-fi, 2 comfortable seats, 3 meal, 4 screens, 5 radio,
    // 6..8 the crash remarks in turn.
    std::vector<PassengerOptions> op;
    bool giveOptions = false;
    engine::Ref<engine::Text> PassengerDemand;
    engine::Ref<engine::Text> PositiveResponse, NegativeResponse;  // each button is the label's parent
    engine::Ref<engine::Text> PassengerComment;
    engine::Ref<engine::Image> passengerMood;
    std::shared_ptr<engine::Sprite> Happy, Sad;
    int accidentCount = 0;
    int currentDemand = 0;
    engine::Ref<engine::GameObject> PassengerCommentObject;
    engine::Ref<engine::GameObject> bg;

    void RandomRequirment();
    engine::Routine SelectRandomNeed(int r);
    void GiveOptions(int r);
    void OnlyComment(const std::string& c);
    void PosResponse();
    void NegResponse();
    void Accident();
    engine::Routine hideComment();
    engine::Routine HideEveryThing();

    // The cabin's calls, on the level controller's object: all of a stop seated, a hard crash.
    static void OnAllSeated(engine::GameObject* handler);
    static void OnAccident(engine::GameObject* handler);

private:
    void Answer(bool positive);
    void HideAnswers();
    const PassengerOptions* Row(int r) const;
};

}  // namespace busway
