/*
 * Keeps each drawn frame either whole or as the rectangle where it differs from the frame before,
 * and rebuilds a frame by blitting the nearest whole frame and then every later part up to it.
 * Keep rebuilds the frame before through that same DrawOnto chain and compares against it, so each
 * part records the change from what DrawOnto itself shows for the frame before.
 */
#include "platform/comctl/KeptFrames.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/gdi/GdiInternal.h"

namespace win::comctl {

namespace {

// A changed part bigger than this share of the box is kept whole instead:
// the saving would be small and every later frame would draw more.
constexpr int kWholeAbovePercent = 75;

const std::uint32_t* Row(const gdi::PixelView& view, int y) {
  return reinterpret_cast<const std::uint32_t*>(view.data + std::size_t(y) * view.stride);
}

void Blit(HDC dc, const RECT& at, HBITMAP pixels) {
  const UniqueHdc source(CreateCompatibleDC(nullptr));
  const ScopedSelectObject selected(source.get(), pixels);
  BitBlt(dc, at.left, at.top, at.right - at.left, at.bottom - at.top, source.get(), 0, 0, SRCCOPY);
}

}  // namespace

// Clearing first makes every entry a fresh Kept; resizing alone would keep the earlier entries
// below `count`.
void KeptFrames::Reset(std::size_t count) {
  frames_.clear();
  frames_.resize(count);
}

bool KeptFrames::AllDrawn() const {
  return std::all_of(frames_.begin(), frames_.end(), [](const Kept& k) { return k.drawn; });
}

void KeptFrames::MarkBroken(std::size_t index) {
  frames_[index] = Kept{};
  frames_[index].drawn = frames_[index].broken = true;
}

RECT KeptFrames::Difference(HBITMAP frame, HBITMAP before) {
  const gdi::PixelView a = gdi::PixelsOf(frame), b = gdi::PixelsOf(before);
  RECT changed{a.width, a.height, 0, 0};
  for (int y = 0; y < a.height; ++y) {
    const std::uint32_t *ra = Row(a, y), *rb = Row(b, y);
    // Equal rows are skipped whole. In a differing row both scans stop, because some column
    // differs. Rows come in order, so bottom ends up one past the last differing row. For example,
    // differences in row 3 at columns 2 to 4 and in row 5 at column 1 give {1, 3, 5, 6}.
    if (std::memcmp(ra, rb, std::size_t(a.width) * 4) == 0) continue;
    int left = 0, right = a.width;
    while (ra[left] == rb[left]) ++left;
    while (ra[right - 1] == rb[right - 1]) --right;
    changed = RECT{std::min<LONG>(changed.left, left), std::min<LONG>(changed.top, y),
                   std::max<LONG>(changed.right, right), y + 1};
  }
  // When no row differs, left stays at the width and right at 0, which yields an empty RECT.
  return changed.left < changed.right ? changed : RECT{};
}

void KeptFrames::Keep(std::size_t index, UniqueHbitmap whole) {
  Kept& kept = frames_[index];
  kept = Kept{};
  kept.drawn = true;
  const gdi::PixelView view = gdi::PixelsOf(whole.get());
  const RECT box{0, 0, view.width, view.height};
  // A first frame, or one after a frame that is not kept or is broken, has no picture to compare
  // against, so it is kept whole.
  if (index == 0 || !frames_[index - 1].drawn || frames_[index - 1].broken) {
    kept.whole = true;
    kept.part = box;
    kept.pixels = std::move(whole);
    return;
  }
  const UniqueHbitmap before(CreateCompatibleBitmap(nullptr, view.width, view.height));
  {
    const UniqueHdc dc(CreateCompatibleDC(nullptr));
    const ScopedSelectObject selected(dc.get(), before.get());
    DrawOnto(dc.get(), index - 1);
  }
  const RECT changed = Difference(whole.get(), before.get());
  const long area = long(changed.right - changed.left) * (changed.bottom - changed.top);
  // For example, in a 100 x 100 box a 90 x 90 change gives 810000 > 750000, so the frame is kept
  // whole.
  if (area * 100 > long(view.width) * view.height * kWholeAbovePercent) {
    kept.whole = true;
    kept.part = box;
    kept.pixels = std::move(whole);
    return;
  }
  kept.part = changed;
  // An unchanged frame keeps no pixels; DrawOnto then skips it, and the frame before stands.
  if (area == 0) return;  // the same picture as the frame before
  kept.pixels.reset(CreateCompatibleBitmap(nullptr, changed.right - changed.left, changed.bottom - changed.top));
  const UniqueHdc dc(CreateCompatibleDC(nullptr));
  const ScopedSelectObject selected(dc.get(), kept.pixels.get());
  const UniqueHdc source(CreateCompatibleDC(nullptr));
  const ScopedSelectObject wholeSelected(source.get(), whole.get());
  BitBlt(dc.get(), 0, 0, changed.right - changed.left, changed.bottom - changed.top, source.get(), changed.left,
         changed.top, SRCCOPY);
}

void KeptFrames::DrawOnto(HDC dc, std::size_t index) const {
  std::size_t first = index;
  while (first > 0 && !frames_[first].whole) --first;
  for (std::size_t i = first; i <= index; ++i)
    if (frames_[i].pixels) Blit(dc, frames_[i].part, frames_[i].pixels.get());
}

std::size_t KeptFrames::KeptBytes() const {
  std::size_t bytes = 0;
  for (const Kept& k : frames_)
    if (k.pixels) bytes += std::size_t(k.part.right - k.part.left) * std::size_t(k.part.bottom - k.part.top) * 4;
  return bytes;
}

}  // namespace win::comctl
