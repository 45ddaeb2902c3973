// A picture box's kept frames: the first whole, later ones as their changes,
// each drawn back exactly.
#include "platform/comctl/KeptFrames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/gdi/GdiInternal.h"

namespace win::comctl {
namespace {

constexpr int kWidth = 60, kHeight = 40;
using Pixels = std::vector<std::uint32_t>;

UniqueHbitmap BitmapOf(const Pixels& pixels) {
  UniqueHbitmap bitmap(CreateCompatibleBitmap(nullptr, kWidth, kHeight));
  const gdi::PixelView view = gdi::PixelsOf(bitmap.get());
  for (int y = 0; y < kHeight; ++y)
    std::memcpy(view.data + std::size_t(y) * view.stride, &pixels[std::size_t(y) * kWidth], kWidth * 4);
  gdi::MarkBitmapDirty(bitmap.get());
  return bitmap;
}

Pixels Drawn(const KeptFrames& frames, std::size_t index) {
  const UniqueHbitmap target(CreateCompatibleBitmap(nullptr, kWidth, kHeight));
  {
    const UniqueHdc dc(CreateCompatibleDC(nullptr));
    const ScopedSelectObject selected(dc.get(), target.get());
    frames.DrawOnto(dc.get(), index);
  }
  const gdi::PixelView view = gdi::PixelsOf(target.get());
  Pixels out(std::size_t(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y)
    std::memcpy(&out[std::size_t(y) * kWidth], view.data + std::size_t(y) * view.stride, kWidth * 4);
  return out;
}

// Opaque pixels (as the box's frames are) with a changed rectangle.
Pixels Changed(Pixels pixels, int left, int top, int right, int bottom, std::mt19937& random) {
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) pixels[std::size_t(y) * kWidth + std::size_t(x)] = 0xFF000000u | random();
  return pixels;
}

TEST(KeptFrames, LaterFramesKeepOnlyWhatChangedAndAllDrawBackExactly) {
  std::mt19937 random(3);
  std::vector<Pixels> frames;
  frames.push_back(Changed(Pixels(std::size_t(kWidth) * kHeight), 0, 0, kWidth, kHeight, random));
  frames.push_back(Changed(frames.back(), 10, 5, 25, 30, random));          // a part
  frames.push_back(frames.back());                                          // nothing
  frames.push_back(Changed(frames.back(), 0, 0, kWidth, kHeight, random));  // everything
  frames.push_back(Changed(frames.back(), 59, 39, 60, 40, random));         // the last pixel

  KeptFrames kept;
  kept.Reset(frames.size());
  const std::size_t whole = std::size_t(kWidth) * kHeight * 4;
  const std::size_t expected[] = {whole, whole + 15 * 25 * 4, whole + 15 * 25 * 4, 2 * whole + 15 * 25 * 4,
                                  2 * whole + 15 * 25 * 4 + 4};
  for (std::size_t i = 0; i < frames.size(); ++i) {
    kept.Keep(i, BitmapOf(frames[i]));
    EXPECT_EQ(kept.KeptBytes(), expected[i]) << "frame " << i;
  }
  EXPECT_TRUE(kept.AllDrawn());
  for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(Drawn(kept, i), frames[i]) << "frame " << i;
}

// After a frame that would not decode there is nothing to change: the next
// one is kept whole, and the broken one is not drawn from.
TEST(KeptFrames, AFrameAfterABrokenOneIsKeptWhole) {
  std::mt19937 random(5);
  const Pixels first = Changed(Pixels(std::size_t(kWidth) * kHeight), 0, 0, kWidth, kHeight, random);
  const Pixels third = Changed(first, 1, 1, 3, 3, random);
  KeptFrames kept;
  kept.Reset(3);
  kept.Keep(0, BitmapOf(first));
  kept.MarkBroken(1);
  kept.Keep(2, BitmapOf(third));
  EXPECT_TRUE(kept.Broken(1));
  EXPECT_EQ(kept.KeptBytes(), 2 * std::size_t(kWidth) * kHeight * 4);
  EXPECT_EQ(Drawn(kept, 2), third);
  EXPECT_EQ(Drawn(kept, 0), first);
}

}  // namespace
}  // namespace win::comctl
