// What the surface tests draw on and look at: a bitmap with a surface over
// it, a memory DC over a DIB, and a top-level window of the headless window
// system.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "graphics/GdipBitmap.h"
#include "graphics/GdipGraphics.h"
#include "platform/display/Display.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

namespace lumbrix::testing {

// A transparent bitmap and a surface over it, drawn with whole pixels.
struct Picture {
  Picture(int width, int height) {
    EXPECT_TRUE(bitmap.Create(width, height));
    EXPECT_TRUE(graphics.FromImage(bitmap));
    win::GdipSetSmoothingMode(graphics.DrawingGraphics(), win::SmoothingModeNone);
  }
  ~Picture() { graphics.Release(); }
  // Read natively: looking records no status.
  win::ARGB At(int x, int y) {
    win::ARGB color = 0;
    win::GdipBitmapGetPixel(bitmap.HandleAs<win::GpBitmap>(), x, y, &color);
    return color;
  }
  std::uint8_t AlphaAt(int x, int y) { return static_cast<std::uint8_t>(At(x, y) >> 24); }

  GdipBitmap bitmap;
  GdipGraphics graphics;
};

// A memory DC with a top-down 32-bit DIB section selected.
struct MemoryDC {
  MemoryDC(int pixelsWide, int height) : width(pixelsWide) {
    win::BITMAPINFO info{};
    info.bmiHeader = {sizeof(win::BITMAPINFOHEADER), pixelsWide, -height, 1, 32, win::BI_RGB, 0, 0, 0, 0, 0};
    bitmap = win::CreateDIBSection(nullptr, &info, win::DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
    dc = win::CreateCompatibleDC(nullptr);
    previous = win::SelectObject(dc, bitmap);
  }
  ~MemoryDC() {
    win::SelectObject(dc, previous);
    win::DeleteDC(dc);
    win::DeleteObject(bitmap);
  }
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;
  std::uint32_t At(int x, int y) const { return bits[y * width + x]; }

  int width;
  win::HBITMAP bitmap = nullptr;
  win::HDC dc = nullptr;
  win::HGDIOBJ previous = nullptr;
  std::uint32_t* bits = nullptr;
};

// A visible top-level window, destroyed with the object.
class HostWindow {
 public:
  HostWindow() {
    static const bool registered = [] {
      win::display::Initialize(false);
      win::WNDCLASSEXA windowClass{};
      windowClass.cbSize = sizeof windowClass;
      windowClass.lpfnWndProc = win::DefWindowProcA;
      windowClass.lpszClassName = "LumbrixSurfaceHost";
      return win::RegisterClassExA(&windowClass) != 0;
    }();
    EXPECT_TRUE(registered);
    window_ = win::CreateWindowExA(0, "LumbrixSurfaceHost", "", win::WS_POPUP | win::WS_VISIBLE, 0, 0, 64, 48, nullptr,
                                   nullptr, nullptr, nullptr);
    EXPECT_NE(window_, nullptr);
  }
  ~HostWindow() { win::DestroyWindow(window_); }
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;
  win::HWND Get() const { return window_; }
  void SetProperty(const char* name, std::intptr_t value) {
    win::SetPropA(window_, name, reinterpret_cast<win::HANDLE>(value));
  }

 private:
  win::HWND window_ = nullptr;
};

}  // namespace lumbrix::testing
