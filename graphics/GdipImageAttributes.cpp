/*
 * Wraps one native image-attributes object and the colour adjustments it carries. Create, Dispose,
 * Clone and SetNative follow the shared GdipObject life cycle. Each setter passes the handle and
 * the adjust type to a single native call, records the status in LastStatus and answers whether it
 * was Ok. Each Set/Clear pair drives the same native function: TRUE with the value enables the
 * adjustment, and FALSE with zeros or nulls clears it. The matrix setters first turn 25-float
 * vectors into the native 5 x 5 matrix, and SetOpacity builds on them.
 */
#include "graphics/GdipImageAttributes.h"

#include <algorithm>
#include <optional>

namespace lumbrix {

namespace {

// The int is cast without a range check, so a value outside AdjustType reaches the platform as it
// is.
win::ColorAdjustType Adjust(int type) { return static_cast<win::ColorAdjustType>(type); }

// The native matrix of 25 values; nothing when there are not 25.
std::optional<win::ColorMatrix> NativeMatrix(const std::vector<float>& values) {
  // The size must be exactly 25. For example, 24 or 26 values give nothing, and so does an empty
  // vector, which SetColorMatrix treats as "no grey matrix".
  if (values.size() != 25) return std::nullopt;
  win::ColorMatrix matrix{};
  // The values fill the contiguous m[5][5] storage row by row, so value k lands at m[k / 5][k %
  // 5]. For example, value 18 is row 3, column 3, the alpha scale.
  std::copy(values.begin(), values.end(), &matrix.m[0][0]);
  return matrix;
}

}  // namespace

// Starts from the zero-filled array and sets indices 0, 6, 12, 18 and 24 to 1.
GdipColorMatrix GdipColorMatrix::Identity() {
  GdipColorMatrix matrix;
  for (int i = 0; i < 5; ++i) matrix.At(i, i) = 1.0f;
  return matrix;
}

// Dispose on an empty wrapper answers false without a native call, so destroying a wrapper that
// never held anything is harmless.
GdipImageAttributes::~GdipImageAttributes() { Dispose(); }

// Called with 0 while the release flag is armed (a Clone replacing this object), it releases the
// held attributes before clearing the native copy.
void GdipImageAttributes::SetNative(GdipHandle handle) {
  SetNativeReleasing<win::GpImageAttributes, win::GdipDisposeImageAttributes>(handle);
}

bool GdipImageAttributes::Dispose() { return DeleteNative<win::GpImageAttributes, win::GdipDisposeImageAttributes>(); }

// Disposing first keeps a second Create from dropping the earlier object unreleased; if creation
// fails, the wrapper is left empty.
bool GdipImageAttributes::Create() {
  Dispose();
  win::GpImageAttributes* made = nullptr;
  const win::GpStatus status = win::GdipCreateImageAttributes(&made);
  return AttachCreated(status, made);
}

// On a failed clone, only the status is recorded and target keeps what it held; on success,
// target's old object is released before the copy is attached.
bool GdipImageAttributes::Clone(GdipImageAttributes& target) const {
  win::GpImageAttributes* made = nullptr;
  const win::GpStatus status = win::GdipCloneImageAttributes(Attributes(), &made);
  return ReplaceWith(target, status, made);
}

bool GdipImageAttributes::SetToIdentity(int type) {
  return RecordStatus(win::GdipSetImageAttributesToIdentity(Attributes(), Adjust(type)));
}

bool GdipImageAttributes::Reset(int type) {
  return RecordStatus(win::GdipResetImageAttributes(Attributes(), Adjust(type)));
}

bool GdipImageAttributes::SetThreshold(float threshold, int type) {
  // TRUE enables the threshold for this adjust type; ClearThreshold passes FALSE with 0, a value
  // that is then unused.
  return RecordStatus(win::GdipSetImageAttributesThreshold(Attributes(), Adjust(type), win::TRUE, threshold));
}

bool GdipImageAttributes::ClearThreshold(int type) {
  return RecordStatus(win::GdipSetImageAttributesThreshold(Attributes(), Adjust(type), win::FALSE, 0.0f));
}

bool GdipImageAttributes::SetNoOp(int type) {
  return RecordStatus(win::GdipSetImageAttributesNoOp(Attributes(), Adjust(type), win::TRUE));
}

bool GdipImageAttributes::ClearNoOp(int type) {
  return RecordStatus(win::GdipSetImageAttributesNoOp(Attributes(), Adjust(type), win::FALSE));
}

bool GdipImageAttributes::SetGamma(float gamma, int type) {
  return RecordStatus(win::GdipSetImageAttributesGamma(Attributes(), Adjust(type), win::TRUE, gamma));
}

bool GdipImageAttributes::ClearGamma(int type) {
  return RecordStatus(win::GdipSetImageAttributesGamma(Attributes(), Adjust(type), win::FALSE, 0.0f));
}

bool GdipImageAttributes::SetColorKey(win::ARGB low, win::ARGB high, int type) {
  return RecordStatus(win::GdipSetImageAttributesColorKeys(Attributes(), Adjust(type), win::TRUE, low, high));
}

bool GdipImageAttributes::ClearColorKey(int type) {
  return RecordStatus(win::GdipSetImageAttributesColorKeys(Attributes(), Adjust(type), win::FALSE, 0, 0));
}

bool GdipImageAttributes::SetOutputChannel(int channelFlags, int type) {
  return RecordStatus(win::GdipSetImageAttributesOutputChannel(Attributes(), Adjust(type), win::TRUE,
                                                               static_cast<win::ColorChannelFlags>(channelFlags)));
}

bool GdipImageAttributes::ClearOutputChannel(int type) {
  return RecordStatus(win::GdipSetImageAttributesOutputChannel(Attributes(), Adjust(type), win::FALSE,
                                                               static_cast<win::ColorChannelFlags>(0)));
}

bool GdipImageAttributes::SetOutputChannelColorProfile(std::string_view profileFile, int type) {
  // The native call takes UTF-16, so the ANSI name is widened first; `name` lives until return,
  // which keeps c_str() valid during the call.
  const std::u16string name = WideFromAnsi(profileFile);
  return RecordStatus(
      win::GdipSetImageAttributesOutputChannelColorProfile(Attributes(), Adjust(type), win::TRUE, name.c_str()));
}

bool GdipImageAttributes::ClearOutputChannelColorProfile(int type) {
  return RecordStatus(
      win::GdipSetImageAttributesOutputChannelColorProfile(Attributes(), Adjust(type), win::FALSE, nullptr));
}

bool GdipImageAttributes::SetRemapTable(const std::vector<ColorRemap>& table, int type) {
  // ColorRemap and the native ColorMap are distinct types, so the entries are rebuilt field by
  // field into a buffer of the same length.
  std::vector<win::ColorMap> entries(table.size());
  std::transform(table.begin(), table.end(), entries.begin(), [](const ColorRemap& remap) {
    return win::ColorMap{remap.oldColor, remap.newColor};
  });
  return RecordStatus(win::GdipSetImageAttributesRemapTable(Attributes(), Adjust(type), win::TRUE,
                                                            win::UINT(entries.size()), entries.data()));
}

bool GdipImageAttributes::ClearRemapTable(int type) {
  return RecordStatus(win::GdipSetImageAttributesRemapTable(Attributes(), Adjust(type), win::FALSE, 0, nullptr));
}

// Wrap mode is not set per adjust type; the final FALSE is the clamp argument, which stays off
// here.
bool GdipImageAttributes::SetWrapMode(int wrapMode, win::ARGB borderColor) {
  return RecordStatus(win::GdipSetImageAttributesWrapMode(Attributes(), static_cast<win::GpWrapMode>(wrapMode),
                                                          borderColor, win::FALSE));
}

bool GdipImageAttributes::GetAdjustedPalette(PaletteRecord& palette, int type) {
  // CopyTo runs whether or not the native call succeeded; only the return value says whether
  // `palette` now holds the adjusted palette.
  NativePalette native(palette);
  const bool ok = RecordStatus(win::GdipGetImageAttributesAdjustedPalette(Attributes(), native.Get(), Adjust(type)));
  native.CopyTo(palette);
  return ok;
}

bool GdipImageAttributes::SetColorMatrix(const std::vector<float>& colorMatrix, const std::vector<float>& greyMatrix,
                                         int flags, int type) {
  const std::optional<win::ColorMatrix> color = NativeMatrix(colorMatrix);
  const std::optional<win::ColorMatrix> grey = NativeMatrix(greyMatrix);
  // Both matrices are converted before this check. For example, a colour matrix of 25 values with
  // a grey matrix of 10 values records InvalidParameter and makes no native call, while an empty
  // grey vector passes and becomes a null pointer.
  if (!color || (!greyMatrix.empty() && !grey)) return RecordStatus(win::InvalidParameter);
  // `&*color` and `&*grey` point into locals that outlive the call.
  return RecordStatus(win::GdipSetImageAttributesColorMatrix(Attributes(), Adjust(type), win::TRUE, &*color,
                                                             grey ? &*grey : nullptr,
                                                             static_cast<win::ColorMatrixFlags>(flags)));
}

bool GdipImageAttributes::SetColorMatrixFrom(const GdipColorMatrix& colorMatrix, const GdipColorMatrix* greyMatrix,
                                             int flags, int type) {
  const auto& color = colorMatrix.GetValues();
  std::vector<float> grey;
  // A null grey pointer leaves `grey` empty, which SetColorMatrix takes as no grey matrix.
  if (greyMatrix != nullptr) grey.assign(greyMatrix->GetValues().begin(), greyMatrix->GetValues().end());
  // The fixed 25-value array is copied into a vector so both entry points share the same checks;
  // the colour matrix always passes them here.
  return SetColorMatrix(std::vector<float>(color.begin(), color.end()), grey, flags, type);
}

bool GdipImageAttributes::ClearColorMatrix(int type) {
  return RecordStatus(win::GdipSetImageAttributesColorMatrix(Attributes(), Adjust(type), win::FALSE, nullptr, nullptr,
                                                             static_cast<win::ColorMatrixFlags>(0)));
}

void GdipImageAttributes::SetOpacity(std::uint8_t alpha) {
  GdipColorMatrix matrix = GdipColorMatrix::Identity();
  // For example, alpha 128 gives 128 / 255 ≈ 0.502 at row 3, column 3, so drawn bitmap pixels keep
  // about half their alpha, and 255 gives 1.0, the identity. The result is not returned, but
  // LastStatus still holds it.
  matrix.At(3, 3) = float(alpha) / 255.0f;
  SetColorMatrixFrom(matrix, nullptr, 0, AdjustBitmap);
}

}  // namespace lumbrix
