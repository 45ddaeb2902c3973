/*
 * Wraps the platform's font families, fonts and string formats, each holding one native handle
 * through the GdipObject base. Every Create first deletes what the wrapper holds, calls the
 * platform's create function and passes the status and the new handle to AttachCreated. Clone and
 * GetFamily pass a fresh handle to ReplaceWith, which puts it into the target. Getters start from
 * a zeroed out-value and read it through ReadOrZero. Setters answer whether RecordStatus accepted
 * the call's status. Generic families and formats are copied, so each wrapper owns its handle.
 */
#include "graphics/GdipFont.h"

#include "graphics/GdipConventions.h"
#include "graphics/GdipReads.h"

namespace lumbrix {

namespace {

// The family metrics share one shape: family, style, out value.
template <auto Metric>
int ReadMetric(const win::GpFontFamily* family, int style) {
  // The template argument is the platform's metric function. The out-value starts at 0, so a call
  // that writes nothing leaves no stale value.
  std::uint16_t value = 0;
  return ReadOrZero(Metric(family, style, &value), value);
}

}  // namespace

// ---- GdipFontFamily -------------------------------------------------------------

GdipFontFamily::~GdipFontFamily() { Delete(); }

// Adopts the handle and passes GdipDeleteFontFamily to the base as the function that frees it.
void GdipFontFamily::SetNative(GdipHandle handle) {
  SetNativeReleasing<win::GpFontFamily, win::GdipDeleteFontFamily>(handle);
}

bool GdipFontFamily::Delete() { return DeleteNative<win::GpFontFamily, win::GdipDeleteFontFamily>(); }

bool GdipFontFamily::Create(std::string_view name) {
  // Deleting first means a failed Create leaves the wrapper empty, not holding its previous
  // family.
  Delete();
  // The ANSI name is widened to UTF-16 for the platform. The null collection asks for the
  // installed fonts.
  const std::u16string wide = WideFromAnsi(name);
  win::GpFontFamily* made = nullptr;
  const win::GpStatus status = win::GdipCreateFontFamilyFromName(wide.c_str(), nullptr, &made);
  return AttachCreated(status, made);
}

bool GdipFontFamily::CreateGeneric(int generic) {
  Delete();
  win::GpFontFamily* kept = nullptr;
  // The status starts as InvalidParameter, so a value outside the three Generic constants (for
  // example 5) matches no branch. The clone is then skipped, and AttachCreated gets that status
  // with a null handle.
  win::GpStatus status = win::InvalidParameter;
  if (generic == SansSerif) status = win::GdipGetGenericFontFamilySansSerif(&kept);
  if (generic == Serif) status = win::GdipGetGenericFontFamilySerif(&kept);
  if (generic == Monospace) status = win::GdipGetGenericFontFamilyMonospace(&kept);
  win::GpFontFamily* made = nullptr;
  // The platform keeps the generic family itself. Cloning gives this wrapper a family it may
  // delete.
  if (status == win::Ok) status = win::GdipCloneFontFamily(kept, &made);
  return AttachCreated(status, made);
}

bool GdipFontFamily::Clone(GdipFontFamily& target) const {
  win::GpFontFamily* made = nullptr;
  const win::GpStatus status = win::GdipCloneFontFamily(Family(), &made);
  return ReplaceWith(target, status, made);
}

std::u16string GdipFontFamily::GetName() const {
  char16_t name[32] = {};  // the platform's face-name size
  // On a failed call the answer is an empty string, not whatever the buffer holds.
  if (!RecordStatus(win::GdipGetFamilyName(Family(), reinterpret_cast<win::WCHAR*>(name), 0))) return {};
  // Forcing the last of the 32 UTF-16 units to zero keeps the string construction inside the
  // buffer, even when the platform fills every slot.
  name[31] = 0;
  return std::u16string(name);
}

bool GdipFontFamily::IsStyleAvailable(int style) const {
  win::BOOL available = win::FALSE;
  // The BOOL is compared with FALSE, so any nonzero answer counts as available.
  return ReadOrZero(win::GdipIsStyleAvailable(Family(), style, &available), available) != win::FALSE;
}

// Each metric is in design units for the given style. A failed read gives 0 through ReadMetric.
int GdipFontFamily::GetEmHeight(int style) const { return ReadMetric<win::GdipGetEmHeight>(Family(), style); }
int GdipFontFamily::GetCellAscent(int style) const { return ReadMetric<win::GdipGetCellAscent>(Family(), style); }
int GdipFontFamily::GetCellDescent(int style) const { return ReadMetric<win::GdipGetCellDescent>(Family(), style); }
int GdipFontFamily::GetLineSpacing(int style) const { return ReadMetric<win::GdipGetLineSpacing>(Family(), style); }

// ---- GdipFont -------------------------------------------------------------------

GdipFont::~GdipFont() { Delete(); }

void GdipFont::SetNative(GdipHandle handle) { SetNativeReleasing<win::GpFont, win::GdipDeleteFont>(handle); }

bool GdipFont::Delete() { return DeleteNative<win::GpFont, win::GdipDeleteFont>(); }

bool GdipFont::Create(const GdipFontFamily& family, float emSize, int style, int unit) {
  // Deleting first means a failed Create leaves no previous font behind.
  Delete();
  win::GpFont* made = nullptr;
  const win::GpStatus status =
      win::GdipCreateFont(family.Family(), emSize, style, static_cast<win::GpUnit>(unit), &made);
  return AttachCreated(status, made);
}

bool GdipFont::CreateFromName(std::string_view familyName, float emSize, int style, int unit) {
  GdipFontFamily family;
  // The family is a local wrapper: it is looked up by its ANSI name, and its destructor deletes it
  // when this method returns.
  if (!family.Create(familyName)) {
    const win::GpStatus status = LastStatus();
    // On a failed lookup the font is emptied, and AttachCreated reports the failure with a null
    // handle.
    Delete();
    return AttachCreated(status, nullptr);
  }
  return Create(family, emSize, style, unit);
}

bool GdipFont::Clone(GdipFont& target) const {
  win::GpFont* made = nullptr;
  const win::GpStatus status = win::GdipCloneFont(Font(), &made);
  return ReplaceWith(target, status, made);
}

bool GdipFont::GetFamily(GdipFontFamily& target) const {
  win::GpFontFamily* made = nullptr;
  // The platform hands out a new family handle, and ReplaceWith puts it into `target`.
  const win::GpStatus status = win::GdipGetFamily(Font(), &made);
  return ReplaceWith(target, status, made);
}

float GdipFont::GetSize() const {
  float size = 0;
  return ReadOrZero(win::GdipGetFontSize(Font(), &size), size);
}

int GdipFont::GetStyle() const {
  win::INT style = 0;
  return ReadOrZero(win::GdipGetFontStyle(Font(), &style), style);
}

int GdipFont::GetUnit() const {
  win::GpUnit unit = win::UnitWorld;
  return ReadOrZero(win::GdipGetFontUnit(Font(), &unit), unit);
}

float GdipFont::GetHeight(float dpi) const {
  float height = 0;
  // The height is asked for at the caller's `dpi`, not the screen's.
  return ReadOrZero(win::GdipGetFontHeightGivenDPI(Font(), dpi, &height), height);
}

// ---- GdipStringFormat -------------------------------------------------------------

GdipStringFormat::~GdipStringFormat() { Delete(); }

void GdipStringFormat::SetNative(GdipHandle handle) {
  SetNativeReleasing<win::GpStringFormat, win::GdipDeleteStringFormat>(handle);
}

bool GdipStringFormat::Delete() { return DeleteNative<win::GpStringFormat, win::GdipDeleteStringFormat>(); }

bool GdipStringFormat::Create(int flags, int language) {
  Delete();
  win::GpStringFormat* made = nullptr;
  // The language is narrowed to the platform's 16-bit WORD, so only its low 16 bits reach the
  // call.
  const win::GpStatus status = win::GdipCreateStringFormat(flags, win::WORD(language), &made);
  return AttachCreated(status, made);
}

template <auto Generic>
bool GdipStringFormat::CreateCopyOfGeneric() {
  Delete();
  win::GpStringFormat* kept = nullptr;
  win::GpStatus status = Generic(&kept);
  win::GpStringFormat* made = nullptr;
  if (status == win::Ok) status = win::GdipCloneStringFormat(kept, &made);
  return AttachCreated(status, made);
}

bool GdipStringFormat::CreateGenericDefault() { return CreateCopyOfGeneric<win::GdipStringFormatGetGenericDefault>(); }

bool GdipStringFormat::CreateGenericTypographic() {
  return CreateCopyOfGeneric<win::GdipStringFormatGetGenericTypographic>();
}

bool GdipStringFormat::Clone(GdipStringFormat& target) const {
  win::GpStringFormat* made = nullptr;
  const win::GpStatus status = win::GdipCloneStringFormat(Format(), &made);
  return ReplaceWith(target, status, made);
}

bool GdipStringFormat::SetFlags(int flags) { return RecordStatus(win::GdipSetStringFormatFlags(Format(), flags)); }

int GdipStringFormat::GetFlags() const {
  win::INT flags = 0;
  return ReadOrZero(win::GdipGetStringFormatFlags(Format(), &flags), flags);
}

bool GdipStringFormat::SetAlignment(int alignment) {
  return RecordStatus(win::GdipSetStringFormatAlign(Format(), alignment));
}

int GdipStringFormat::GetAlignment() const {
  win::INT alignment = 0;
  return ReadOrZero(win::GdipGetStringFormatAlign(Format(), &alignment), alignment);
}

bool GdipStringFormat::SetLineAlignment(int alignment) {
  return RecordStatus(win::GdipSetStringFormatLineAlign(Format(), alignment));
}

int GdipStringFormat::GetLineAlignment() const {
  win::INT alignment = 0;
  return ReadOrZero(win::GdipGetStringFormatLineAlign(Format(), &alignment), alignment);
}

bool GdipStringFormat::SetTrimming(int trimming) {
  return RecordStatus(win::GdipSetStringFormatTrimming(Format(), trimming));
}

int GdipStringFormat::GetTrimming() const {
  win::INT trimming = 0;
  return ReadOrZero(win::GdipGetStringFormatTrimming(Format(), &trimming), trimming);
}

bool GdipStringFormat::SetHotkeyPrefix(int prefix) {
  return RecordStatus(win::GdipSetStringFormatHotkeyPrefix(Format(), prefix));
}

int GdipStringFormat::GetHotkeyPrefix() const {
  win::INT prefix = 0;
  return ReadOrZero(win::GdipGetStringFormatHotkeyPrefix(Format(), &prefix), prefix);
}

bool GdipStringFormat::SetMeasurableCharacterRanges(const std::vector<CharacterRangeRecord>& ranges) {
  std::vector<win::CharacterRange> native;
  native.reserve(ranges.size());
  // Each record is copied field by field into the platform's CharacterRange, in the caller's
  // order.
  for (const CharacterRangeRecord& range : ranges) native.push_back({range.first, range.length});
  return RecordStatus(
      win::GdipSetStringFormatMeasurableCharacterRanges(Format(), win::INT(native.size()), native.data()));
}

int GdipStringFormat::GetMeasurableCharacterRangeCount() const {
  win::INT count = 0;
  return ReadOrZero(win::GdipGetStringFormatMeasurableCharacterRangeCount(Format(), &count), count);
}

}  // namespace lumbrix
