/*
 * Re-hides the listed objects in every late update while enabled; disabling shows again just those
 * it switched off, not ones already hidden.
 */
#include "content/hud/CoverBelow.h"

namespace busway::content {

void CoverBelow::OnEnable() {
    hidden_.clear();
    LateUpdate();
}

void CoverBelow::LateUpdate() {
    for (auto& o : below)
        if (o && o->activeSelf()) {
            o->SetActive(false);
            hidden_.push_back(o);
        }
}

void CoverBelow::OnDisable() {
    for (auto& o : hidden_)
        if (o) o->SetActive(true);
    hidden_.clear();
}

}  // namespace busway::content
