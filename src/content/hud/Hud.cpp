#include "content/hud/Hud.h"

#include "content/common/Kit.h"

namespace busway::content {

engine::GameObject* BuildDrivingHud(bool) { return MakeCanvas("Canvas"); }

void RegisterHudPreviewScene() {}

}  // namespace busway::content
