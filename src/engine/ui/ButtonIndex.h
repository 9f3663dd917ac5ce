#pragma once
#include <string>
#include <vector>

namespace engine {

class Button;
class Toggle;
class Selectable;

// Every button and toggle that exists, grouped by the operations bound to it, so a tap by
// operation looks at the few widgets bound to it instead of every object of the scene. Widgets
// join when made and leave when destroyed; whether one is shown is asked when it is tapped.
class ButtonIndex {
public:
    static void Add(Button* b);
    static void Add(Toggle* t);
    static void Remove(Selectable* s);
    // The widgets bound to op, shown or not, destroyed ones not yet freed included, in no
    // particular order.
    static const std::vector<Selectable*>& Bound(const std::string& op);
    // A widget event gained or lost listeners: regroup before the next look-up.
    static void BindingsChanged();
};

}  // namespace engine
