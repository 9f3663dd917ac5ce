#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace busway {

// The police checkpost: stops the bus at the barrier, fines a bus that broke the armed limit
// once it is at rest, or waves it through; either way the barrier opens, once per level.
class OverspeedingFine : public engine::Component {
public:
    using Object = engine::Ref<engine::GameObject>;

    Object ClosingBarrier;
    int fine = 200;
    bool fined = false;
    bool activity = false;
    std::vector<Object> deactive;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;

    void GiveFine();
    void OnlyChecking();
    void ActivtityCompleted();
};

}  // namespace busway
