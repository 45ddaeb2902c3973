#include "platform/comctl/GifFrames.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <utility>

namespace win::comctl {

namespace {

// Larger pictures are left to the general decoder rather than given a canvas.
constexpr int kMaxPixels = 8192 * 8192;

// A cursor over the file that never reads past its end.
struct Reader {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
  bool ok = true;
  std::uint8_t Byte() {
    if (at >= bytes.size()) {
      ok = false;
      return 0;
    }
    return bytes[at++];
  }
  int Word() {
    const int low = Byte();
    return low | Byte() << 8;
  }
  void Skip(std::size_t n) {
    if (bytes.size() - at < n) ok = false;
    at = std::min(bytes.size(), at + n);
  }
  // Skips a chain of data sub-blocks up to its empty terminator.
  void SkipSubBlocks() {
    for (std::uint8_t n = Byte(); ok && n != 0; n = Byte()) Skip(n);
  }
};

// The variable-width codes of an image, read across its data sub-blocks.
class CodeReader {
 public:
  explicit CodeReader(Reader& in) : in_(in) {}
  // False when the sub-blocks end before the code does.
  bool Next(int size, int& code) {
    while (count_ < size) {
      if (left_ == 0) {
        left_ = in_.Byte();
        if (!in_.ok || left_ == 0) return false;
      }
      bits_ |= std::uint32_t(in_.Byte()) << count_;
      count_ += 8;
      --left_;
    }
    code = int(bits_ & ((1u << size) - 1));
    bits_ >>= size;
    count_ -= size;
    return true;
  }

