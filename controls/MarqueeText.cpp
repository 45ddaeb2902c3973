#include "controls/MarqueeText.h"

#include <algorithm>

namespace lumbrix {

namespace {

// A single line longer than this is cut into runs of about kRunBytes
// (some 60 Chinese characters, a few hundred pixels).
constexpr std::size_t kWholeBytes = 512;
constexpr std::size_t kRunBytes = 128;

// Bytes of the character at `at`: code page 936 leads a double-byte
// character with a byte from 0x81.
std::size_t CharacterBytes(const std::string& text, std::size_t at) {
  return static_cast<unsigned char>(text[at]) >= 0x81 && at + 1 < text.size() ? 2 : 1;
}

// Where the run from `start` ends: after a blank in its second half when
// there is one, else at the last character that fits.
std::size_t RunEnd(const std::string& text, std::size_t start) {
  std::size_t end = start, afterBlank = 0;
  while (end < text.size()) {
    const std::size_t next = end + CharacterBytes(text, end);
    if (next - start > kRunBytes && end > start) break;
    if (text[end] == ' ' && next - start > kRunBytes / 2) afterBlank = next;
    end = next;
  }
  return end < text.size() && afterBlank ? afterBlank : end;
}

}  // namespace

void MarqueeText::Clear() {
  text_.clear();
  runs_.clear();
}

win::RECT MarqueeText::Measure(win::HDC dc, const std::string& text, win::UINT format, win::RECT measure) {
  text_ = text;
  format_ = format;
  runs_.clear();
  if (!(format & win::DT_SINGLELINE) || text.size() <= kWholeBytes) {
    win::DrawTextA(dc, text_.c_str(), -1, &measure, format | win::DT_CALCRECT);
    return measure;
  }
  int x = 0, height = 0;
  for (std::size_t start = 0; start < text_.size();) {
    const std::size_t end = RunEnd(text_, start);
    win::RECT run = measure;
    win::DrawTextA(dc, text_.c_str() + start, int(end - start), &run, format | win::DT_CALCRECT);
    runs_.push_back(Run{start, end - start, x, run.right - run.left});
    x += run.right - run.left;
    height = std::max(height, int(run.bottom - run.top));
    start = end;
  }
  return win::RECT{measure.left, measure.top, measure.left + x, measure.top + height};
}

void MarqueeText::Draw(win::HDC dc, win::RECT box, int layerWidth, int) const {
  if (runs_.empty()) {
    win::DrawTextA(dc, text_.c_str(), -1, &box, format_);
    return;
  }
  // The first run that reaches into the layer, then those that start in it.
  auto run =
      std::partition_point(runs_.begin(), runs_.end(), [&](const Run& r) { return box.left + r.x + r.width <= 0; });
  for (; run != runs_.end() && box.left + run->x < layerWidth; ++run) {
    win::RECT at{box.left + run->x, box.top, box.left + run->x + run->width, box.bottom};
    win::DrawTextA(dc, text_.c_str() + run->start, int(run->length), &at, format_);
  }
}

}  // namespace lumbrix
