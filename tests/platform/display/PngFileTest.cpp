// Snapshot files: what is read back from them is the picture that was
// written, opaque or not, and a file that cannot be written is a failure.
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/display/PngFile.h"

namespace win::display {
namespace {

struct Picture {
  const char* name;
  int width, height;
  std::uint8_t alphaStep;  // 0: every pixel opaque; else alpha falls by this per pixel, from 255 - step
  int colourType;          // as the file's header names it: 2 RGB, 6 RGBA
};

class PngFile : public ::testing::TestWithParam<Picture> {
 protected:
  void SetUp() override {
    const Picture& p = GetParam();
    stride_ = p.width * 4 + 8;  // rows with padding after them
    pixels_.assign(std::size_t(stride_) * std::size_t(p.height), 0xEE);
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        std::uint8_t* px = &pixels_[std::size_t(y * stride_ + x * 4)];
        const unsigned alpha = p.alphaStep ? 255u - unsigned(p.alphaStep * (x + y * p.width + 1)) % 256u : 255u;
        // Premultiplied: no colour above its alpha.
        px[0] = std::uint8_t(x * 37 % 256 * alpha / 255), px[1] = std::uint8_t(y * 91 % 256 * alpha / 255);
        px[2] = std::uint8_t((x + y) * 13 % 256 * alpha / 255), px[3] = std::uint8_t(alpha);
      }
  }
  gdi::PixelView View() { return {pixels_.data(), GetParam().width, GetParam().height, stride_}; }

  std::filesystem::path path_ = std::filesystem::temp_directory_path() /
                                ("png-file-test-" + std::to_string(getpid()) + "-" + GetParam().name + ".png");
  std::vector<std::uint8_t> pixels_;
  int stride_ = 0;
};

TEST_P(PngFile, ReadsBackAsWritten) {
  ASSERT_TRUE(WritePngFile(View(), path_.string()));
  std::ifstream file(path_, std::ios::binary);
  std::vector<char> header(26);
  file.read(header.data(), 26);
  EXPECT_EQ(header[25], GetParam().colourType);

  cairo_surface_t* read = cairo_image_surface_create_from_png(path_.c_str());
  ASSERT_EQ(cairo_surface_status(read), CAIRO_STATUS_SUCCESS);
  ASSERT_EQ(cairo_image_surface_get_width(read), GetParam().width);
  ASSERT_EQ(cairo_image_surface_get_height(read), GetParam().height);
  const std::uint8_t* back = cairo_image_surface_get_data(read);
  const int backStride = cairo_image_surface_get_stride(read);
  for (int y = 0; y < GetParam().height; ++y)
    for (int x = 0; x < GetParam().width; ++x) {
      const std::uint8_t* want = &pixels_[std::size_t(y * stride_ + x * 4)];
      const std::uint8_t* got = back + y * backStride + x * 4;
      ASSERT_EQ(got[3], want[3]) << x << "," << y;
      // Dividing by alpha and multiplying again may round by one.
      for (int c = 0; c < 3; ++c) ASSERT_LE(std::abs(got[c] - want[c]), 1) << x << "," << y << " channel " << c;
    }
  cairo_surface_destroy(read);
  std::filesystem::remove(path_);
}

TEST_P(PngFile, AFileThatCannotBeWrittenFails) {
  EXPECT_FALSE(WritePngFile(View(), (std::filesystem::temp_directory_path() / "no-such-dir" / "x.png").string()));
  EXPECT_FALSE(WritePngFile(gdi::PixelView{}, path_.string()));
}

INSTANTIATE_TEST_SUITE_P(Pictures, PngFile,
                         ::testing::Values(Picture{"Opaque", 37, 11, 0, 2}, Picture{"Translucent", 16, 16, 1, 6},
                                           Picture{"OnePixelSeeThrough", 1, 1, 255, 6}),
                         [](const ::testing::TestParamInfo<Picture>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace win::display
