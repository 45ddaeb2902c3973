// Text: drawing and measuring strings, character ranges, glyphs at given
// positions, and the text contrast. ANSI texts become UTF-16 first.
#include <string>

#include "graphics/GdipDrawing.h"
#include "graphics/GdipDrawingNative.h"
#include "graphics/GdipReads.h"
#include "platform/gdiplus/GdiPlusHandles.h"

namespace lumbrix {

using drawing::NativeRect;
using drawing::RectFrom;
using drawing::TextLength;

namespace {

// The platform's driver-string flag: each glyph after the first advances by
// itself, so one position is enough.
constexpr int kRealizedAdvance = 4;

win::GpStringFormat* FormatOf(const GdipStringFormat* format) { return format == nullptr ? nullptr : format->Format(); }
win::GpMatrix* MatrixOf(const GdipMatrix* matrix) { return matrix == nullptr ? nullptr : matrix->Matrix(); }

}  // namespace

bool GdipDrawing::DrawString(std::string_view text, const GdipFont& font, const GdipBrush& brush, RectF layout,
                             const GdipStringFormat* format) {
  return DrawStringAs(HookKind::DrawString, WideFromAnsi(text), font, brush, layout, format);
}

bool GdipDrawing::DrawStringW(std::u16string_view text, const GdipFont& font, const GdipBrush& brush, RectF layout,
                              const GdipStringFormat* format) {
  return DrawStringAs(HookKind::DrawStringW, std::u16string(text), font, brush, layout, format);
}

// The hook sees the addresses of the layout and of the text pointer: one
// that runs first may move the layout or give other text, whose length is
// taken when it is drawn.
bool GdipDrawing::DrawStringAs(HookKind kind, std::u16string text, const GdipFont& font, const GdipBrush& brush,
                               RectF layout, const GdipStringFormat* format) {
  win::GpRectF box = NativeRect(layout);
  const win::WCHAR* drawn = text.c_str();
  const HookArguments arguments{HookValue(&box), HookValue(&drawn), HookValue(brush.Brush()), HookValue(font.Font()),
                                HookValue(FormatOf(format))};
  return DrawHooked(kind, arguments, [&](win::GpGraphics* graphics) {
    return win::GdipDrawString(graphics, drawn, TextLength(drawn), font.Font(), &box, FormatOf(format), brush.Brush());
  });
}

bool GdipDrawing::MeasureString(std::string_view text, const GdipFont& font, RectF layout,
                                const GdipStringFormat* format, RectF& bounds) {
  return MeasureStringW(WideFromAnsi(text), font, layout, format, bounds);
}

bool GdipDrawing::MeasureStringW(std::u16string_view text, const GdipFont& font, RectF layout,
                                 const GdipStringFormat* format, RectF& bounds) {
  const std::u16string measured(text);
  const win::GpRectF box = NativeRect(layout);
  win::GpRectF found{};
  const win::GpStatus status = win::GdipMeasureString(DrawingGraphics(), measured.c_str(), TextLength(measured.c_str()),
                                                      font.Font(), &box, FormatOf(format), &found, nullptr, nullptr);
  bounds = RectFrom(ReadOrZero(status, found));
  return status == win::Ok;
}

bool GdipDrawing::MeasureCharacterRanges(std::string_view text, const GdipFont& font, RectF layout,
                                         const GdipStringFormat& format, std::int32_t count,
                                         std::vector<GdipRegion>& regions) {
  return MeasureCharacterRangesW(WideFromAnsi(text), font, layout, format, count, regions);
}

bool GdipDrawing::MeasureCharacterRangesW(std::u16string_view text, const GdipFont& font, RectF layout,
                                          const GdipStringFormat& format, std::int32_t count,
                                          std::vector<GdipRegion>& regions) {
  if (count < 1) return RecordStatus(win::InvalidParameter);
  // The native regions stay owned here until the measure succeeded.
  std::vector<win::UniqueGpRegion> made(static_cast<std::size_t>(count));
  std::vector<win::GpRegion*> native;
  for (win::UniqueGpRegion& region : made) {
    if (!RecordStatus(win::GdipCreateRegion(region.put()))) return false;
    native.push_back(region.get());
  }
  const std::u16string measured(text);
  const win::GpRectF box = NativeRect(layout);
  if (!RecordStatus(win::GdipMeasureCharacterRanges(DrawingGraphics(), measured.c_str(), TextLength(measured.c_str()),
                                                    font.Font(), &box, format.Format(), count, native.data()))) {
    return false;
  }
  // Wrappers are neither copied nor moved: a fresh list is swapped in.
  std::vector<GdipRegion> fresh(made.size());
  for (std::size_t i = 0; i < made.size(); ++i) fresh[i].Attach(made[i].release());
  regions.swap(fresh);
  return true;
}

bool GdipDrawing::DrawDriverString(std::string_view text, const GdipFont& font, const GdipBrush& brush,
                                   std::span<const PointF> positions, int flags, const GdipMatrix* matrix) {
  return DrawDriverStringAs(HookKind::DrawDriverString, WideFromAnsi(text), font, brush, positions, flags, matrix);
}

bool GdipDrawing::DrawDriverStringW(std::u16string_view text, const GdipFont& font, const GdipBrush& brush,
                                    std::span<const PointF> positions, int flags, const GdipMatrix* matrix) {
  return DrawDriverStringAs(HookKind::DrawDriverStringW, std::u16string(text), font, brush, positions, flags, matrix);
}

// The hook sees the address of the positions (it may move the glyphs) and
// of the text pointer. Without realized advance every glyph needs a
// position: fewer positions than glyphs are refused, so the platform never
// reads past them.
bool GdipDrawing::DrawDriverStringAs(HookKind kind, std::u16string text, const GdipFont& font, const GdipBrush& brush,
                                     std::span<const PointF> positions, int flags, const GdipMatrix* matrix) {
  std::vector<win::GpPointF> placed = NativePoints(positions);
  const win::WCHAR* drawn = text.c_str();
  const HookArguments arguments{HookValue(placed.data()), HookValue(&drawn), HookValue(font.Font()),
                                HookValue(brush.Brush()), HookValue(MatrixOf(matrix))};
  return DrawHooked(kind, arguments, [&](win::GpGraphics* graphics) {
    const win::INT length = TextLength(drawn);
    const std::size_t needed = (flags & kRealizedAdvance) != 0 ? 1 : static_cast<std::size_t>(length);
    if (placed.size() < needed) return win::InvalidParameter;
    return win::GdipDrawDriverString(graphics, reinterpret_cast<const std::uint16_t*>(drawn), length, font.Font(),
                                     brush.Brush(), placed.data(), flags, MatrixOf(matrix));
  });
}

bool GdipDrawing::SetTextContrast(std::uint32_t contrast) {
  return Draw([&](win::GpGraphics* graphics) { return win::GdipSetTextContrast(graphics, contrast); });
}

std::uint32_t GdipDrawing::GetTextContrast() {
  win::UINT contrast = 0;
  return ReadOrZero(win::GdipGetTextContrast(DrawingGraphics(), &contrast), contrast);
}

}  // namespace lumbrix
