// lumbrix-gallery OUT.png: a contact sheet of what the graphics library
// draws, one labelled cell per family of operations, drawn with the
// library's own classes.
#include <cstdio>
#include <filesystem>
#include <string>

#include "graphics/GdipBitmap.h"
#include "graphics/GdipGraphics.h"
#include "platform/gdiplus/GdiPlus.h"
#include "platform/kernel/CodePage.h"
#include "tools/common/OutputArgument.h"
#include "tools/gallery/GalleryCells.h"
#include "tools/gallery/GalleryLayout.h"

namespace {

using namespace lumbrix;
using namespace lumbrix::gallery;

constexpr const char* kUsage =
    "usage: lumbrix-gallery OUT.png\n"
    "Draws a contact sheet of the graphics library's drawing operations into OUT.png.\n";

// The upper-left corner of cell `index`.
PointF CellOrigin(std::size_t index) {
  // Cells fill rows left to right: index 5 is column 1, row 1, at (10 + 230, 40 + 10 + 190) =
  // (240, 240).
  const int column = static_cast<int>(index) % kColumns, row = static_cast<int>(index) / kColumns;
  return {static_cast<float>(kGap + column * (kCellWidth + kGap)),
          static_cast<float>(kTitleHeight + kGap + row * (kCellHeight + kGap))};
}

void DrawCell(GdipGraphics& sheet, std::size_t index, GalleryResources& resources, const GdipStringFormat& centred) {
  const PointF origin = CellOrigin(index);
  GdipColorBrush background, band, text;
  background.CreateSolid(kCellBackground);
  band.CreateSolid(kLabelBand);
  text.CreateSolid(kLabelText);
  sheet.FillRectangle(background, origin.x, origin.y, kCellWidth, kCellHeight);

  // The cell draws in its own coordinates and cannot spill over its edge.
  const win::GraphicsState state = sheet.Save();
  sheet.TranslateTransform(origin.x, origin.y);
  // The clip stops 26 pixels above the cell's bottom, so the painter never reaches the label band.
  sheet.SetClipRect(0, 0, kCellWidth, kCellHeight - kLabelHeight);
  PaintCell(index, sheet, resources);
  sheet.Restore(state);

  // For cell 0 the band starts at y = 50 + 154 = 204.
  const float bandTop = origin.y + kCellHeight - kLabelHeight;
  sheet.FillRectangle(band, origin.x, bandTop, kCellWidth, kLabelHeight);
  // The label text starts 3 pixels below the band's top and is centred with the shared format.
  sheet.DrawString(win::AnsiText(kCells[index].label), resources.textFont, text,
                   {origin.x, bandTop + 3, kCellWidth, kLabelHeight - 3}, &centred);
}

bool DrawSheet(GdipBitmap& picture) {
  GalleryResources resources;
  // The sheet is 4 × 220 + 5 × 10 = 930 pixels wide and 40 + 4 × 180 + 5 × 10 = 810 high.
  if (!PrepareResources(resources) || !picture.Create(kSheetWidth, kSheetHeight)) return false;
  GdipGraphics sheet;
  if (!sheet.FromImage(picture)) return false;
  // Smoothing and text hints are set before any cell saves its state, so every Restore keeps them.
  sheet.SetSmoothingMode(win::SmoothingModeAntiAlias);
  sheet.SetTextRenderingHint(win::TextRenderingHintAntiAlias);
  sheet.Clear(kPage);
  GdipStringFormat centred;
  centred.Create();
  centred.SetAlignment(GdipStringFormat::AlignCenter);
  GdipColorBrush ink;
  ink.CreateSolid(kInk);
  sheet.DrawString(win::AnsiText("Lumbrix graphics library · 绘图操作一览"), resources.bigFont, ink,
                   {0, 4, static_cast<float>(kSheetWidth), kTitleHeight}, &centred);
  for (std::size_t index = 0; index < kCells.size(); ++index) DrawCell(sheet, index, resources, centred);
  // A failed Release counts as a failed drawing.
  return sheet.Release();
}

// Why `path` could not be written, in words.
std::string WriteFailure(const std::filesystem::path& path) {
  std::error_code error;
  // A bare file name has no parent path, so the current folder is checked.
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  if (!std::filesystem::is_directory(folder, error)) return "its folder " + folder.string() + " does not exist";
  if (std::filesystem::is_directory(path, error)) return "it is a folder";
  return "the picture could not be saved (status " + std::to_string(LastStatus()) + ")";
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto exitCode = lumbrix::tools::CheckOutputArgument(argc, argv, kUsage)) return *exitCode;
  win::ULONG_PTR token = 0;
  const win::GdiplusStartupInput input;
  // The graphics interface must start before any library object is made, which is why `picture` is
  // declared only after this check.
  if (win::GdiplusStartup(&token, &input, nullptr) != win::Ok) {
    std::fputs("lumbrix-gallery: the graphics interface did not start\n", stderr);
    return 1;
  }
  GdipBitmap picture;
  if (!DrawSheet(picture)) {
    std::fprintf(stderr, "lumbrix-gallery: drawing the sheet failed (status %d)\n", static_cast<int>(LastStatus()));
    return 1;
  }
  const std::string path = argv[1];
  // The argument is taken as UTF-8 and widened for the wide-character save.
  if (!picture.SaveToFileW(win::WideFromMultiByte(win::CP_UTF8, path))) {
    std::fprintf(stderr, "lumbrix-gallery: cannot write %s: %s\n", path.c_str(), WriteFailure(path).c_str());
    return 1;
  }
  return 0;
}
