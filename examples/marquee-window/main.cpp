// marquee-window [--snapshot FILE]
//
// Two marquee labels and a memory image in a window of the program's own:
// the example for a developer who reuses the controls. With a display
// (DISPLAY set) the window shows until it is closed. Otherwise, or with
// --snapshot, it runs two seconds of virtual time headless and writes the
// window as PNG to FILE.
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "controls/MarqueeLabel.h"
#include "controls/MemoryImage.h"
#include "platform/comctl/CommCtrl.h"
#include "platform/display/Display.h"
#include "platform/gdiplus/GdiPlusHandles.h"
#include "platform/kernel/Clock.h"
#include "platform/kernel/CodePage.h"
#include "platform/kernel/KernelHandles.h"
#include "platform/user/Seams.h"

namespace {

constexpr const char* kClassName = "LumbrixMarqueeExample";
constexpr int kWidth = 420, kHeight = 260;

// The picture the window shows: a PNG made here in memory, standing for
// bytes a program received or carries.
std::vector<std::uint8_t> GradientPng(int width, int height) {
  win::UniqueGpBitmap bitmap;
  if (win::GdipCreateBitmapFromScan0(width, height, 0, win::PixelFormat32bppPARGB, nullptr, bitmap.put()) != win::Ok)
    return {};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      win::GdipBitmapSetPixel(
          bitmap.get(), x, y,
          0xFF000000u | win::ARGB(x * 255 / width) << 16 | 0x60u << 8 | win::ARGB(y * 255 / height));
  win::UniqueStream stream;
  if (win::CreateStreamOnHGlobal(nullptr, win::TRUE, stream.put()) != win::S_OK) return {};
  if (win::GdipSaveImageToStream(reinterpret_cast<win::GpImage*>(bitmap.get()), stream.get(), &win::PngEncoderClsid,
                                 nullptr) != win::Ok)
    return {};
  win::STATSTG stat{};
  stream->Stat(&stat, win::STATFLAG_NONAME);
  std::vector<std::uint8_t> bytes(stat.cbSize.QuadPart);
  stream->Seek(win::LARGE_INTEGER{}, win::STREAM_SEEK_SET, nullptr);
  win::ULONG read = 0;
  stream->Read(bytes.data(), win::ULONG(bytes.size()), &read);
  bytes.resize(read);
  return bytes;
}

lumbrix::MemoryImage picture;

// The window paints the picture fitted into its lower part.
win::LRESULT ExampleProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  switch (message) {
    case win::WM_PAINT: {
      win::PAINTSTRUCT ps;
      win::HDC dc = win::BeginPaint(window, &ps);
      win::RECT client;
      win::GetClientRect(window, &client);
      win::FillRect(dc, &client, win::GetSysColorBrush(win::COLOR_BTNFACE));
      picture.DrawModeToDC(dc, 10, 80, client.right - 20, client.bottom - 90, lumbrix::MemoryImage::Fit);
      win::EndPaint(window, &ps);
      return 0;
    }
    case win::WM_DESTROY: win::PostQuitMessage(0); return 0;
    default: return win::DefWindowProcA(window, message, wParam, lParam);
  }
}

win::HWND MakeWindow() {
  win::WNDCLASSEXA windowClass;
  windowClass.lpfnWndProc = ExampleProc;
  windowClass.hInstance = win::GetModuleHandleA(nullptr);
  windowClass.hCursor = win::LoadCursorA(nullptr, win::IDC_ARROW);
  windowClass.lpszClassName = kClassName;
  win::RegisterClassExA(&windowClass);
  return win::CreateWindowExA(0, kClassName, "Marquee labels", win::WS_OVERLAPPEDWINDOW | win::WS_VISIBLE, 80, 80,
                              kWidth, kHeight, nullptr, nullptr, windowClass.hInstance, nullptr);
}

int RunHeadless(win::HWND window, const std::string& snapshot) {
  win::ScopedVirtualClock clock;
  for (int ms = 0; ms < 2000; ms += 100) {
    clock.clock().Advance(100);
    win::user::PumpPendingMessages();
  }
  if (!win::display::SnapshotWindow(window, snapshot)) {
    std::fprintf(stderr, "marquee-window: cannot write %s\n", snapshot.c_str());
    return 1;
  }
  win::DestroyWindow(window);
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
  if (argc == 3 && std::string(argv[1]) == "--snapshot") {
    snapshot = argv[2];
  } else if (argc != 1) {
    std::fprintf(stderr, "usage: marquee-window [--snapshot FILE]\n");
    return 2;
  }
  const bool shown = snapshot.empty() && std::getenv("DISPLAY") != nullptr;
  if (snapshot.empty() && !shown) snapshot = "marquee-window.png";
  win::display::Initialize(shown);
  win::InitCommonControls();
  // Starts GDI+ (once per process) and makes the link font; before any label.
  lumbrix::MarqueeLabel::ModuleStartup();

  picture.LoadFromBytes(GradientPng(160, 90));
  const win::HWND window = MakeWindow();

  // Texts reach the controls in the ANSI code page (936): Chinese written
  // in UTF-8 source goes through win::AnsiText once.
  lumbrix::MarqueeLabel news, ticker;
  news.Create(window, 10, 10, kWidth - 40, 20, true, lumbrix::MarqueeLabel::Leftward);
  news.SetText(win::AnsiText("欢迎使用跑马灯标签：文字从右向左连续滚动。"));
  news.SetForeColor(win::RGB(255, 0, 0));
  news.SetInterval(100);
  ticker.Create(window, 10, 35, kWidth - 40, 40, true, lumbrix::MarqueeLabel::Upward);
  ticker.SetText(win::AnsiText("第二个标签向上滚动，悬停时暂停。"));
  ticker.SetHorizontalAlignment(1);
  ticker.SetPauseOnHover(true);
  ticker.SetInterval(150);

  return shown ? RunShown() : RunHeadless(window, snapshot);
}