 private:
  Reader& in_;
  std::size_t left_ = 0;
  std::uint32_t bits_ = 0;
  int count_ = 0;
};

// Decompresses an image's LZW codes into `sink`, `pixels` at most, in
// order. A string that fits in the sink's current row is written there
// straight from the table; others go through a stack one index at a time.
// False on a code that refers to nothing.
template <typename Sink>
bool DecodeLzw(Reader& in, std::size_t pixels, Sink& sink) {
  const int minCodeSize = in.Byte();
  if (minCodeSize < 2 || minCodeSize > 11) return false;
  const int clear = 1 << minCodeSize, end = clear + 1;
  std::vector<std::uint16_t> prefix(4096), length(4096, 1);
  std::vector<std::uint8_t> suffix(4096), stack(4097);
  for (int i = 0; i < clear; ++i) suffix[std::size_t(i)] = std::uint8_t(i);
  CodeReader codes(in);
  int codeSize = minCodeSize + 1, next = clear + 2, previous = -1, code = 0;
  std::uint8_t first = 0;
  while (pixels > 0 && codes.Next(codeSize, code)) {
    if (code == clear) {
      codeSize = minCodeSize + 1;
      next = clear + 2;
      previous = -1;
      continue;
    }
    if (code == end) break;
    if (previous < 0) {
      if (code >= clear) return false;
      sink.Put(first = std::uint8_t(code));
      --pixels;
      previous = code;
      continue;
    }
    if (code > next) return false;
    const bool repeat = code == next;  // the previous string and its own first index
    const std::size_t size = repeat ? std::size_t(length[std::size_t(previous)]) + 1 : length[std::size_t(code)];
    int walk = repeat ? previous : code;
    if (size <= std::min(pixels, sink.Room())) {
      std::uint8_t* out = sink.Here();
      std::size_t at = size - 1;
      if (repeat) out[at--] = first;
      for (; walk >= clear; walk = prefix[std::size_t(walk)]) out[at--] = suffix[std::size_t(walk)];
      out[0] = first = std::uint8_t(walk);
      sink.Advance(size);
      pixels -= size;
    } else {
      std::size_t depth = 0;
      if (repeat) stack[depth++] = first;
      for (; walk >= clear; walk = prefix[std::size_t(walk)]) stack[depth++] = suffix[std::size_t(walk)];
      stack[depth++] = first = std::uint8_t(walk);
      for (; depth > 0 && pixels > 0; --pixels) sink.Put(stack[--depth]);
    }
    if (next < 4096) {
      prefix[std::size_t(next)] = std::uint16_t(previous);
      suffix[std::size_t(next)] = first;
      length[std::size_t(next)] = std::uint16_t(length[std::size_t(previous)] + 1);
      ++next;
      if (next == 1 << codeSize && codeSize < 12) ++codeSize;
    }
    previous = code;
  }
  return true;
}

// The picture row of each decoded row of an interlaced frame.
std::vector<int> RowOrder(int height, bool interlaced) {
  std::vector<int> rows;
  rows.reserve(std::size_t(std::max(0, height)));
  if (!interlaced) {
    for (int y = 0; y < height; ++y) rows.push_back(y);
    return rows;
  }
  for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
    for (int y = start; y < height; y += step) rows.push_back(y);
  return rows;
}

}  // namespace

std::optional<GifFrames> GifFrames::Open(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 13 || (std::memcmp(bytes.data(), "GIF87a", 6) != 0 && std::memcmp(bytes.data(), "GIF89a", 6) != 0))
    return std::nullopt;
  GifFrames gif;
  gif.bytes_ = bytes;
  Reader in{bytes, 6};
  gif.width_ = in.Word();
  gif.height_ = in.Word();
  const std::uint8_t packed = in.Byte();
  in.Skip(2);  // background colour, aspect
  if (!(packed & 0x80) || gif.width_ == 0 || gif.height_ == 0 || std::int64_t(gif.width_) * gif.height_ > kMaxPixels)
    return std::nullopt;
  const int colours = 2 << (packed & 7);
  for (int i = 0; i < colours; ++i) {
    const std::uint32_t r = in.Byte(), g = in.Byte(), b = in.Byte();
    gif.palette_[i] = 0xFF000000u | r << 16 | g << 8 | b;
  }
  Frame pending;
  while (in.ok) {
    const std::uint8_t kind = in.Byte();
    if (kind == 0x3B) {
      gif.length_ = in.at;
      break;
    }
    if (!in.ok) break;  // a file cut short after whole frames
    if (kind == 0x21) {
      if (in.Byte() == 0xF9) {  // graphic control: the next frame's delay, transparency, disposal
        const std::size_t size = in.Byte(), start = in.at;
        if (size >= 4) {
          const std::uint8_t flags = in.Byte();
          pending.delay = in.Word();
          const int transparent = in.Byte();
          pending.transparent = flags & 1 ? transparent : -1;
          pending.disposal = (flags >> 2) & 7;
        }
        in.at = start;
        in.Skip(size);
      }
      in.SkipSubBlocks();
    } else if (kind == 0x2C) {
      Frame frame = pending;
      pending = Frame{};
      frame.left = in.Word();
      frame.top = in.Word();
      frame.width = in.Word();
      frame.height = in.Word();
      const std::uint8_t flags = in.Byte();
      frame.interlaced = flags & 0x40;
      // A frame's own palette or a frame restoring what was under it: not
      // kept on an index canvas.
      if (flags & 0x80 || frame.disposal == 3) return std::nullopt;
      frame.data = in.at;
      in.Skip(1);
      in.SkipSubBlocks();
      if (!in.ok) break;
      gif.frames_.push_back(frame);
      gif.length_ = in.at;
    } else {
      return std::nullopt;
    }
  }
  if (gif.frames_.empty()) return std::nullopt;
  return gif;
}

// Collects decoded indices one row at a time and hands each full row on.
template <typename Flush>
class RowSink {
 public:
  RowSink(std::size_t width, Flush flush) : line_(width), flush_(flush) {}
  std::size_t Room() const { return line_.size() - x_; }
  std::uint8_t* Here() { return line_.data() + x_; }
  void Advance(std::size_t n) {
    if ((x_ += n) == line_.size()) flush_(line_.data(), std::exchange(x_, 0));
  }
  void Put(std::uint8_t index) {
    line_[x_] = index;
    Advance(1);
  }
  // The indices of a row the data ended in.
  void Finish() {
    if (x_ > 0) flush_(line_.data(), std::exchange(x_, 0));
  }

