/*
 * Reads and checks skin pictures and writes PNGs for lumbrix-skin, reporting every failure through
 * Complain.
 */
#include "tools/skin/SkinToolFiles.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "graphics/GdipBitmap.h"
#include "platform/display/Display.h"

namespace lumbrix::skintool {

void Complain(const std::string& what) { std::fprintf(stderr, "lumbrix-skin: %s\n", what.c_str()); }

std::optional<SkinBytes> ReadSkinPicture(const std::string& path) {
  std::error_code error;
  // With the error_code form, a missing path gives false instead of throwing. A directory gets its
  // own message.
  if (std::filesystem::is_directory(path, error)) {
    Complain("cannot read " + path + ": it is a directory");
    return std::nullopt;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    Complain("cannot read " + path + ": " + std::strerror(errno));
    return std::nullopt;
  }
  SkinBytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  GdipBitmap decoded;
  // Decodes only to check the bytes; callers get the raw bytes and decode them again.
  if (bytes.empty() || !decoded.CreateFromBytes(bytes) || decoded.GetWidth() == 0 || decoded.GetHeight() == 0) {
    Complain(path + " is not a picture the decoder reads (PNG, JPEG, GIF, BMP, TIFF or ICO)");
    return std::nullopt;
  }
  return bytes;
}

bool WritePicture(win::HBITMAP picture, const std::string& path) {
  // The process id keeps concurrent runs on one path from sharing a temporary file. Keeping it
  // beside path keeps the rename within one file system.
  const std::string partial = path + ".partial-" + std::to_string(::getpid());
  if (!win::display::WritePng(picture, partial)) {
    std::filesystem::remove(partial);
    Complain("cannot write " + path);
    return false;
  }
  std::error_code error;
  // rename replaces any existing file at path; on either failure the temporary file is removed.
  std::filesystem::rename(partial, path, error);
  if (error) {
    std::filesystem::remove(partial);
    Complain("cannot write " + path + ": " + error.message());
    return false;
  }
  return true;
}

}  // namespace lumbrix::skintool
