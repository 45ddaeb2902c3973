// A shadow window round an owner window, with the skin and the pictures the
// layered window shows, for the shadow window tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/user/User.h"
#include "skin/NineGridSkin.h"
#include "skin/ShadowWindow.h"
#include "tests/skin/SkinPictures.h"

namespace lumbrix::testing {

// What a layered window shows, as premultiplied ARGB words.
class Shown {
 public:
  explicit Shown(win::HWND window) : picture_(win::display::ComposeWindow(window)) {
    win::BITMAP record{};
    EXPECT_EQ(win::GetObjectA(picture_.get(), sizeof record, &record), int(sizeof record));
    width_ = record.bmWidth;
    height_ = record.bmHeight;
    const auto* bytes = static_cast<const std::uint8_t*>(record.bmBits);
    for (int y = 0; y < height_; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(bytes + std::size_t(y) * record.bmWidthBytes);
      pixels_.insert(pixels_.end(), row, row + width_);
    }
  }
  std::uint32_t At(int x, int y) const { return pixels_[std::size_t(y) * width_ + x]; }
  int Alpha(int x, int y) const { return int(At(x, y) >> 24); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<std::uint32_t>& Pixels() const { return pixels_; }

 private:
  win::UniqueHbitmap picture_;
  int width_ = 0, height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

class ShadowFixture : public ::testing::Test {
 protected:
  static constexpr int kOwnerX = 200, kOwnerY = 150;

  // An owner of `ownerWidth` x `ownerHeight` and its shadow window, sized
  // as a creator sizes it, with no properties yet.
  void MakeWindows(int ownerWidth, int ownerHeight, int shadowWidth) {
    win::display::Initialize(false);
    static const std::string shadowClass = [] {
      std::string name;
      EXPECT_TRUE(RegisterShadowClass("SkinTestShadow", ShadowWindowProc, nullptr, name));
      win::WNDCLASSEXA owner;
      owner.lpfnWndProc = win::DefWindowProcA;
      owner.lpszClassName = "SkinTestOwner";
      EXPECT_NE(win::RegisterClassExA(&owner), 0);
      return name;
    }();
    owner_ = win::CreateWindowExA(0, "SkinTestOwner", "", win::WS_POPUP | win::WS_VISIBLE, kOwnerX, kOwnerY, ownerWidth,
                                  ownerHeight, nullptr, nullptr, nullptr, nullptr);
    shadow_ = win::CreateWindowExA(win::WS_EX_LAYERED, shadowClass.c_str(), "", win::WS_POPUP, 0, 0,
                                   ownerWidth + 2 * shadowWidth, ownerHeight + 2 * shadowWidth, owner_, nullptr,
                                   nullptr, nullptr);
    ASSERT_NE(owner_, nullptr);
    ASSERT_NE(shadow_, nullptr);
    shadowWidth_ = shadowWidth;
  }
  void TearDown() override {
    win::DestroyWindow(shadow_);
    win::DestroyWindow(owner_);
  }

  void SetProperties(int cornerSize, SkinAddress skin) {
    win::SetPropA(shadow_, kShadowOwnerProperty, reinterpret_cast<win::HANDLE>(owner_));
    win::SetPropA(shadow_, kShadowWidthProperty, reinterpret_cast<win::HANDLE>(std::intptr_t(shadowWidth_)));
    win::SetPropA(shadow_, kShadowCornerProperty, reinterpret_cast<win::HANDLE>(std::intptr_t(cornerSize)));
    win::SetPropA(shadow_, kShadowSkinProperty, reinterpret_cast<win::HANDLE>(skin));
  }
  // The size message a creator's resize brings, with the window's own size.
  void SendSize() {
    win::RECT client{};
    win::GetClientRect(shadow_, &client);
    SendSize(client.right, client.bottom);
  }
  void SendSize(int width, int height) { win::SendMessageA(shadow_, win::WM_SIZE, 0, win::MAKELPARAM(width, height)); }
  std::intptr_t Property(const char* name) const {
    return reinterpret_cast<std::intptr_t>(win::GetPropA(shadow_, name));
  }

  // A skin that paints every pixel opaque.
  NineGridSkin opaque_;
  win::HWND owner_ = nullptr;
  win::HWND shadow_ = nullptr;
  int shadowWidth_ = 0;
};

}  // namespace lumbrix::testing
