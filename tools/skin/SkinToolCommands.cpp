/*
 * Runs the three lumbrix-skin commands against the skin kit, each after ReadSkinPicture has read
 * and checked the picture. slices prints what CutSkinImage finds as JSON. render loads a
 * NineGridSkin and draws state 0 into a transparent memory picture. shadow builds an owner window
 * and a layered shadow window, hands the skin to the shadow through window properties, and
 * captures what it shows. Pictures go out through WritePicture, and problems through Complain.
 */
#include "tools/skin/SkinToolCommands.h"

#include <cstdio>
#include <string>

#include "graphics/GdipBitmap.h"
#include "graphics/GdipGraphics.h"
#include "platform/display/Display.h"
#include "platform/gdi/GdiHandles.h"
#include "skin/NineGridSkin.h"
#include "skin/ShadowWindow.h"
#include "skin/SkinKit.h"
#include "skin/SkinSlices.h"
#include "tools/skin/SkinToolFiles.h"

namespace lumbrix::skintool {

namespace {

// %.9g keeps enough significant digits for a float to read back unchanged, so 0.1f prints as
// 0.100000001.
std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", double(value));
  return text;
}

// Produces, for example, {"width": 40, "height": 40, "guides": {"left": 5, ...}, "noGuides":
// false, "slices": [[x, y, w, h], ...]}, keeping CutSkinImage's slice order.
std::string SlicesJson(const SkinCut& cut) {
  std::string json = "{\"width\": " + std::to_string(cut.width) + ", \"height\": " + std::to_string(cut.height);
  json += ", \"guides\": {\"left\": " + std::to_string(cut.columns.first) +
          ", \"right\": " + std::to_string(cut.columns.second) + ", \"top\": " + std::to_string(cut.rows.first) +
          ", \"bottom\": " + std::to_string(cut.rows.second) + "}";
  json += std::string(", \"noGuides\": ") + (cut.noGuides ? "true" : "false") + ", \"slices\": [";
  for (std::size_t i = 0; i < cut.slices.size(); ++i) {
    const RectF& piece = cut.slices[i];
    json += (i ? ", [" : "[") + Number(piece.x) + ", " + Number(piece.y) + ", " + Number(piece.width) + ", " +
            Number(piece.height) + "]";
  }
  return json + "]}";
}

// A memory DC with a transparent top-down 32-bit DIB section selected.
class Picture {
 public:
  Picture(int width, int height) : dc_(win::CreateCompatibleDC(nullptr)) {
    win::BITMAPINFO info{};
    // The height is negated so the rows run top-down.
    info.bmiHeader = {sizeof(win::BITMAPINFOHEADER), width, -height, 1, 32, win::BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap_.reset(win::CreateDIBSection(dc_.get(), &info, win::DIB_RGB_COLORS, &bits, nullptr, 0));
    selected_ = win::ScopedSelectObject(dc_.get(), bitmap_.get());
  }
  win::HDC DC() const { return dc_.get(); }
  win::HBITMAP Bitmap() const { return bitmap_.get(); }

 private:
  win::UniqueHdc dc_;
  win::UniqueHbitmap bitmap_;
  // Members are destroyed in reverse order: selected_ restores the DC's previous object, then
  // bitmap_ deletes the bitmap, then dc_ deletes the DC. Reordering these fields would delete a
  // bitmap that is still selected.
  win::ScopedSelectObject selected_;
};

bool LoadSkin(NineGridSkin& skin, const SkinBytes& bytes, const SkinLoadOptions& load, const std::string& path) {
  // Only a result of 1 counts as loaded. Any other result is reported as a picture with no size.
  if (skin.Load(bytes, load) == 1) return true;
  Complain(path + " gives no skin: its picture has no size");
  return false;
}

// A plain owner window for the shadow to lie behind.
win::HWND MakeOwner(const Size& client) {
  // The class is registered once per process, on the first call. A failed registration is
  // remembered, so every later call also returns null.
  static const bool registered = [] {
    win::WNDCLASSEXA windowClass;
    windowClass.lpfnWndProc = win::DefWindowProcA;
    windowClass.lpszClassName = "LumbrixSkinOwner";
    return win::RegisterClassExA(&windowClass) != 0;
  }();
  if (!registered) return nullptr;
  constexpr int kOwnerPosition = 100;
  // A frameless popup, so its window rectangle equals the client size. It is placed at (100, 100).
  return win::CreateWindowExA(0, "LumbrixSkinOwner", "", win::WS_POPUP | win::WS_VISIBLE, kOwnerPosition,
                              kOwnerPosition, client.width, client.height, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

int RunSlices(const Options& options) {
  const auto bytes = ReadSkinPicture(options.image);
  if (!bytes) return 1;
  GdipBitmap bitmap;
  // ReadSkinPicture has already decoded these bytes successfully, so this decode's result goes
  // unchecked.
  bitmap.CreateFromBytes(*bytes);
  std::printf("%s\n", SlicesJson(CutSkinImage(bitmap)).c_str());
  return 0;
}

int RunRender(const Options& options) {
  const auto bytes = ReadSkinPicture(options.image);
  if (!bytes) return 1;
  const float width = float(options.size.width), height = float(options.size.height);
  SkinLoadOptions load;
  load.borderWidth = options.border;
  // Frame mode targets the whole W x H picture. Nine-grid mode keeps the kit's default settings
  // apart from the border width.
  if (options.frameMode) {
    load.settings.mode = kFrameMode;
    load.settings.targetRect = RectF{0, 0, width, height};
  }
  NineGridSkin skin;
  if (!LoadSkin(skin, *bytes, load, options.image)) return 1;
  skin.SetDestination(0, 0, options.size.width, options.size.height);
  const Picture picture(options.size.width, options.size.height);
  GdipGraphics graphics;
  if (!graphics.CreateFromHDC(picture.DC())) {
    Complain("cannot draw a " + std::to_string(options.size.width) + " x " + std::to_string(options.size.height) +
             " picture");
    return 1;
  }
  skin.DrawState0(graphics);
  // Released before the bitmap is written, so the drawing onto the DC is complete when it is read.
  graphics.Release();
  return WritePicture(picture.Bitmap(), options.out) ? 0 : 1;
}

int RunShadow(const Options& options) {
  const auto bytes = ReadSkinPicture(options.image);
  if (!bytes) return 1;
  NineGridSkin skin;
  if (!LoadSkin(skin, *bytes, {}, options.image)) return 1;
  const win::HWND owner = MakeOwner(options.size);
  const int s = options.shadow;
  // The shadow extends s pixels past every side: a 300 x 200 owner with --shadow 16 gives 332 x
  // 232. Under the option limits, at most 8192 + 2 x 1024 = 10240 fits each 16-bit half of the
  // size message.
  const int width = options.size.width + 2 * s, height = options.size.height + 2 * s;
  const win::HWND shadow = win::CreateWindowExA(win::WS_EX_LAYERED, SkinKitShadowClass().c_str(), "", win::WS_POPUP, 0,
                                                0, width, height, owner, nullptr, nullptr, nullptr);
  if (owner == nullptr || shadow == nullptr) {
    Complain("cannot make the windows");
    return 1;
  }
  // Only skin's address is stored, so skin must outlive the shadow window. It does, because the
  // window is destroyed before skin leaves scope.
  win::SetPropA(shadow, kShadowOwnerProperty, reinterpret_cast<win::HANDLE>(owner));
  win::SetPropA(shadow, kShadowWidthProperty, reinterpret_cast<win::HANDLE>(std::intptr_t(s)));
  win::SetPropA(shadow, kShadowCornerProperty, reinterpret_cast<win::HANDLE>(std::intptr_t(options.corner)));
  win::SetPropA(shadow, kShadowSkinProperty, reinterpret_cast<win::HANDLE>(skin.Address()));
  // As a creator would: the shadow behind the owner, then a size message
  // that paints it now that its properties are set.
  win::RECT ownerRect{};
  win::GetWindowRect(owner, &ownerRect);
  // Places the shadow s pixels up and left of the owner, beneath all other windows, keeping its
  // size and not activating it.
  win::SetWindowPos(shadow, win::HWND_BOTTOM, ownerRect.left - s, ownerRect.top - s, 0, 0,
                    win::SWP_NOSIZE | win::SWP_NOACTIVATE);
  win::SendMessageA(shadow, win::WM_SIZE, 0, win::MAKELPARAM(width, height));
  win::ShowWindow(shadow, win::SW_SHOWNA);
  const win::UniqueHbitmap shown(win::display::ComposeWindow(shadow));
  // A null capture counts as a failed write.
  const bool written = shown && WritePicture(shown.get(), options.out);
  // Both windows are destroyed whether or not the write succeeded.
  win::DestroyWindow(shadow);
  win::DestroyWindow(owner);
  return written ? 0 : 1;
}

}  // namespace lumbrix::skintool
