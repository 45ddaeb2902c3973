// Reads an animated GIF one frame at a time: opening it only walks the
// blocks (frame count, delays); a frame's pixels are decompressed when it is
// asked for and composed over the frames before it on a canvas of palette
// indices, then scaled to cover a box. The canvas holds only the part of the
// picture the box shows (covering a box of another shape crops the rest),
// and is freed once the last frame has been read, so what stays is the
// boxes the caller keeps. A first frame that covers the whole picture is
// scaled row by row as it is decoded, with no canvas: a still picture never
// has one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace win::comctl {

class GifFrames {
 public:
  // Frames of a GIF that uses one global palette and keeps or clears its
  // frames; nothing for anything else (the caller then decodes it another way).
  static std::optional<GifFrames> Open(std::span<const std::uint8_t> bytes);

  int Width() const { return width_; }
  int Height() const { return height_; }
  std::size_t Count() const { return frames_.size(); }
  // The bytes the GIF takes, up to its end (trailer) or its last whole frame.
  std::size_t Length() const { return length_; }
  // The frame's delay in hundredths of a second as written (0 when none).
  int DelayHundredths(std::size_t index) const { return frames_[index].delay; }

  // Frame `index` scaled to cover a box of `boxWidth` x `boxHeight`
  // premultiplied BGRA pixels (centred, cropped); each box pixel averages
  // the picture pixels under it. False when the frame's data is broken.
  bool Draw(std::size_t index, std::uint8_t* box, int boxWidth, int boxHeight, int boxStride);
  // Frees the canvas; a later Draw starts again from the first frame.
  void ReleaseCanvas();

 private:
  struct Frame {
    std::size_t data = 0;  // offset of the LZW code size byte
    int left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    int transparent = -1;
    int disposal = 0;
    int delay = 0;
  };
  struct Coverage {  // per box column and row: the picture's [start, end)
    std::vector<int> columnStart, columnEnd, rowStart, rowEnd;
  };
  struct Lanes {
    std::uint64_t alphaRed[257] = {}, greenBlue[257] = {};
  };
  struct Crop {  // the part of the picture a canvas holds
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Crop&) const = default;
  };
  bool Compose(std::size_t index, const Crop& crop);
  bool Apply(const Frame& frame);
  Coverage Cover(int boxWidth, int boxHeight) const;
  Lanes ColourLanes() const;
  void Scale(const Coverage& c, std::uint8_t* box, int boxWidth, int boxHeight, int boxStride) const;
  bool CoversPicture(const Frame& frame) const;
  bool DrawFirstFrame(std::uint8_t* box, int boxWidth, int boxHeight, int boxStride) const;

  std::span<const std::uint8_t> bytes_;
  std::size_t length_ = 0;
  int width_ = 0, height_ = 0;
  // The canvas entry of picture pixel (x, y), which the crop holds.
  std::size_t At(int x, int y) const {
    return std::size_t(y - crop_.top) * std::size_t(crop_.right - crop_.left) + std::size_t(x - crop_.left);
  }
  void Set(std::size_t pixel, std::uint8_t index) {
    canvas_[pixel] = index;
    blank_[pixel / 64] &= ~(std::uint64_t(1) << pixel % 64);
  }
  void Clear(std::size_t pixel) { blank_[pixel / 64] |= std::uint64_t(1) << pixel % 64; }
  // Pixels [from, to) as drawn.
  void MarkDrawn(std::size_t from, std::size_t to);
  // The palette index there, or 256 where no frame has drawn.
  std::size_t IndexAt(std::size_t pixel) const { return blank_[pixel / 64] >> pixel % 64 & 1 ? 256 : canvas_[pixel]; }

  std::uint32_t palette_[256] = {};  // opaque colours
  std::vector<Frame> frames_;
  Crop crop_;
  std::vector<std::uint8_t> canvas_;  // palette indices of the cropped picture
  std::vector<std::uint64_t> blank_;  // one bit a pixel: nothing drawn there yet
  std::size_t composed_ = 0;          // frames composed on the canvas
};

}  // namespace win::comctl
