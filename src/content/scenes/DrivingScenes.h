#pragma once

namespace busway::content {

// "CarrerMode", "CourtesyModeNew" and the free drive "GamePlay".
void RegisterDrivingScenes();

}  // namespace busway::content
