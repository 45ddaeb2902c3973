// What the DIB-surface and canvas tests look at: the ARGB pixels of a GDI
// bitmap, a brush of one colour, and windows of the headless window system
// whose client areas show known pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "graphics/GdipBrush.h"
#include "platform/display/Display.h"
#include "platform/gdiplus/GdiPlusHandles.h"
#include "platform/user/User.h"

namespace lumbrix::testing {

inline constexpr win::ARGB kOpaqueRed = 0xFFFF0000;
inline constexpr win::ARGB kOpaqueBlue = 0xFF0000FF;
inline constexpr win::ARGB kOpaqueBlack = 0xFF000000;

// The pixel of a GDI bitmap as ARGB with its alpha, read natively so that
// looking records no status.
inline win::ARGB ArgbOf(win::HBITMAP bitmap, int x, int y) {
  win::UniqueGpBitmap picture;
  EXPECT_EQ(win::GdipCreateBitmapFromHBITMAP(bitmap, nullptr, picture.put()), win::Ok);
  win::ARGB color = 0;
  EXPECT_EQ(win::GdipBitmapGetPixel(picture.get(), x, y, &color), win::Ok);
  return color;
}

// A solid brush of one colour.
struct SolidBrush {
  explicit SolidBrush(win::ARGB color) { EXPECT_TRUE(brush.CreateSolid(color)); }
  GdipColorBrush brush;
};

// A top-level window whose client area shows red on its left half and blue
// on its right half, painted before the constructor returns.
class PaintedWindow {
 public:
  static constexpr int kClientWidth = 40;
  static constexpr int kClientHeight = 30;

  PaintedWindow(int x, int y, win::DWORD style = win::WS_POPUP | win::WS_VISIBLE, win::DWORD exStyle = 0) {
    static const bool registered = [] {
      win::display::Initialize(false);
      win::WNDCLASSEXA windowClass{};
      windowClass.cbSize = sizeof windowClass;
      windowClass.lpfnWndProc = Paint;
      windowClass.lpszClassName = "LumbrixCanvasPainted";
      return win::RegisterClassExA(&windowClass) != 0;
    }();
    EXPECT_TRUE(registered);
    win::RECT outer{0, 0, kClientWidth, kClientHeight};
    win::AdjustWindowRectEx(&outer, style, win::FALSE, exStyle);
    window_ = win::CreateWindowExA(exStyle, "LumbrixCanvasPainted", "painted", style, x, y, outer.right - outer.left,
                                   outer.bottom - outer.top, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(window_, nullptr);
    win::UpdateWindow(window_);
  }
  ~PaintedWindow() { win::DestroyWindow(window_); }
  PaintedWindow(const PaintedWindow&) = delete;
  PaintedWindow& operator=(const PaintedWindow&) = delete;
  win::HWND Get() const { return window_; }

 private:
  static win::LRESULT Paint(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    if (message != win::WM_PAINT) return win::DefWindowProcA(window, message, wParam, lParam);
    win::PAINTSTRUCT paint{};
    const win::HDC dc = win::BeginPaint(window, &paint);
    const win::RECT left{0, 0, kClientWidth / 2, kClientHeight};
    const win::RECT right{kClientWidth / 2, 0, kClientWidth, kClientHeight};
    const win::HBRUSH red = win::CreateSolidBrush(win::RGB(255, 0, 0));
    const win::HBRUSH blue = win::CreateSolidBrush(win::RGB(0, 0, 255));
    win::FillRect(dc, &left, red);
    win::FillRect(dc, &right, blue);
    win::DeleteObject(red);
    win::DeleteObject(blue);
    win::EndPaint(window, &paint);
    return 0;
  }

  win::HWND window_ = nullptr;
};

}  // namespace lumbrix::testing
