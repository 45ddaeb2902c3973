// The marquee label's layout and painting: two off-screen layers (the
// background, and the front on which the text is composed), rebuilt only
// when the size changes or a setting asks for it; a tick composes the front
// from the back with one copy, draws the visible copies of the text, and
// copies the front to the window.
#include <algorithm>

#include "controls/MarqueeLabel.h"

namespace lumbrix {

void MarqueeLabel::ReleaseBuffers() {
  fontSelection_.reset();
  frontLayer_.Release();
  backLayer_.Release();
}

void MarqueeLabel::Layout() {
  const int length = win::GetWindowTextLengthA(window_);
  std::string text(std::size_t(length) + 1, '\0');
  const int read = win::GetWindowTextA(window_, text.data(), length + 1);
  text.resize(std::size_t(std::max(0, read)));
  text_.Clear();
  textRect_ = win::RECT{};
  if (text.empty()) return;

  const marquee::Box box = LayerBox();
  const bool horizontal = marquee::Horizontal(direction_);
  const bool singleLine = horizontal && text.find("\r\n") == std::string::npos;
  drawFlags_ = win::DT_NOPREFIX | marquee::MeasuringFlags(direction_) | (singleLine ? win::DT_SINGLELINE : 0u);
  const win::RECT measured = text_.Measure(frontLayer_.Dc(), text, drawFlags_, marquee::MeasuringRect(direction_, box));
  win::UINT alignmentFlags = 0;
  textRect_ =
      marquee::StartRect(direction_, continuous_, box, measured.right - measured.left, measured.bottom - measured.top,
                         singleLine, horizontal ? verticalAlignment_ : horizontalAlignment_, alignmentFlags);
  drawFlags_ |= alignmentFlags;
  text_.AddFormat(alignmentFlags);
}

void MarqueeLabel::Step() {
  if (textRect_.right - textRect_.left <= 0) return;
  textRect_ = marquee::Step(direction_, continuous_, LayerBox(), textRect_);
}

void MarqueeLabel::Paint(win::HDC dc) {
  win::RECT client{};
  win::GetClientRect(window_, &client);
  if (frontLayer_.Empty() || frontLayer_.Width() != client.right || frontLayer_.Height() != client.bottom) {
    ReleaseBuffers();
    frontLayer_.Make(dc, client.right, client.bottom);
    backLayer_.Make(dc, client.right, client.bottom);
    if (frontLayer_.Empty()) return;
    fontSelection_ = win::ScopedSelectObject(frontLayer_.Dc(), font_);
    Layout();
    DrawBackground();
  }
  Compose();
  win::BitBlt(dc, 0, 0, client.right, client.bottom, frontLayer_.Dc(), 0, 0, win::SRCCOPY);
}

void MarqueeLabel::DrawBackground() {
  const win::UniqueHbrush brush(win::CreateSolidBrush(backColor_));
  const win::RECT all{0, 0, frontLayer_.Width(), frontLayer_.Height()};
  win::FillRect(backLayer_.Dc(), &all, brush.get());
  if (backgroundImage_.IsLoaded())
    backgroundImage_.DrawModeToDC(backLayer_.Dc(), 0, 0, frontLayer_.Width(), frontLayer_.Height(), imageMode_);
}

void MarqueeLabel::Compose() {
  const win::HDC front = frontLayer_.Dc();
  win::BitBlt(front, 0, 0, frontLayer_.Width(), frontLayer_.Height(), backLayer_.Dc(), 0, 0, win::SRCCOPY);
  if (textRect_.right <= textRect_.left) return;
  win::SetBkMode(front, win::TRANSPARENT);
  win::SetTextColor(front, foreColor_);
  win::UniqueHrgn clip;
  if (margin_ > 0) {
    clip.reset(win::CreateRectRgn(margin_, margin_, frontLayer_.Width() - margin_, frontLayer_.Height() - margin_));
    win::SelectClipRgn(front, clip.get());
  }
  DrawCopies(front);
  if (clip) win::SelectClipRgn(front, nullptr);
}

// The first copy at textRect; with `continuous`, the following ones, 5
// pixels apart, while they can still show.
void MarqueeLabel::DrawCopies(win::HDC dc) {
  for (const win::RECT& copy : marquee::CopyRects(direction_, continuous_, LayerBox(), textRect_))
    text_.Draw(dc, copy, frontLayer_.Width(), frontLayer_.Height());
}

}  // namespace lumbrix