 private:
  std::vector<std::uint8_t> line_;
  std::size_t x_ = 0;
  Flush flush_;
};

bool GifFrames::Apply(const Frame& frame) {
  Reader in{bytes_, frame.data};
  const std::vector<int> rows = RowOrder(frame.height, frame.interlaced);
  std::size_t row = 0;
  // One decoded row onto the canvas; the parts outside the crop and the
  // transparent pixels leave it as it is.
  auto flush = [&](const std::uint8_t* line, std::size_t count) {
    const int y = frame.top + rows[row++];
    const int from = std::max(frame.left, crop_.left), to = std::min(frame.left + int(count), crop_.right);
    if (y < crop_.top || y >= crop_.bottom || from >= to) return;
    const std::size_t start = At(from, y);
    line += from - frame.left;
    const std::size_t visible = std::size_t(to - from);
    if (frame.transparent < 0) {
      std::memcpy(canvas_.data() + start, line, visible);
      MarkDrawn(start, start + visible);
      return;
    }
    for (std::size_t i = 0; i < visible; ++i)
      if (line[i] != frame.transparent) Set(start + i, line[i]);
  };
  RowSink<decltype(flush)> sink(std::size_t(frame.width), flush);
  const bool ok = DecodeLzw(in, std::size_t(frame.width) * std::size_t(frame.height), sink);
  sink.Finish();
  return ok;
}

bool GifFrames::Compose(std::size_t index, const Crop& crop) {
  if (index < composed_ || canvas_.empty() || !(crop == crop_)) {
    crop_ = crop;
    const std::size_t pixels = std::size_t(crop.right - crop.left) * std::size_t(crop.bottom - crop.top);
    canvas_.assign(pixels, 0);
    blank_.assign((pixels + 63) / 64, ~std::uint64_t(0));
    composed_ = 0;
  }
  for (; composed_ <= index; ++composed_) {
    if (composed_ > 0 && frames_[composed_ - 1].disposal == 2) {  // the previous frame is cleared
      const Frame& gone = frames_[composed_ - 1];
      for (int y = std::max(crop_.top, gone.top); y < std::min(crop_.bottom, gone.top + gone.height); ++y)
        for (int x = std::max(crop_.left, gone.left); x < std::min(crop_.right, gone.left + gone.width); ++x)
          Clear(At(x, y));
    }
    if (!Apply(frames_[composed_])) {
      ReleaseCanvas();
      return false;
    }
  }
  return true;
}

// Which picture columns and rows each box pixel averages: the picture scaled
// to cover the box, centred, cropped.
GifFrames::Coverage GifFrames::Cover(int boxWidth, int boxHeight) const {
  const double scale = std::max(double(boxWidth) / width_, double(boxHeight) / height_);
  const double dw = width_ * scale, dh = height_ * scale;
  const double ox = (boxWidth - dw) / 2, oy = (boxHeight - dh) / 2, sx = width_ / dw, sy = height_ / dh;
  Coverage c;
  for (int x = 0; x < boxWidth; ++x) {
    c.columnStart.push_back(std::clamp(int((x - ox) * sx), 0, width_ - 1));
    c.columnEnd.push_back(std::clamp(int((x + 1 - ox) * sx), c.columnStart.back() + 1, width_));
  }
  for (int y = 0; y < boxHeight; ++y) {
    c.rowStart.push_back(std::clamp(int((y - oy) * sy), 0, height_ - 1));
    c.rowEnd.push_back(std::clamp(int((y + 1 - oy) * sy), c.rowStart.back() + 1, height_));
  }
  return c;
}

// Each colour as two pairs of 32-bit lanes (alpha, red) and (green, blue), so
// a sum of colours is two additions a pixel; entry 256 is nothing drawn.
GifFrames::Lanes GifFrames::ColourLanes() const {
  Lanes lanes;
  for (std::size_t i = 0; i < 256; ++i) {
    const std::uint32_t c = palette_[i];
    lanes.alphaRed[i] = std::uint64_t(c >> 24) << 32 | ((c >> 16) & 0xFF);
    lanes.greenBlue[i] = std::uint64_t((c >> 8) & 0xFF) << 32 | (c & 0xFF);
  }
  return lanes;
}

