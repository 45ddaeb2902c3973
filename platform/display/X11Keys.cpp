/*
 * Maps X keysyms to the platform's virtual-key codes and works out the character that a key press
 * types; DeliverKey drops any key for which VirtualKeyOf returns 0.
 */
#include "platform/display/X11Keys.h"

#include <X11/keysym.h>

namespace win::display::x11 {

WPARAM VirtualKeyOf(unsigned long keysym) {
  // Both cases of a letter give the upper-case code, e.g. XK_c and XK_C both yield 'C'.
  if (keysym >= XK_a && keysym <= XK_z) return WPARAM('A' + (keysym - XK_a));
  if (keysym >= XK_A && keysym <= XK_Z) return WPARAM('A' + (keysym - XK_A));
  if (keysym >= XK_0 && keysym <= XK_9) return WPARAM('0' + (keysym - XK_0));
  // F1 to F12 map to 0x70 to 0x7B, e.g. F5 gives 0x74.
  if (keysym >= XK_F1 && keysym <= XK_F12) return WPARAM(0x70 + (keysym - XK_F1));
  switch (keysym) {
    case XK_Escape: return VK_ESCAPE;
    case XK_Return:
    case XK_KP_Enter: return VK_RETURN;
    case XK_Tab:
    case XK_ISO_Left_Tab: return VK_TAB;
    case XK_BackSpace: return VK_BACK;
    case XK_space: return VK_SPACE;
    case XK_Delete: return VK_DELETE;
    case XK_Left: return VK_LEFT;
    case XK_Up: return VK_UP;
    case XK_Right: return VK_RIGHT;
    case XK_Down: return VK_DOWN;
    case XK_Shift_L:
    case XK_Shift_R: return VK_SHIFT;
    case XK_Control_L:
    case XK_Control_R: return VK_CONTROL;
    case XK_Alt_L:
    case XK_Alt_R: return VK_MENU;
    default: return 0;
  }
}

char16_t CharacterOf(unsigned long keysym, const char* looked, int count) {
  // A single byte from XLookupString is taken as the character itself. Otherwise only keysyms for
  // code points up to 0xFFFF produce a character, e.g. 0x010020AC gives U+20AC, and all others
  // give 0.
  if (count == 1) return char16_t(static_cast<unsigned char>(looked[0]));
  // Keysyms 0x01000000 + code point name Unicode characters directly.
  if ((keysym & 0xFF000000ul) == 0x01000000ul && (keysym & 0xFFFFFFul) <= 0xFFFFul) return char16_t(keysym & 0xFFFFul);
  return 0;
}

}  // namespace win::display::x11
