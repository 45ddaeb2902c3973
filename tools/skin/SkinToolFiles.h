// Reading a skin picture and writing a PNG so that a failure leaves no
// half-written file behind.
#pragma once

#include <optional>
#include <string>

#include "platform/gdi/Gdi.h"
#include "skin/NineGridSkin.h"

namespace lumbrix::skintool {

// The file's bytes, when it is a picture the decoder reads; otherwise
// nothing, with the problem on standard error.
std::optional<SkinBytes> ReadSkinPicture(const std::string& path);

// Writes `picture` (premultiplied 32-bit) as a straight-alpha RGBA PNG: to a
// file beside `path` first, which then replaces it. False, with the problem
// on standard error, when that fails.
bool WritePicture(win::HBITMAP picture, const std::string& path);

// "lumbrix-skin: " + what, on standard error.
void Complain(const std::string& what);

}  // namespace lumbrix::skintool