namespace {

// The average colour of n pixels from their lane sums. Four divisions a box
// pixel were most of the scaling's time; under 2^15 pixels a box pixel, a
// lane's sum (under 2^23) times ceil(2^39 / n), shifted down 39 bits, is the
// exact quotient. The few n of a picture keep their multipliers.
class Averager {
 public:
  std::uint32_t operator()(std::uint64_t alphaRed, std::uint64_t greenBlue, std::uint64_t n) {
    if (n >= kLimit) {
      return std::uint32_t((alphaRed >> 32) / n) << 24 | std::uint32_t((alphaRed & 0xFFFFFFFF) / n) << 16 |
             std::uint32_t((greenBlue >> 32) / n) << 8 | std::uint32_t((greenBlue & 0xFFFFFFFF) / n);
    }
    Slot& slot = slots_[n % slots_.size()];
    if (slot.n != n) slot = Slot{n, ((std::uint64_t(1) << 39) + n - 1) / n};
    const std::uint64_t m = slot.multiplier;
    auto lane = [m](std::uint64_t sum) { return std::uint32_t((sum * m) >> 39); };
    return lane(alphaRed >> 32) << 24 | lane(alphaRed & 0xFFFFFFFF) << 16 | lane(greenBlue >> 32) << 8 |
           lane(greenBlue & 0xFFFFFFFF);
  }

 private:
  static constexpr std::uint64_t kLimit = std::uint64_t(1) << 15;
  struct Slot {
    std::uint64_t n = 0, multiplier = 0;
  };
  std::array<Slot, 16> slots_{};
};

}  // namespace

void GifFrames::Scale(const Coverage& c, std::uint8_t* box, int boxWidth, int boxHeight, int boxStride) const {
  const Lanes lanes = ColourLanes();
  Averager average;
  for (int y = 0; y < boxHeight; ++y) {
    const int y0 = c.rowStart[std::size_t(y)], y1 = c.rowEnd[std::size_t(y)];
    auto* row = reinterpret_cast<std::uint32_t*>(box + std::size_t(y) * std::size_t(boxStride));
    for (int x = 0; x < boxWidth; ++x) {
      const int x0 = c.columnStart[std::size_t(x)], x1 = c.columnEnd[std::size_t(x)];
      std::uint64_t ar = 0, gb = 0;
      for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) {
          const std::size_t entry = IndexAt(At(px, py));
          ar += lanes.alphaRed[entry];
          gb += lanes.greenBlue[entry];
        }
      row[x] = average(ar, gb, std::uint64_t(y1 - y0) * std::uint64_t(x1 - x0));
    }
  }
}

bool GifFrames::CoversPicture(const Frame& frame) const {
  return frame.left == 0 && frame.top == 0 && frame.width == width_ && frame.height == height_ && !frame.interlaced;
}

