/*
 * Paints the sixteen gallery cells through the graphics library's wrappers, one free function per
 * cell, chosen by index through kPainters in the order of kCells. PrepareResources must run first:
 * it draws the 64 × 64 four-quadrant picture and makes the font family and the two fonts that
 * several painters read from GalleryResources. Each painter draws in cell coordinates into a 220 ×
 * 154 area, the cell less its label band; the caller translates and clips before PaintCell. Many
 * coordinates here sit under the marks listed in kCells, so moving a shape can break the gallery's
 * test.
 */
#include "tools/gallery/GalleryCells.h"

#include <array>
#include <vector>

#include "graphics/GdipImageAttributes.h"
#include "graphics/GdipPath.h"
#include "graphics/GdipPen.h"
#include "platform/kernel/CodePage.h"
#include "tools/gallery/GalleryLayout.h"

namespace lumbrix::gallery {

namespace {

constexpr float kAreaWidth = kCellWidth;
constexpr float kAreaHeight = kCellHeight - kLabelHeight;
constexpr const char* kFontName = "WenQuanYi Micro Hei";

// Small owners for the one-line pens and brushes each cell makes.
struct Pen : GdipPen {
  // The dash style is set only when it differs from solid; a pen made without one stays solid.
  Pen(win::ARGB color, float width, int dash = win::DashStyleSolid) {
    Create(color, width);
    if (dash != win::DashStyleSolid) SetDashStyle(dash);
  }
};
struct Solid : GdipColorBrush {
  explicit Solid(win::ARGB color) { CreateSolid(color); }
};

void Lines(GdipGraphics& g, GalleryResources&) {
  // The 8-pixel red line along y = 30 passes through the cell's mark at (110, 30).
  g.DrawLine(Pen(kRed, 8), 20, 30, 200, 30);
  Pen dashed(kBlue, 3, win::DashStyleDash);
  g.DrawLine(dashed, 20, 58, 200, 58);
  Pen dotted(kInk, 2, win::DashStyleDashDot);
  g.DrawLineI(dotted, 20, 76, 200, 76);
  Pen zigzag(kGreen, 4);
  zigzag.SetLineJoin(win::LineJoinRound);
  const std::array<PointF, 6> points{{{20, 135}, {60, 95}, {100, 135}, {140, 95}, {180, 135}, {200, 110}}};
  g.DrawLines(zigzag, points);
}

void Curves(GdipGraphics& g, GalleryResources&) {
  // The teal fill inside these four points covers the mark at (110, 95), 20 pixels above the
  // blob's lowest point.
  const std::array<PointF, 4> blob{{{60, 77}, {110, 40}, {160, 77}, {110, 115}}};
  g.FillClosedCurve(Solid(kTeal), blob);
  g.DrawClosedCurve(Pen(kInk, 2), blob);
  const std::array<PointF, 5> wave{{{15, 22}, {60, 38}, {110, 12}, {160, 38}, {205, 22}}};
  g.DrawCurve(Pen(kPurple, 3), wave);
  const std::array<PointF, 4> loose{{{15, 140}, {70, 122}, {150, 148}, {205, 128}}};
  g.DrawCurve2(Pen(kAmber, 3), loose, 1.0f);
}

void Arcs(GdipGraphics& g, GalleryResources&) {
  // Angles are start and sweep in degrees, clockwise: 0 to 180 on the circle centred at (110, 75)
  // is its lower half. Its lowest point, (110, 125), lies under the 12-pixel blue pen, which
  // reaches the mark at (110, 128).
  g.DrawArc(Pen(kBlue, 12), 60, 25, 100, 100, 0, 180);
  g.DrawArc(Pen(kInk, 2), 25, 10, 170, 134, 200, 140);
  g.DrawArcI(Pen(kRed, 4), 85, 50, 50, 50, 180, 270);
}

void Pies(GdipGraphics& g, GalleryResources&) {
  // The pie is centred at (110, 75) with radius 60. The amber slice sweeps 0° to 120° through the
  // lower right and covers the mark at (125, 95): 25 pixels from the centre, at about 53°.
  g.FillPie(Solid(kAmber), 50, 15, 120, 120, 0, 120);
  g.DrawPie(Pen(kInk, 2), 50, 15, 120, 120, 0, 120);
  g.FillPie(Solid(kBlue), 50, 15, 120, 120, 150, 90);
  g.DrawPieI(Pen(kRed, 3), 50, 15, 120, 120, 270, 60);
}

void Polygons(GdipGraphics& g, GalleryResources&) {
  // A five-pointed star, drawn with one stroke: its middle is filled only
  // under the winding rule.
  const std::array<PointF, 5> star{{{110, 15}, {147, 130}, {50, 58}, {170, 58}, {73, 130}}};
  // The inner pentagon spans y = 58 to about 102 along x = 110, so the green mark at (110, 85)
  // lies in the part that only the winding rule fills.
  g.FillPolygon(Solid(kGreen), star, win::FillModeWinding);
  g.DrawPolygon(Pen(kInk, 2), star);
  const std::array<Point, 3> corner{{{10, 140}, {40, 100}, {45, 145}}};
  g.FillPolygonI(Solid(kRed), corner);
}

void Beziers(GdipGraphics& g, GalleryResources&) {
  // The mark at (24, 130) lies about 4 pixels from where the curve starts, inside the 10-pixel
  // pen's half-width.
  g.DrawBezier(Pen(kPurple, 10), 20, 130, 60, 20, 160, 20, 200, 130);
  const std::array<PointF, 7> chain{{{20, 100}, {50, 60}, {80, 140}, {110, 100}, {140, 60}, {170, 140}, {200, 100}}};
  // A start point plus three points per segment: these seven points make two segments joined at
  // (110, 100).
  g.DrawBeziers(Pen(kAmber, 3), chain);
}

void Paths(GdipGraphics& g, GalleryResources& r) {
  GdipPath path;
  path.Create();
  // The rectangle covers the blue mark at (45, 65); the inner ellipse, centred at (157.5, 67.5),
  // is the white mark at (157, 67).
  path.AddRectangle(20, 30, 80, 70);
  path.AddEllipse(110, 20, 95, 95);
  path.AddEllipse(135, 45, 45, 45);  // a hole under the alternate rule
  // The text becomes outlines in the path, filled and stroked with the shapes; it needs the family
  // made by PrepareResources.
  path.AddString(win::AnsiText("路径"), &r.family, FontBold, 30, {20, 108, 90, 40}, nullptr);
  g.FillPath(Solid(kBlue), path);
  g.DrawPath(Pen(kInk, 2), path);
}

void Text(GdipGraphics& g, GalleryResources& r) {
  // Fills the whole drawing area with the pale colour that the mark at (8, 8) checks.
  g.FillRectangle(Solid(0xFFFFF4D6), 0, 0, kAreaWidth, kAreaHeight);
  GdipStringFormat centred;
  centred.Create();
  centred.SetAlignment(GdipStringFormat::AlignCenter);
  g.DrawString(win::AnsiText("绘画完毕"), r.bigFont, Solid(kInk), {0, 18, kAreaWidth, 40}, &centred);
  g.DrawString(win::AnsiText("Lumbrix 启动器"), r.textFont, Solid(kBlue), {0, 68, kAreaWidth, 30}, &centred);
  g.DrawString(win::AnsiText("文字 · text · 123"), r.textFont, Solid(kRed), {0, 104, kAreaWidth, 30}, &centred);
}

// A colour matrix that keeps the luminance alone.
std::vector<float> GreyMatrix() {
  // Each output channel gets the same weighted sum. For kRed (216, 58, 58): 0.299·216 + 0.587·58 +
  // 0.114·58 ≈ 105, which is 0x69, giving kRedAsGrey.
  const float r = 0.299f, gr = 0.587f, b = 0.114f;
  return {r, r, r, 0, 0, gr, gr, gr, 0, 0, b, b, b, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1};
}

void ImagesWithAttributes(GdipGraphics& g, GalleryResources& r) {
  // Each copy stretches the 64 × 64 picture to 80 × 80, so the red quadrant covers 20..60 × 30..70
  // in the first copy and 120..160 × 30..70 in the grey one, under the marks (40, 50) and (140,
  // 50).
  g.DrawImageRect(r.picture, 20, 30, 80, 80);
  GdipImageAttributes grey;
  grey.Create();
  grey.SetColorMatrix(GreyMatrix());
  g.DrawImageRect(r.picture, 120, 30, 80, 80, win::UnitPixel, &grey);
}

void Textures(GdipGraphics& g, GalleryResources& r) {
  GdipTextureBrush tiles;
  // The point (16, 16) lies in the red quadrant of the first tile, which starts at the cell's
  // origin.
  tiles.Create(r.picture);
  g.FillRectangle(tiles, 10, 10, 120, 134);
  GdipTextureBrush small;
  small.Create(r.picture);
  // Scaled by half, the tiles repeat every 32 pixels and each quadrant is 16 pixels wide.
  small.ScaleTransform(0.5f, 0.5f);
  g.FillEllipse(small, 140, 30, 70, 100);
}

void Hatches(GdipGraphics& g, GalleryResources&) {
  GdipColorBrush cross;
  // The blue lines and the pale ground both appear within a few pixels of (60, 70), which the
  // cell's two marks check.
  cross.CreateHatch(5, kBlue, 0xFFDCE8FA);  // diagonal cross
  g.FillRectangle(cross, 10, 10, 100, 134);
  GdipColorBrush stripes;
  stripes.CreateHatch(win::HatchStyleHorizontal, kAmber, kCellBackground);
  g.FillEllipse(stripes, 118, 20, 95, 114);
  g.DrawEllipse(Pen(kInk, 1), 118, 20, 95, 114);
}

void Clips(GdipGraphics& g, GalleryResources&) {
  GdipPath oval;
  oval.Create();
  oval.AddEllipse(30, 15, 160, 124);
  // Intersect keeps the clip set by DrawCell and narrows it to the oval (30..190 × 15..139), so
  // (6, 6) stays white.
  g.SetClipPath(oval, win::CombineModeIntersect);
  Solid red(kRed), amber(kAmber);
  // Stripes are 20 pixels wide, red on even i and amber on odd. With kCellWidth 220, i runs 0..10,
  // and x = 110 falls in stripe 5, which is amber.
  for (int i = 0; i * 20 < kCellWidth; ++i) g.FillRectangle(i % 2 == 1 ? amber : red, i * 20.0f, 0, 20, kAreaHeight);
}

void Arrows(GdipGraphics& g, GalleryResources&) {
  Pen redPen(kRed, 3);
  // The red line runs along y = 30 to x = 200, through the mark at (195, 30).
  g.FillArrowLine(Solid(kRed), redPen, {20, 30}, {200, 30});
  g.DrawArrowLine(Pen(kBlue, 2), {20, 60}, {200, 95});
  g.DrawArrow({20, 130}, {200, 130}, 25, 18, 10, kGreen, 3);
}

void RoundRectangles(GdipGraphics& g, GalleryResources&) {
  GdipPath rounded;
  rounded.Create();
  // The shape spans 30..190 × 30..124, so (110, 77) is its middle and (31, 31), in the rounded-off
  // corner, stays white.
  rounded.AddRoundRect(30, 30, 160, 94, 30);
  g.FillPath(Solid(kTeal), rounded);
  g.DrawPath(Pen(kInk, 2), rounded);
  GdipPath small;
  small.Create();
  // The last argument, 60, is larger than this 40 × 16 rectangle.
  small.AddRoundRect(8, 8, 40, 16, 60);
  g.FillPath(Solid(kAmber), small);
}

void EllipsesAndRectangles(GdipGraphics& g, GalleryResources&) {
  // The purple mark at (70, 77) is the ellipse's centre, away from the ink outline.
  g.FillEllipse(Solid(kPurple), 20, 27, 100, 100);
  g.DrawEllipse(Pen(kInk, 3), 20, 27, 100, 100);
  g.DrawRectangle(Pen(kBlue, 3), 135, 30, 70, 90);
  const std::array<RectF, 2> boxes{{{145, 45, 20, 20}, {175, 85, 20, 20}}};
  g.DrawRectangles(Pen(kRed, 2), boxes);
  g.DrawCircle(Pen(kGreen, 2), 160, 95, 18);
}

void Translucent(GdipGraphics& g, GalleryResources& r) {
  // Destination, then source: the whole picture at 40 % over white. Red blends to 0.4·216 +
  // 0.6·255 ≈ 239 and 0.4·58 + 0.6·255 ≈ 176, that is 0xEFB0B0 (kRedAtFortyPercent), at (35, 35).
  g.DrawImageAlpha(r.picture, {20, 20, 80, 80}, {0, 0, 64, 64}, 0.4f);
  g.FillRectangle(Solid(kInk), 110, 20, 100, 100);
  g.DrawImageAlpha(r.picture, {120, 30, 80, 80}, {0, 0, 64, 64}, 0.6f);
}

using Painter = void (*)(GdipGraphics&, GalleryResources&);
// Order must follow kCells, because PaintCell's index also picks the label. The size is
// kCells.size(), so a painter left off the list would leave a null entry at the end.
constexpr std::array<Painter, kCells.size()> kPainters{Lines,
                                                       Curves,
                                                       Arcs,
                                                       Pies,
                                                       Polygons,
                                                       Beziers,
                                                       Paths,
                                                       Text,
                                                       ImagesWithAttributes,
                                                       Textures,
                                                       Hatches,
                                                       Clips,
                                                       Arrows,
                                                       RoundRectangles,
                                                       EllipsesAndRectangles,
                                                       Translucent};

}  // namespace

bool PrepareResources(GalleryResources& resources) {
  GdipBitmap& picture = resources.picture;
  // The picture is drawn here once; the cells only read it afterwards.
  if (!picture.Create(64, 64)) return false;
  GdipGraphics painter;
  if (!painter.FromImage(picture)) return false;
  painter.FillRectangleI(Solid(kRed), 0, 0, 32, 32);
  painter.FillRectangleI(Solid(kGreen), 32, 0, 32, 32);
  painter.FillRectangleI(Solid(kBlue), 0, 32, 32, 32);
  painter.FillRectangleI(Solid(kAmber), 32, 32, 32, 32);
  painter.Release();
  const std::string face = win::AnsiText(kFontName);
  return resources.family.Create(face) && resources.bigFont.Create(resources.family, 28, FontBold, win::UnitPixel) &&
         resources.textFont.Create(resources.family, 16, FontRegular, win::UnitPixel);
}

void PaintCell(std::size_t index, GdipGraphics& graphics, GalleryResources& resources) {
  // at() throws std::out_of_range for an index of 16 or more, rather than calling past the array.
  kPainters.at(index)(graphics, resources);
}

}  // namespace lumbrix::gallery
