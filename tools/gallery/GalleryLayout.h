// The contact sheet of lumbrix-gallery: a grid of cells, one per family of
// drawing operations, each labelled with the operations' names. Each cell
// also names a mark or two it is sure to draw (a colour somewhere within a
// few pixels of a point), which the gallery's test looks for.
#pragma once

#include <array>
#include <cstdint>

namespace lumbrix::gallery {

inline constexpr int kColumns = 4;
inline constexpr int kRows = 4;
inline constexpr int kCellWidth = 220;
inline constexpr int kCellHeight = 180;
inline constexpr int kLabelHeight = 26;  // at the bottom of each cell
inline constexpr int kGap = 10;
inline constexpr int kTitleHeight = 40;
inline constexpr int kSheetWidth = kColumns * kCellWidth + (kColumns + 1) * kGap;
inline constexpr int kSheetHeight = kTitleHeight + kRows * kCellHeight + (kRows + 1) * kGap;

// Opaque colours of the sheet (ARGB).
inline constexpr std::uint32_t kPage = 0xFFE8EBF0;
inline constexpr std::uint32_t kCellBackground = 0xFFFFFFFF;
inline constexpr std::uint32_t kLabelBand = 0xFF2B3A4F;
inline constexpr std::uint32_t kLabelText = 0xFFFFFFFF;
inline constexpr std::uint32_t kRed = 0xFFD83A3A;
inline constexpr std::uint32_t kGreen = 0xFF3AA655;
inline constexpr std::uint32_t kBlue = 0xFF2F6FD8;
inline constexpr std::uint32_t kAmber = 0xFFF0A830;
inline constexpr std::uint32_t kPurple = 0xFF8A4FC8;
inline constexpr std::uint32_t kTeal = 0xFF1FA3A3;
inline constexpr std::uint32_t kInk = 0xFF202830;
// The red of the sample picture through a grey colour matrix, and at 40 %
// over the white cell.
inline constexpr std::uint32_t kRedAsGrey = 0xFF696969;
inline constexpr std::uint32_t kRedAtFortyPercent = 0xFFEFB0B0;

struct Mark {
  int x = 0, y = 0;  // in the cell's drawing area (above the label)
  std::uint32_t color = 0;
};

struct CellSpec {
  const char* label;  // the operations the cell shows
  Mark mark;
  Mark secondMark;  // colour 0: none
};

inline constexpr std::array<CellSpec, kColumns * kRows> kCells{{
    {"DrawLine · DrawLines", {110, 30, kRed}, {}},
    {"DrawCurve · FillClosedCurve", {110, 95, kTeal}, {}},
    {"DrawArc", {110, 128, kBlue}, {}},
    {"DrawPie · FillPie", {125, 95, kAmber}, {}},
    {"DrawPolygon · FillPolygon", {110, 85, kGreen}, {}},
    {"DrawBezier · DrawBeziers", {24, 130, kPurple}, {}},
    {"DrawPath · FillPath", {45, 65, kBlue}, {157, 67, kCellBackground}},
    {"DrawString", {8, 8, 0xFFFFF4D6}, {}},
    {"DrawImage · ImageAttributes", {40, 50, kRed}, {140, 50, kRedAsGrey}},
    {"TextureBrush", {16, 16, kRed}, {}},
    {"HatchBrush", {60, 70, kBlue}, {60, 70, 0xFFDCE8FA}},
    {"SetClipPath", {110, 77, kAmber}, {6, 6, kCellBackground}},
    {"DrawArrowLine · DrawArrow", {195, 30, kRed}, {}},
    {"AddRoundRect · FillPath", {110, 77, kTeal}, {31, 31, kCellBackground}},
    {"DrawEllipse · DrawRectangle", {70, 77, kPurple}, {}},
    {"DrawImageAlpha", {35, 35, kRedAtFortyPercent}, {}},
}};

}  // namespace lumbrix::gallery
