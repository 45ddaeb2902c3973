// The marquee's text as it is drawn. A short text, or one on several lines,
// is measured and drawn whole. A long single line is cut into runs, each
// measured once at layout, so that a tick draws only the runs that show:
// its cost stays that of the visible stretch, however long the notice.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"

namespace lumbrix {

class MarqueeText {
 public:
  // Measures `text` with DrawTextA on `dc` (DT_CALCRECT added to `format`)
  // in `measure`; returns the measured rectangle.
  win::RECT Measure(win::HDC dc, const std::string& text, win::UINT format, win::RECT measure);
  // Draws the text with its box at `box`, where it can show on a layer of
  // `layerWidth` x `layerHeight`.
  void Draw(win::HDC dc, win::RECT box, int layerWidth, int layerHeight) const;
  // Format bits for drawing that do not change the measure (alignment).
  void AddFormat(win::UINT format) { format_ |= format; }
  void Clear();
  // How many runs the text was cut into (0: drawn whole).
  std::size_t RunCount() const { return runs_.size(); }

 private:
  struct Run {
    std::size_t start = 0;
    std::size_t length = 0;
    int x = 0;  // from the text's left edge
    int width = 0;
  };
  std::string text_;
  win::UINT format_ = 0;
  std::vector<Run> runs_;
};

}  // namespace lumbrix
