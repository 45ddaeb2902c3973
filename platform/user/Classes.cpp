// Window classes: registering, looking up, naming.
#include <algorithm>
#include <cstring>

#include "platform/user/UserInternal.h"

namespace win {

using namespace user;

// Fails with ERROR_INVALID_PARAMETER and 0 for a null structure, a wrong cbSize, or a class with
// no name or no procedure. The system classes are set up first, so AddClass checks the name
// against them as well.
ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
  if (!wc || wc->cbSize != sizeof(WNDCLASSEXA) || !wc->lpszClassName || !wc->lpfnWndProc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  EnsureSystemClasses();
  auto c = std::make_shared<WindowClass>();
  c->name = wc->lpszClassName;
  c->style = wc->style;
  c->proc = wc->lpfnWndProc;
  // A negative extra-byte count is stored as zero.
  c->windowExtra = std::max(0, wc->cbWndExtra);
  c->instance = wc->hInstance;
  c->icon = wc->hIcon;
  c->cursor = wc->hCursor;
  c->background = wc->hbrBackground;
  if (!AddClass(c)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  // Atoms count up from 0xC000, one for each successful registration. A failed registration uses
  // no number.
  static ATOM next = 0xC000;
  return next++;
}

BOOL UnregisterClassA(LPCSTR name, HINSTANCE) {
  auto c = name ? FindClass(name) : nullptr;
  // System classes cannot be unregistered. A null or unknown name also returns FALSE.
  if (!c || c->system) return FALSE;
  UnregisterClass(c->name);
  return TRUE;
}

// Filled from the stored class. The menu name is null, the small icon repeats hIcon, and
// lpszClassName is the caller's own pointer.
BOOL GetClassInfoExA(HINSTANCE, LPCSTR name, WNDCLASSEXA* out) {
  EnsureSystemClasses();
  auto c = name ? FindClass(name) : nullptr;
  if (!c || !out) return FALSE;
  *out = WNDCLASSEXA{sizeof(WNDCLASSEXA), c->style,      c->proc, 0,    c->windowExtra, c->instance, c->icon,
                     c->cursor,           c->background, nullptr, name, c->icon};
  return TRUE;
}

int GetClassNameA(HWND handle, LPSTR buffer, int size) {
  auto window = LiveWindow(handle);
  if (!window || !buffer || size <= 0) return 0;
  const std::string& name = window->windowClass->name;
  // Copies at most size - 1 characters and always ends with a terminator. With size 4 and the name
  // "Edit", it copies "Edi" and returns 3.
  const int n = std::min<int>(size - 1, int(name.size()));
  std::memcpy(buffer, name.data(), std::size_t(n));
  buffer[n] = '\0';
  return n;
}

}  // namespace win
