// The frames of an animation as a picture box keeps them at its size: the
// first whole, and each later one only where it differs from the frame
// before it (a banner's frames usually change a part of the picture), or
// whole when most of it changed or the frame before is not kept. A frame is
// drawn again from the nearest whole one and the changes after it.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/gdi/GdiHandles.h"

namespace win::comctl {

class KeptFrames {
 public:
  // `count` frames, none kept yet.
  void Reset(std::size_t count);
  std::size_t Count() const { return frames_.size(); }
  // Kept, or found broken: either way not to be decoded again.
  bool Drawn(std::size_t index) const { return frames_[index].drawn; }
  bool Broken(std::size_t index) const { return frames_[index].broken; }
  bool AllDrawn() const;
  void MarkBroken(std::size_t index);
  // Keeps frame `index`, given whole as a bitmap of the box's size.
  void Keep(std::size_t index, UniqueHbitmap whole);
  // Draws kept frame `index` onto `dc` at (0, 0).
  void DrawOnto(HDC dc, std::size_t index) const;
  // The bytes of pixels kept, all frames together.
  std::size_t KeptBytes() const;

 private:
  struct Kept {
    UniqueHbitmap pixels;  // the whole frame, or only `part` of it; none when nothing changed
    RECT part{};           // where `pixels` go in the box
    bool whole = false;
    bool drawn = false;
    bool broken = false;
  };
  // Where `frame` differs from what `before` shows; empty when nowhere.
  static RECT Difference(HBITMAP frame, HBITMAP before);

  std::vector<Kept> frames_;
};

}  // namespace win::comctl
