// Image attributes: the colour adjustments applied when an image is drawn
// (colour matrix, gamma, threshold, colour keys, remap table, output channel,
// wrap mode). A wrapper that holds nothing stands for no adjustment.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "graphics/GdipConventions.h"
#include "graphics/GdipObject.h"

namespace lumbrix {

// A 5 x 5 colour matrix, row by row; row 4 column 4 (counting from 1) scales
// alpha.
class GdipColorMatrix {
 public:
  static GdipColorMatrix Identity();
  float& At(int row, int column) { return values_[std::size_t(row * 5 + column)]; }
  const std::array<float, 25>& GetValues() const { return values_; }

 private:
  std::array<float, 25> values_{};
};

// One entry of a remap table.
struct ColorRemap {
  win::ARGB oldColor = 0;
  win::ARGB newColor = 0;
};

class GdipImageAttributes : public GdipObject {
 public:
  // The platform's colour adjust types.
  enum AdjustType : int { AdjustDefault = 0, AdjustBitmap = 1, AdjustBrush = 2, AdjustPen = 3, AdjustText = 4 };

  GdipImageAttributes() = default;
  ~GdipImageAttributes() override;

  void SetNative(GdipHandle handle) override;

  bool Dispose();
  bool Create();
  // The copy replaces what `target` holds.
  bool Clone(GdipImageAttributes& target) const;
  bool SetToIdentity(int type = AdjustDefault);
  bool Reset(int type = AdjustDefault);
  bool SetThreshold(float threshold, int type = AdjustDefault);
  bool ClearThreshold(int type = AdjustDefault);
  bool SetNoOp(int type = AdjustDefault);
  bool ClearNoOp(int type = AdjustDefault);
  bool SetGamma(float gamma, int type = AdjustDefault);
  bool ClearGamma(int type = AdjustDefault);
  bool SetColorKey(win::ARGB low, win::ARGB high, int type = AdjustDefault);
  bool ClearColorKey(int type = AdjustDefault);
  bool SetOutputChannel(int channelFlags, int type = AdjustDefault);
  bool ClearOutputChannel(int type = AdjustDefault);
  // `profileFile` is ANSI text.
  bool SetOutputChannelColorProfile(std::string_view profileFile, int type = AdjustDefault);
  bool ClearOutputChannelColorProfile(int type = AdjustDefault);
  // An empty table is passed on as it is; the platform decides.
  bool SetRemapTable(const std::vector<ColorRemap>& table, int type = AdjustDefault);
  bool ClearRemapTable(int type = AdjustDefault);
  bool SetWrapMode(int wrapMode, win::ARGB borderColor);
  // Flags, count and entries come back adjusted.
  bool GetAdjustedPalette(PaletteRecord& palette, int type = AdjustDefault);
  // 25 values each; the grey matrix may be empty when the flags do not use
  // it. A matrix of another size is rejected with InvalidParameter.
  bool SetColorMatrix(const std::vector<float>& colorMatrix, const std::vector<float>& greyMatrix = {}, int flags = 0,
                      int type = AdjustDefault);
  bool SetColorMatrixFrom(const GdipColorMatrix& colorMatrix, const GdipColorMatrix* greyMatrix = nullptr,
                          int flags = 0, int type = AdjustDefault);
  bool ClearColorMatrix(int type = AdjustDefault);
  bool IsValid() const { return GetHandle() != nullptr; }
  // Bitmaps drawn with these attributes get alpha scaled by alpha / 255.
  void SetOpacity(std::uint8_t alpha);

 private:
  win::GpImageAttributes* Attributes() const { return HandleAs<win::GpImageAttributes>(); }
};

}  // namespace lumbrix