// The first frame scaled row by row as it is decoded: each box row sums its
// picture rows while they arrive, so no canvas is made. The sums are those
// Scale makes from a canvas, pixel for pixel.
bool GifFrames::DrawFirstFrame(std::uint8_t* box, int boxWidth, int boxHeight, int boxStride) const {
  const Frame& frame = frames_[0];
  Lanes lanes = ColourLanes();
  if (frame.transparent >= 0) {  // its pixels leave the picture undrawn: they add nothing either
    lanes.alphaRed[frame.transparent] = 0;
    lanes.greenBlue[frame.transparent] = 0;
  }
  const Coverage c = Cover(boxWidth, boxHeight);
  Averager average;
  const std::size_t columns = std::size_t(boxWidth);
  // Running sums along a row: a box column's sum is the difference of two,
  // with no loop of its own. A lane's sum stays under 65536 * 255.
  const int first = c.columnStart.front(), last = c.columnEnd.back();
  std::vector<std::uint64_t> runAr(std::size_t(last - first) + 1), runGb(runAr.size());
  std::vector<std::uint64_t> rowAr(columns), rowGb(columns);
  std::map<int, std::vector<std::uint64_t>> open;  // box row -> its sums so far, (alpha, red) then (green, blue)
  int pictureRow = 0, nextBoxRow = 0;
  // One picture row: `count` decoded indices, the rest of the row undrawn.
  auto addRow = [&](const std::uint8_t* line, std::size_t count) {
    const int drawn = std::clamp(int(count), first, last);  // the undrawn rest adds nothing, as entry 256
    std::uint64_t ar = 0, gb = 0;
    for (int px = first; px < drawn; ++px) {
      ar += lanes.alphaRed[line[px]], gb += lanes.greenBlue[line[px]];
      runAr[std::size_t(px - first + 1)] = ar, runGb[std::size_t(px - first + 1)] = gb;
    }
    for (std::size_t x = 0; x < columns; ++x) {
      const std::size_t start = std::size_t(std::min(c.columnStart[x], drawn) - first);
      const std::size_t end = std::size_t(std::min(c.columnEnd[x], drawn) - first);
      rowAr[x] = runAr[end] - runAr[start], rowGb[x] = runGb[end] - runGb[start];
    }
    while (nextBoxRow < boxHeight && c.rowStart[std::size_t(nextBoxRow)] <= pictureRow)
      open.emplace(nextBoxRow++, std::vector<std::uint64_t>(2 * columns));
    for (auto& [y, sums] : open)
      for (std::size_t x = 0; x < columns; ++x) sums[x] += rowAr[x], sums[columns + x] += rowGb[x];
    while (!open.empty() && c.rowEnd[std::size_t(open.begin()->first)] <= pictureRow + 1) {
      const int y = open.begin()->first;
      const std::vector<std::uint64_t>& sums = open.begin()->second;
      auto* out = reinterpret_cast<std::uint32_t*>(box + std::size_t(y) * std::size_t(boxStride));
      const std::uint64_t rows = std::uint64_t(c.rowEnd[std::size_t(y)] - c.rowStart[std::size_t(y)]);
      for (std::size_t x = 0; x < columns; ++x)
        out[x] = average(sums[x], sums[columns + x], rows * std::uint64_t(c.columnEnd[x] - c.columnStart[x]));
      open.erase(open.begin());
    }
    ++pictureRow;
  };
  Reader in{bytes_, frame.data};
  RowSink<decltype(addRow)> sink(std::size_t(frame.width), addRow);
  if (!DecodeLzw(in, std::size_t(frame.width) * std::size_t(frame.height), sink)) return false;
  sink.Finish();
  while (pictureRow < height_) addRow(nullptr, 0);  // rows the data ended before
  return true;
}

bool GifFrames::Draw(std::size_t index, std::uint8_t* box, int boxWidth, int boxHeight, int boxStride) {
  if (index >= frames_.size() || boxWidth <= 0 || boxHeight <= 0) return false;
  // The first frame needs no canvas when it covers the whole picture: a
  // still picture never gets one, an animation only for the frames after.
  if (index == 0 && canvas_.empty() && CoversPicture(frames_[0]))
    return DrawFirstFrame(box, boxWidth, boxHeight, boxStride);
  // The canvas holds only the columns and rows the box averages.
  const Coverage c = Cover(boxWidth, boxHeight);
  if (!Compose(index, Crop{c.columnStart.front(), c.rowStart.front(), c.columnEnd.back(), c.rowEnd.back()}))
    return false;
  Scale(c, box, boxWidth, boxHeight, boxStride);
  if (composed_ == frames_.size()) ReleaseCanvas();
  return true;
}

void GifFrames::MarkDrawn(std::size_t from, std::size_t to) {
  for (; from < to && from % 64 != 0; ++from) blank_[from / 64] &= ~(std::uint64_t(1) << from % 64);
  for (; from + 64 <= to; from += 64) blank_[from / 64] = 0;
  for (; from < to; ++from) blank_[from / 64] &= ~(std::uint64_t(1) << from % 64);
}

void GifFrames::ReleaseCanvas() {
  canvas_ = {};
  blank_ = {};
  composed_ = 0;
}

}  // namespace win::comctl
