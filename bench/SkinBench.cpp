// The skin kit's drawing: state 0 of a 64 x 64 nine-grid skin into 800 x 600,
// and a shadow window's render on WM_SIZE at 800 x 600 with shadow width 12
// and corner size 8 (goal: under 4 ms, a frame at 250 Hz, so that a shadow
// can follow a window being resized).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include "graphics/GdipBitmap.h"
#include "graphics/GdipGraphics.h"
#include "platform/display/Display.h"
#include "platform/gdi/GdiHandles.h"
#include "skin/NineGridSkin.h"
#include "skin/ShadowWindow.h"
#include "skin/SkinKit.h"
#include "skin/SkinSlices.h"

namespace {

using namespace lumbrix;

constexpr int kSkin = 64, kGuideLow = 21, kGuideHigh = 42;

// A 64 x 64 soft-edged skin with guides at 21 and 42 both ways.
SkinBytes ShadowSkin() {
  GdipBitmap picture;
  picture.Create(kSkin, kSkin);
  for (int y = 0; y < kSkin; ++y)
    for (int x = 0; x < kSkin; ++x) {
      const double dx = std::max(0, std::max(20 - x, x - 43)), dy = std::max(0, std::max(20 - y, y - 43));
      const double fade = std::max(0.0, 1.0 - std::sqrt(dx * dx + dy * dy) / 20);
      picture.SetPixel(x, y, win::ARGB(std::lround(110 * fade * fade)) << 24);
    }
  for (int guide : {kGuideLow, kGuideHigh}) {
    picture.SetPixel(guide, 1, kGuideColor);
    picture.SetPixel(1, guide, kGuideColor);
  }
  return picture.SaveToBytes();
}

void StartKit() {
  static const bool started = [] {
    win::display::Initialize(false);
    SkinKitStartup();
    return SkinKitHasGdiplusSession() && !SkinKitShadowClass().empty();
  }();
  if (!started) std::abort();
}

void BM_NineGridDrawState0(benchmark::State& state) {
  StartKit();
  NineGridSkin skin;
  if (skin.Load(ShadowSkin()) != 1) std::abort();
  win::UniqueHdc dc(win::CreateCompatibleDC(nullptr));
  win::BITMAPINFO info{};
  info.bmiHeader = {sizeof(win::BITMAPINFOHEADER), 800, 600, 1, 32, win::BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  win::UniqueHbitmap section(win::CreateDIBSection(dc.get(), &info, win::DIB_RGB_COLORS, &bits, nullptr, 0));
  win::ScopedSelectObject selected(dc.get(), section.get());
  GdipGraphics graphics;
  if (!graphics.CreateFromHDC(dc.get())) std::abort();
  skin.SetDestination(0, 0, 800, 600);
  for (auto _ : state) skin.DrawState0(graphics);
  graphics.Release();
}
BENCHMARK(BM_NineGridDrawState0)->Unit(benchmark::kMillisecond);

void BM_ShadowResizeRender(benchmark::State& state) {
  StartKit();
  constexpr int kS = 12, kWidth = 800, kHeight = 600;
  NineGridSkin skin;
  if (skin.Load(ShadowSkin()) != 1) std::abort();
  static const bool ownerClass = [] {
    win::WNDCLASSEXA windowClass;
    windowClass.lpfnWndProc = win::DefWindowProcA;
    windowClass.lpszClassName = "SkinBenchOwner";
    return win::RegisterClassExA(&windowClass) != 0;
  }();
  if (!ownerClass) std::abort();
  const win::HWND owner = win::CreateWindowExA(0, "SkinBenchOwner", "", win::WS_POPUP | win::WS_VISIBLE, 100, 100,
                                               kWidth - 2 * kS, kHeight - 2 * kS, nullptr, nullptr, nullptr, nullptr);
  const win::HWND shadow = win::CreateWindowExA(win::WS_EX_LAYERED, SkinKitShadowClass().c_str(), "", win::WS_POPUP,
                                                100 - kS, 100 - kS, kWidth, kHeight, owner, nullptr, nullptr, nullptr);
  win::SetPropA(shadow, kShadowOwnerProperty, reinterpret_cast<win::HANDLE>(owner));
  win::SetPropA(shadow, kShadowWidthProperty, reinterpret_cast<win::HANDLE>(std::intptr_t(kS)));
  win::SetPropA(shadow, kShadowCornerProperty, reinterpret_cast<win::HANDLE>(std::intptr_t(state.range(0))));
  win::SetPropA(shadow, kShadowSkinProperty, reinterpret_cast<win::HANDLE>(skin.Address()));
  for (auto _ : state) win::SendMessageA(shadow, win::WM_SIZE, 0, win::MAKELPARAM(kWidth, kHeight));
  win::DestroyWindow(shadow);
  win::DestroyWindow(owner);
}
BENCHMARK(BM_ShadowResizeRender)->Arg(8)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
