// What a window carries: window longs, properties, subclass hooks, its text.
#include <algorithm>

#include "platform/user/UserInternal.h"

namespace win {

using namespace user;

// Named indices read the matching field. Any other non-negative multiple of 8 reads an extra slot:
// index 16 is slot 2 and needs at least 3 slots. Everything else, such as index 4, gives 0 with
// ERROR_INVALID_INDEX.
LONG_PTR GetWindowLongPtrA(HWND handle, int index) {
  auto w = LiveWindow(handle);
  if (!w) return 0;
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    // One index answers both ways: the parent for a child, the owner for a top-level window.
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->Child() ? w->parent : w->owner);
    case GWLP_ID: return w->id;
    // Going through LONG sign-extends the style, so a style with its high bit set reads back
    // negative.
    case GWL_STYLE: return LONG_PTR(LONG(w->style));
    case GWL_EXSTYLE: return LONG_PTR(w->exStyle);
    case GWLP_USERDATA: return w->userData;
    default:
      if (index >= 0 && index % 8 == 0 && std::size_t(index / 8) < w->extra.size())
        return w->extra[std::size_t(index / 8)];
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
  }
}

// The old value is read through GetWindowLongPtrA first, so a bad index sets ERROR_INVALID_INDEX
// there as well. Success sets ERROR_SUCCESS, which tells a previous value of 0 apart from a
// failure. Only the stored field changes: no message is sent and the display is not told.
LONG_PTR SetWindowLongPtrA(HWND handle, int index, LONG_PTR value) {
  auto w = LiveWindow(handle);
  if (!w) return 0;
  LONG_PTR previous = GetWindowLongPtrA(handle, index);
  switch (index) {
    case GWLP_WNDPROC:
      // A zero procedure is refused, so the window keeps a procedure to call.
      if (value == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      w->proc = reinterpret_cast<WNDPROC>(value);
      break;
    case GWLP_ID: w->id = value; break;
    case GWL_STYLE: w->style = DWORD(value); break;
    case GWL_EXSTYLE: w->exStyle = DWORD(value); break;
    case GWLP_USERDATA: w->userData = value; break;
    case GWLP_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); break;
    default:
      if (index >= 0 && index % 8 == 0 && std::size_t(index / 8) < w->extra.size()) {
        w->extra[std::size_t(index / 8)] = value;
        break;
      }
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
  }
  SetLastError(ERROR_SUCCESS);
  return previous;
}

// A null procedure answers 0.
LRESULT CallWindowProcA(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(window, message, wParam, lParam) : 0;
}

// Names are lowered, so "Foo" and "FOO" share one entry; setting it again replaces the value in
// place. Only SetPropA reports an invalid handle through the last error, because Get and Remove
// use FindWindow.
BOOL SetPropA(HWND handle, LPCSTR name, HANDLE value) {
  auto w = LiveWindow(handle);
  if (!w || !name) return FALSE;
  const std::string key = Lower(name);
  for (auto& [n, v] : w->properties)
    if (n == key) {
      v = value;
      return TRUE;
    }
  w->properties.emplace_back(key, value);
  return TRUE;
}

HANDLE GetPropA(HWND handle, LPCSTR name) {
  auto w = FindWindow(handle);
  if (!w || !name) return nullptr;
  const std::string key = Lower(name);
  for (const auto& [n, v] : w->properties)
    if (n == key) return v;
  return nullptr;
}

// A stored null and a missing name both come back as null.
HANDLE RemovePropA(HWND handle, LPCSTR name) {
  auto w = FindWindow(handle);
  if (!w || !name) return nullptr;
  const std::string key = Lower(name);
  for (auto it = w->properties.begin(); it != w->properties.end(); ++it)
    if (it->first == key) {
      HANDLE value = it->second;
      w->properties.erase(it);
      return value;
    }
  return nullptr;
}

// A subclass is known by its procedure and id together. Setting an existing pair only updates its
// reference data and keeps its place. A new pair goes to the front, where the most recent runs
// first.
BOOL SetWindowSubclass(HWND handle, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR refData) {
  auto w = LiveWindow(handle);
  if (!w || !proc) return FALSE;
  for (auto& s : w->subclasses)
    if (s.proc == proc && s.id == id) {
      s.refData = refData;
      return TRUE;
    }
  w->subclasses.insert(w->subclasses.begin(), Subclass{proc, id, refData});
  return TRUE;
}

// Every entry with the pair is removed. TRUE only when at least one was; a null procedure matches
// none, since null is never stored.
BOOL RemoveWindowSubclass(HWND handle, SUBCLASSPROC proc, UINT_PTR id) {
  auto w = FindWindow(handle);
  if (!w) return FALSE;
  auto& list = w->subclasses;
  const auto before = list.size();
  list.erase(std::remove_if(list.begin(), list.end(), [&](const Subclass& s) { return s.proc == proc && s.id == id; }),
             list.end());
  return list.size() != before;
}

BOOL SetWindowTextA(HWND handle, LPCSTR text) {
  if (!IsWindow(handle)) return FALSE;
  // A null text is sent as an empty string; the result is the procedure's answer to WM_SETTEXT.
  return SendMessageA(handle, WM_SETTEXT, 0, LPARAM(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowTextA(HWND handle, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // The buffer is emptied before the handle check, so an invalid window still leaves an empty
  // string.
  buffer[0] = '\0';
  if (!IsWindow(handle)) return 0;
  return int(SendMessageA(handle, WM_GETTEXT, WPARAM(size), LPARAM(buffer)));
}

int GetWindowTextLengthA(HWND handle) {
  if (!IsWindow(handle)) return 0;
  return int(SendMessageA(handle, WM_GETTEXTLENGTH, 0, 0));
}

}  // namespace win
