// The shadow window's class, properties and window procedure; the painting
// is in ShadowRender.cpp.
#include "skin/ShadowWindow.h"

#include "graphics/GdipConventions.h"
#include "skin/NineGridSkin.h"

namespace lumbrix {

namespace {

// Properties carry 32-bit values.
std::int32_t PropertyValue(win::HWND window, const char* name) {
  return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(win::GetPropA(window, name)));
}

bool RegisterNamed(const std::string& name, win::WNDPROC procedure, win::HICON icon) {
  win::WNDCLASSEXA windowClass;
  windowClass.style = win::CS_HREDRAW | win::CS_VREDRAW | win::CS_DBLCLKS;
  windowClass.lpfnWndProc = procedure;
  windowClass.cbClsExtra = 0;
  windowClass.cbWndExtra = 0;
  windowClass.hInstance = win::GetModuleHandleA(nullptr);
  windowClass.hIcon = icon;
  windowClass.hCursor = win::LoadCursorA(nullptr, win::IDC_ARROW);
  // A system colour is given as its index + 1.
  windowClass.hbrBackground = reinterpret_cast<win::HBRUSH>(std::intptr_t(win::COLOR_BTNFACE + 1));
  windowClass.lpszMenuName = "";
  windowClass.lpszClassName = name.c_str();
  return win::RegisterClassExA(&windowClass) != 0;
}

// The owner's window rectangle, s pixels further up and left, at the bottom
// of the z-order; the shadow keeps its size.
void PlaceBehindOwner(win::HWND shadow) {
  const ShadowProperties properties = ReadShadowProperties(shadow);
  win::RECT owner{};
  win::GetWindowRect(properties.owner, &owner);
  win::SetWindowPos(shadow, win::HWND_BOTTOM, owner.left - properties.shadowWidth, owner.top - properties.shadowWidth,
                    0, 0, win::SWP_NOSIZE);
}

void FollowNewSize(win::HWND shadow, win::LPARAM lParam) {
  const ShadowProperties properties = ReadShadowProperties(shadow);
  NineGridSkin* skin = FindSkin(properties.skin);
  if (skin != nullptr && skin->IsLoaded()) {
    // A window narrower than 2s gives a negative target, passed on as it is.
    const int width = win::GET_X_LPARAM(lParam) - 2 * properties.shadowWidth;
    const int height = win::GET_Y_LPARAM(lParam) - 2 * properties.shadowWidth;
    skin->StateTargetSize(0, RectF{0, 0, float(width), float(height)});
  }
}

}  // namespace

ShadowProperties ReadShadowProperties(win::HWND shadow) {
  ShadowProperties properties;
  properties.owner = reinterpret_cast<win::HWND>(win::GetPropA(shadow, kShadowOwnerProperty));
  properties.shadowWidth = PropertyValue(shadow, kShadowWidthProperty);
  properties.cornerSize = PropertyValue(shadow, kShadowCornerProperty);
  properties.skin = reinterpret_cast<SkinAddress>(win::GetPropA(shadow, kShadowSkinProperty));
  return properties;
}

bool RegisterShadowClass(std::string_view name, win::WNDPROC procedure, win::HICON icon, std::string& registeredName) {
  registeredName.clear();
  std::string className(name);
  if (!RegisterNamed(className, procedure, icon)) {
    className += std::to_string(reinterpret_cast<std::uintptr_t>(procedure));
    if (!RegisterNamed(className, procedure, icon)) return false;
  }
  registeredName = className;
  return true;
}

win::LRESULT ShadowWindowProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  switch (message) {
    case win::WM_CREATE:
      PlaceBehindOwner(window);
      RenderShadow(window);
      break;
    case win::WM_SIZE:
      FollowNewSize(window, lParam);
      RenderShadow(window);
      break;
    case win::WM_DESTROY:
      // The skin and the owner are the creator's; width and corner stay.
      win::SetPropA(window, kShadowSkinProperty, nullptr);
      win::SetPropA(window, kShadowOwnerProperty, nullptr);
      break;
    default: break;
  }
  return win::DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace lumbrix
