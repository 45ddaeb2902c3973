// What an X key is to the window system: its virtual key and the character
// it types.
#pragma once

#include "platform/user/User.h"

namespace win::display::x11 {

// The virtual key of an X keysym; 0 for keys the platform has no code for.
WPARAM VirtualKeyOf(unsigned long keysym);
// The character a key typed: `looked` (`count` bytes, Latin-1, what
// XLookupString gave) or, for other keysyms, the Unicode the keysym names.
char16_t CharacterOf(unsigned long keysym, const char* looked, int count);

}  // namespace win::display::x11
