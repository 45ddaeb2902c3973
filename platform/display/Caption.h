// The caption of a top-level window as the display draws it.
#pragma once

#include "platform/user/WindowSystem.h"

namespace win::display {

// Draws the caption bar of `window` (outer width `width`) onto `dc`, whose
// origin is the window's outer top-left corner: the bar in the active or
// inactive colour, the small icon, the title and the caption buttons, a held
// one drawn pressed.
void DrawCaption(HDC dc, const user::Window& window, int width);

}  // namespace win::display
