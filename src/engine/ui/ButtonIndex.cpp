/*
 * Keeps the registered buttons and toggles in two lists, plus a map from listener name to the
 * widgets bound to it. Joining, leaving or changing bindings just marks the map stale, and the
 * next Bound call rebuilds it whole, so a burst of changes costs one regroup.
 */
#include "engine/ui/ButtonIndex.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

struct Index {
    std::vector<Button*> buttons;
    std::vector<Toggle*> toggles;
    std::unordered_map<std::string, std::vector<Selectable*>> byOperation;
    bool stale = true;

    void Regroup() {
        stale = false;
        byOperation.clear();
        auto add = [&](Selectable* s, const std::string& op) {
            auto& list = byOperation[op];
            // Checking the last entry is enough: one widget's listeners are visited in a row, so
            // an operation bound twice to it still lists it once.
            if (list.empty() || list.back() != s) list.push_back(s);
        };
        for (Button* b : buttons)
            for (auto& l : b->onClick.listeners) add(b, l.name);
        for (Toggle* t : toggles)
            for (auto& l : t->onValueChanged.listeners) add(t, l.name);
    }
};

Index& TheIndex() {
    static Index* index = new Index();  // widgets of static scenes may outlive any local static
    return *index;
}

}  // namespace

void ButtonIndex::Add(Button* b) {
    TheIndex().buttons.push_back(b);
    TheIndex().stale = true;
}

void ButtonIndex::Add(Toggle* t) {
    TheIndex().toggles.push_back(t);
    TheIndex().stale = true;
}

void ButtonIndex::Remove(Selectable* s) {
    Index& in = TheIndex();
    std::erase(in.buttons, s);
    std::erase(in.toggles, s);
    in.stale = true;
}

void ButtonIndex::BindingsChanged() { TheIndex().stale = true; }

// The reference points into the map, so a later call that regroups invalidates it.
const std::vector<Selectable*>& ButtonIndex::Bound(const std::string& op) {
    static const std::vector<Selectable*> none;
    Index& in = TheIndex();
    if (in.stale) in.Regroup();
    auto it = in.byOperation.find(op);
    return it == in.byOperation.end() ? none : it->second;
}

}  // namespace engine
