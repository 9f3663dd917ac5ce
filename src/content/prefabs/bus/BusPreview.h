#pragma once

namespace busway::content {

// "BusPreview": every bus model side by side on a depot apron with a few passengers and the
// driver, for looking at the models.
void RegisterBusPreviewScene();

}  // namespace busway::content
