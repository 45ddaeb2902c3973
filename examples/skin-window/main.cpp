// skin-window SHADOW.png PANEL.png [--snapshot DIR]
//
// A small skinned window with a soft shadow: the window's face is the
// nine-grid skin PANEL.png, drawn to the window's size, and a shadow window
// of the skin kit lies behind it painting SHADOW.png round it. Both are
// layered windows, so the panel's rounded corners and the shadow's soft
// edge show what is below them. Drag the title band to move the window;
// Escape closes it.
//
// With a display (DISPLAY set) the windows show until the window is closed.
// Otherwise, or with --snapshot, it writes DIR/skin-window.png (the screen
// round the window), DIR/shadow.png (what the shadow window shows) and
// DIR/panel.png (the window itself).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "graphics/GdipDibSurface.h"
#include "graphics/GdipFont.h"
#include "platform/display/Display.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/kernel/CodePage.h"
#include "skin/NineGridSkin.h"
#include "skin/ShadowWindow.h"
#include "skin/SkinKit.h"

namespace {

using namespace lumbrix;

constexpr const char* kUsage = "usage: skin-window SHADOW.png PANEL.png [--snapshot DIR]\n";
constexpr const char* kWindowClass = "LumbrixSkinExample";
constexpr int kWidth = 360, kHeight = 220, kX = 140, kY = 120;
constexpr int kShadow = 16;     // the shadow picture's corners are 16 pixels
constexpr int kCorner = 20;     // the panel's corners have a radius of 10
constexpr int kTitleBand = 28;  // where a drag moves the window

NineGridSkin shadowSkin, panelSkin;
win::HWND shadowWindow = nullptr;

SkinBytes ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return SkinBytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The window's face: the panel skin and a title, shown with per-pixel alpha.
void PaintPanel(win::HWND window) {
  win::RECT placed{};
  win::GetWindowRect(window, &placed);
  const int width = placed.right - placed.left, height = placed.bottom - placed.top;
  GdipDibSurface face;
  if (!face.Create(width, height)) return;
  panelSkin.SetDestination(0, 0, width, height);
  panelSkin.DrawState0(face);
  GdipFont font;
  GdipColorBrush white, ink;
  if (font.CreateFromName("WenQuanYi Micro Hei", 10.5f) && white.CreateSolid(0xFFFFFFFFu) &&
      ink.CreateSolid(0xFF2B3A4Eu)) {
    face.SetTextRenderingHint(win::TextRenderingHintAntiAlias);
    face.DrawString(win::AnsiText("Lumbrix 皮肤示例"), font, white, RectF{12, 5, float(width - 24), 20});
    face.DrawString(win::AnsiText("窗口的外观和阴影都是九宫格皮肤图片。\n拖动标题栏移动窗口，按 Esc 关闭。"), font, ink,
                    RectF{16, 48, float(width - 32), float(height - 64)});
  }
  face.UpdateLayeredWindow(window, placed.left, placed.top, width, height);
}

// The shadow follows the window: s pixels up and left, the window's size plus 2s.
void PlaceShadow(win::HWND window) {
  win::RECT placed{};
  win::GetWindowRect(window, &placed);
  win::SetWindowPos(shadowWindow, window, placed.left - kShadow, placed.top - kShadow, 0, 0,
                    win::SWP_NOSIZE | win::SWP_NOACTIVATE);
}

win::LRESULT PanelProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  switch (message) {
    case win::WM_NCHITTEST: {
      const win::LRESULT hit = win::DefWindowProcA(window, message, wParam, lParam);
      win::POINT point{win::GET_X_LPARAM(lParam), win::GET_Y_LPARAM(lParam)};
      win::ScreenToClient(window, &point);
      return hit == win::HTCLIENT && point.y < kTitleBand ? win::HTCAPTION : hit;
    }
    case win::WM_MOVE:
      if (shadowWindow) PlaceShadow(window);
      return 0;
    case win::WM_KEYDOWN:
      if (wParam == win::VK_ESCAPE) win::DestroyWindow(window);
      return 0;
    case win::WM_DESTROY:
      // The shadow goes before the skins it paints with.
      win::DestroyWindow(shadowWindow);
      shadowWindow = nullptr;
      win::PostQuitMessage(0);
      return 0;
    default: return win::DefWindowProcA(window, message, wParam, lParam);
  }
}

