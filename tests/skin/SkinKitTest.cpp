// The skin kit's start-up: the GDI+ session, the class icon from the
// executable's resources, the shadow class and the completion text.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "graphics/GdipGraphics.h"
#include "platform/kernel/CodePage.h"
#include "platform/user/ResourceTable.h"
#include "skin/ShadowWindow.h"
#include "skin/SkinKit.h"
#include "tests/skin/SkinPictures.h"
#include "tests/support/Dib.h"

namespace lumbrix {
namespace {

constexpr win::ARGB kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u;

// A 32 x 32 icon picture of one colour, kept for the process (the
// resource table refers to it).
std::string_view IconPng(win::ARGB color) {
  static std::array<std::string, 2> kept;
  std::string& slot = kept[color == kRed ? 0 : 1];
  if (slot.empty()) {
    const SkinBytes png = testing::PngOf(32, 32, [color](int, int) { return color; });
    slot.assign(png.begin(), png.end());
  }
  return slot;
}

class SkinKitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each case starts with the class name free, as a process does.
    win::UnregisterClassA(kShadowClassName, nullptr);
    win::UnregisterClassA(Suffixed().c_str(), nullptr);
  }
  void TearDown() override { win::SetModuleResources({}); }

  static std::string Suffixed() {
    return kShadowClassName + std::to_string(reinterpret_cast<std::uintptr_t>(&ShadowWindowProc));
  }
  // The colour of the class icon drawn at its own size, and that size.
  static void ExpectClassIcon(win::ARGB color) {
    win::WNDCLASSEXA info{};
    ASSERT_TRUE(win::GetClassInfoExA(nullptr, SkinKitShadowClass().c_str(), &info));
    ASSERT_NE(info.hIcon, nullptr);
    EXPECT_EQ(info.hIcon, SkinKitIcon());
    testing::Dib dib(32, 32);
    ASSERT_TRUE(win::DrawIconEx(dib.dc, 0, 0, info.hIcon, 0, 0, 0, nullptr, win::DI_NORMAL));
    EXPECT_EQ(dib.At(0, 0), color);
    EXPECT_EQ(dib.At(15, 15), color);
    EXPECT_EQ(dib.At(16, 16), 0u) << "the icon is 16 x 16";
  }
};

TEST_F(SkinKitTest, TakesIcon129First) {
  const std::array<win::ResourceEntry, 2> table{{
      {win::MAKEINTRESOURCEA(kSkinIconId), win::IMAGE_ICON, IconPng(kRed)},
      {kSkinFallbackIcon, win::IMAGE_ICON, IconPng(kGreen)},
  }};
  win::SetModuleResources(table);
  SkinKitStartup();
  EXPECT_EQ(SkinKitShadowClass(), kShadowClassName);
  ExpectClassIcon(kRed);
}

TEST_F(SkinKitTest, TakesTheDefaultIconWhen129IsMissing) {
  const std::array<win::ResourceEntry, 1> table{{{kSkinFallbackIcon, win::IMAGE_ICON, IconPng(kGreen)}}};
  win::SetModuleResources(table);
  SkinKitStartup();
  ExpectClassIcon(kGreen);
}

TEST_F(SkinKitTest, WithoutAnIconTheClassHasNone) {
  win::SetModuleResources({});
  SkinKitStartup();
  EXPECT_EQ(SkinKitIcon(), nullptr);
  win::WNDCLASSEXA info{};
  ASSERT_TRUE(win::GetClassInfoExA(nullptr, kShadowClassName, &info));
  EXPECT_EQ(info.hIcon, nullptr);
}

TEST_F(SkinKitTest, ASecondRunOpensNoSecondSessionAndTakesTheSuffixedName) {
  SkinKitStartup();
  EXPECT_TRUE(SkinKitHasGdiplusSession());
  const win::ULONG_PTR token = SkinKitGdiplusToken();
  EXPECT_EQ(SkinKitShadowClass(), kShadowClassName);
  SkinKitStartup();
  EXPECT_TRUE(SkinKitHasGdiplusSession());
  EXPECT_EQ(SkinKitGdiplusToken(), token);
  EXPECT_EQ(SkinKitShadowClass(), Suffixed());
}

TEST_F(SkinKitTest, SetsTheCompletionTextThatReleaseHandsToTheOwner) {
  SkinKitStartup();
  EXPECT_EQ(CompletionText(), win::AnsiText("绘画完毕"));
}

}  // namespace
}  // namespace lumbrix
