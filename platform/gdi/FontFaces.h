// Font faces shared between shaping and drawing. Internal to platform/gdi.
#pragma once

namespace win::gdi {

// Gives fontconfig's fonts of `family` a FreeType face that reads its file on
// demand, for cairo to draw with. Call before the first text is laid out;
// fonts that already have one are left as they are.
void ShareFontFaces(const char* family);

}  // namespace win::gdi