win::HWND MakePanel() {
  win::WNDCLASSEXA windowClass;
  windowClass.lpfnWndProc = PanelProc;
  windowClass.hInstance = win::GetModuleHandleA(nullptr);
  windowClass.hCursor = win::LoadCursorA(nullptr, win::IDC_ARROW);
  windowClass.lpszClassName = kWindowClass;
  win::RegisterClassExA(&windowClass);
  return win::CreateWindowExA(win::WS_EX_LAYERED, kWindowClass, "Lumbrix skin", win::WS_POPUP, kX, kY, kWidth, kHeight,
                              nullptr, nullptr, windowClass.hInstance, nullptr);
}

// The skin kit's shadow window, made as its creator makes it: the window's
// size plus 2s, the four properties, then a size message that paints.
win::HWND MakeShadow(win::HWND owner) {
  const int width = kWidth + 2 * kShadow, height = kHeight + 2 * kShadow;
  const win::HWND shadow =
      win::CreateWindowExA(win::WS_EX_LAYERED | win::WS_EX_TOOLWINDOW | win::WS_EX_NOACTIVATE,
                           SkinKitShadowClass().c_str(), "", win::WS_POPUP, kX - kShadow, kY - kShadow, width, height,
                           owner, nullptr, win::GetModuleHandleA(nullptr), nullptr);
  win::SetPropA(shadow, kShadowOwnerProperty, reinterpret_cast<win::HANDLE>(owner));
  win::SetPropA(shadow, kShadowWidthProperty, reinterpret_cast<win::HANDLE>(std::intptr_t(kShadow)));
  win::SetPropA(shadow, kShadowCornerProperty, reinterpret_cast<win::HANDLE>(std::intptr_t(kCorner)));
  win::SetPropA(shadow, kShadowSkinProperty, reinterpret_cast<win::HANDLE>(shadowSkin.Address()));
  win::SendMessageA(shadow, win::WM_SIZE, 0, win::MAKELPARAM(width, height));
  return shadow;
}

// The screen round the window, shadow included, as PNG.
bool WriteScreenAround(const std::string& path) {
  const win::UniqueHbitmap screen(win::display::ComposeScreen());
  const int margin = kShadow + 24, width = kWidth + 2 * margin, height = kHeight + 2 * margin;
  win::UniqueHdc from(win::CreateCompatibleDC(nullptr)), to(win::CreateCompatibleDC(nullptr));
  const win::UniqueHbitmap part(win::CreateCompatibleBitmap(nullptr, width, height));
  win::ScopedSelectObject a(from.get(), screen.get()), b(to.get(), part.get());
  win::BitBlt(to.get(), 0, 0, width, height, from.get(), kX - margin, kY - margin, win::SRCCOPY);
  b.reset();
  return win::display::WritePng(part.get(), path);
}

int RunHeadless(win::HWND panel, const std::string& directory) {
  std::filesystem::create_directories(directory);
  const std::string base = directory + "/";
  const bool written = WriteScreenAround(base + "skin-window.png") &&
                       win::display::SnapshotWindow(shadowWindow, base + "shadow.png") &&
                       win::display::SnapshotWindow(panel, base + "panel.png");
  win::DestroyWindow(panel);
  if (!written) {
    std::fprintf(stderr, "skin-window: cannot write the pictures into %s\n", directory.c_str());
    return 1;
  }
  std::printf("skin-window: wrote %sskin-window.png, shadow.png and panel.png\n", base.c_str());
  return 0;
}

int RunShown() {
  win::MSG message;
  while (win::GetMessageA(&message, nullptr, 0, 0) > 0) {
    win::TranslateMessage(&message);
    win::DispatchMessageA(&message);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string snapshot;
  if (argc == 5 && std::string(argv[3]) == "--snapshot") {
    snapshot = argv[4];
  } else if (argc != 3) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const bool shown = snapshot.empty() && std::getenv("DISPLAY") != nullptr;
  if (snapshot.empty() && !shown) snapshot = "skin-window";
  win::display::Initialize(shown);
  // The kit's start-up: the graphics session and the shadow window class.
  SkinKitStartup();
  if (shadowSkin.Load(ReadFile(argv[1])) != 1 || panelSkin.Load(ReadFile(argv[2])) != 1) {
    std::fprintf(stderr, "skin-window: %s and %s must be skin pictures\n", argv[1], argv[2]);
    return 1;
  }
  const win::HWND panel = MakePanel();
  shadowWindow = MakeShadow(panel);
  if (!panel || !shadowWindow) {
    std::fputs("skin-window: cannot make the windows\n", stderr);
    return 1;
  }
  PaintPanel(panel);
  win::ShowWindow(shadowWindow, win::SW_SHOWNA);
  win::ShowWindow(panel, win::SW_SHOW);
  PlaceShadow(panel);
  win::SetFocus(panel);
  return shown ? RunShown() : RunHeadless(panel, snapshot);
}
