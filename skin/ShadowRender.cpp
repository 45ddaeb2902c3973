// Painting the shadow window: the skin's state 0 into a 32-bit DIB section
// with the owner's outline clipped out, handed to the layered window.

#include "graphics/GdipGraphics.h"
#include "graphics/GdipPath.h"
#include "platform/gdi/GdiHandles.h"
#include "skin/NineGridSkin.h"
#include "skin/ShadowOutline.h"
#include "skin/ShadowWindow.h"

namespace lumbrix {

namespace {

int Width(const win::RECT& rect) { return rect.right - rect.left; }
int Height(const win::RECT& rect) { return rect.bottom - rect.top; }

// A bottom-up 32-bit DIB section of the given size.
win::HBITMAP MakeSection(win::HDC dc, int width, int height) {
  win::BITMAPINFO info{};
  info.bmiHeader = {sizeof(win::BITMAPINFOHEADER), width, height, 1, 32, win::BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  return win::CreateDIBSection(dc, &info, win::DIB_RGB_COLORS, &bits, nullptr, 0);
}

// Draws the skin everywhere but inside the owner's outline.
void PaintAroundOwner(win::HDC dc, const ShadowProperties& properties, const win::RECT& ownerClient,
                      const win::RECT& shadowClient, NineGridSkin* skin) {
  GdipGraphics graphics;
  if (!graphics.CreateFromHDC(dc)) return;
  GdipPath outline;
  outline.Create(win::FillModeAlternate);
  const float s = float(properties.shadowWidth);
  AddOwnerOutline(outline, RectF{s, s, float(Width(ownerClient)), float(Height(ownerClient))}, properties.cornerSize);
  graphics.SetClipPath(outline, win::CombineModeExclude);
  if (skin != nullptr) {
    skin->SetDestination(0, 0, Width(shadowClient), Height(shadowClient));
    skin->DrawState0(graphics);
  }
  outline.Delete();
  graphics.Release();
}

void ShowLayered(win::HWND shadow, win::HDC source) {
  win::RECT window{};
  win::GetWindowRect(shadow, &window);
  win::POINT position{window.left, window.top};
  win::SIZE size{Width(window), Height(window)};
  win::POINT origin{0, 0};
  win::BLENDFUNCTION blend{win::AC_SRC_OVER, 0, 255, win::AC_SRC_ALPHA};
  win::UpdateLayeredWindow(shadow, nullptr, &position, &size, source, &origin, 0, &blend, win::ULW_ALPHA);
}

}  // namespace

void RenderShadow(win::HWND shadow) {
  const ShadowProperties properties = ReadShadowProperties(shadow);
  win::RECT ownerClient{}, shadowClient{};
  win::GetClientRect(properties.owner, &ownerClient);  // no owner: an empty rectangle
  win::GetClientRect(shadow, &shadowClient);
  // A stale or foreign skin address finds nothing and nothing is drawn.
  NineGridSkin* found = FindSkin(properties.skin);
  NineGridSkin* skin = found != nullptr && found->IsLoaded() ? found : nullptr;

  win::UniqueHdc memory(win::CreateCompatibleDC(nullptr));
  win::UniqueHbitmap section(MakeSection(memory.get(), Width(shadowClient), Height(shadowClient)));
  if (!memory || !section) return;
  win::ScopedSelectObject selected(memory.get(), section.get());
  PaintAroundOwner(memory.get(), properties, ownerClient, shadowClient, skin);
  // Without a skin the window keeps showing what it showed before.
  if (skin != nullptr) ShowLayered(shadow, memory.get());
}

}  // namespace lumbrix
