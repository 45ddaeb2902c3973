#include "platform/comctl/GifFrames.h"

#include <algorithm>
#include <cstring>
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
  // One decoded row onto the canvas; the parts outside the picture and the
  // transparent pixels leave it as it is.
  auto flush = [&](const std::uint8_t* line, std::size_t count) {
    const int y = frame.top + rows[row++];
    const std::size_t visible = std::min<std::size_t>(count, std::size_t(std::max(0, width_ - frame.left)));
    if (y >= height_ || visible == 0) return;
    const std::size_t start = std::size_t(y) * std::size_t(width_) + std::size_t(frame.left);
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

bool GifFrames::Compose(std::size_t index) {
  if (index < composed_ || canvas_.empty()) {
    const std::size_t pixels = std::size_t(width_) * std::size_t(height_);
    canvas_.assign(pixels, 0);
    blank_.assign((pixels + 63) / 64, ~std::uint64_t(0));
    composed_ = 0;
  }
  for (; composed_ <= index; ++composed_) {
    if (composed_ > 0 && frames_[composed_ - 1].disposal == 2) {  // the previous frame is cleared
      const Frame& gone = frames_[composed_ - 1];
      for (int y = std::max(0, gone.top); y < std::min(height_, gone.top + gone.height); ++y)
        for (int x = std::max(0, gone.left); x < std::min(width_, gone.left + gone.width); ++x)
          Clear(std::size_t(y) * std::size_t(width_) + std::size_t(x));
    }
    if (!Apply(frames_[composed_])) {
      ReleaseCanvas();
      return false;
    }
  }
  return true;
}

void GifFrames::Scale(std::uint8_t* box, int boxWidth, int boxHeight, int boxStride) const {
  // Each colour as two pairs of 32-bit lanes (alpha, red) and (green, blue),
  // so a sum of colours is two additions a pixel.
  std::uint64_t alphaRed[257] = {}, greenBlue[257] = {};
  for (std::size_t i = 0; i < 256; ++i) {
    const std::uint32_t c = palette_[i];
    alphaRed[i] = std::uint64_t(c >> 24) << 32 | ((c >> 16) & 0xFF);
    greenBlue[i] = std::uint64_t((c >> 8) & 0xFF) << 32 | (c & 0xFF);
  }
  const double scale = std::max(double(boxWidth) / width_, double(boxHeight) / height_);
  const double dw = width_ * scale, dh = height_ * scale;
  const double ox = (boxWidth - dw) / 2, oy = (boxHeight - dh) / 2, sx = width_ / dw, sy = height_ / dh;
  std::vector<int> columnStart(static_cast<std::size_t>(boxWidth)), columnEnd(static_cast<std::size_t>(boxWidth));
  for (int x = 0; x < boxWidth; ++x) {
    columnStart[std::size_t(x)] = std::clamp(int((x - ox) * sx), 0, width_ - 1);
    columnEnd[std::size_t(x)] = std::clamp(int((x + 1 - ox) * sx), columnStart[std::size_t(x)] + 1, width_);
  }
  for (int y = 0; y < boxHeight; ++y) {
    const int y0 = std::clamp(int((y - oy) * sy), 0, height_ - 1),
              y1 = std::clamp(int((y + 1 - oy) * sy), y0 + 1, height_);
    auto* row = reinterpret_cast<std::uint32_t*>(box + std::size_t(y) * std::size_t(boxStride));
    for (int x = 0; x < boxWidth; ++x) {
      const int x0 = columnStart[std::size_t(x)], x1 = columnEnd[std::size_t(x)];
      std::uint64_t ar = 0, gb = 0;
      for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) {
          const std::size_t entry = IndexAt(std::size_t(py) * std::size_t(width_) + std::size_t(px));
          ar += alphaRed[entry];
          gb += greenBlue[entry];
        }
      const std::uint64_t n = std::uint64_t(y1 - y0) * std::uint64_t(x1 - x0);
      row[x] = std::uint32_t((ar >> 32) / n) << 24 | std::uint32_t((ar & 0xFFFFFFFF) / n) << 16 |
               std::uint32_t((gb >> 32) / n) << 8 | std::uint32_t((gb & 0xFFFFFFFF) / n);
    }
  }
}

bool GifFrames::Draw(std::size_t index, std::uint8_t* box, int boxWidth, int boxHeight, int boxStride) {
  if (index >= frames_.size() || boxWidth <= 0 || boxHeight <= 0 || !Compose(index)) return false;
  Scale(box, boxWidth, boxHeight, boxStride);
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
