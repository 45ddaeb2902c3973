// The marquee label's tooltips: one tooltip window, made on first use, with
// a tool for the whole label or tools numbered 1, 2, 3... for rectangles.
#include "controls/MarqueeLabel.h"
#include "platform/comctl/CommCtrl.h"

namespace lumbrix {

namespace {
// Tips wrap at this width, in pixels.
constexpr win::LPARAM kMaxTipWidth = 1024;
}  // namespace

void MarqueeLabel::AddTooltip(const std::string& text, win::RECT rect, bool hasRect) {
  if (!labelSubclass_.Installed()) return;
  if (!tooltipWindow_) {
    tooltipWindow_ =
        win::CreateWindowExA(0, win::TOOLTIPS_CLASSA, "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    win::SetWindowPos(tooltipWindow_, win::HWND_TOPMOST, 0, 0, 0, 0, win::SWP_NOSIZE | win::SWP_NOMOVE);
    win::SendMessageA(tooltipWindow_, win::TTM_SETMAXTIPWIDTH, 0, kMaxTipWidth);
  }
  std::string copy = text;
  win::TOOLINFOA info{};
  info.cbSize = win::TTTOOLINFOA_V2_SIZE;
  info.uFlags = win::TTF_SUBCLASS;
  info.hwnd = labelSubclass_.Window();
  info.lpszText = copy.data();
  if (hasRect) {
    info.uId = win::UINT_PTR(++tooltipCount_);
    info.rect = rect;
  } else {
    win::GetClientRect(labelSubclass_.Window(), &info.rect);
  }
  win::SendMessageA(tooltipWindow_, win::TTM_ADDTOOLA, 0, win::LPARAM(&info));
}

void MarqueeLabel::RemoveTooltips() {
  if (!tooltipWindow_) return;
  win::TOOLINFOA info{};
  info.cbSize = win::TTTOOLINFOA_V2_SIZE;
  info.hwnd = labelSubclass_.Window();
  if (tooltipCount_ > 0) {
    for (int id = 1; id <= tooltipCount_; ++id) {
      info.uId = win::UINT_PTR(id);
      win::SendMessageA(tooltipWindow_, win::TTM_DELTOOLA, 0, win::LPARAM(&info));
    }
    tooltipCount_ = 0;
  } else {
    info.uId = 0;
    win::SendMessageA(tooltipWindow_, win::TTM_DELTOOLA, 0, win::LPARAM(&info));
  }
}

}  // namespace lumbrix
