// The memory stream: what the block holds, who frees what, and that images
// can be written into it.
#include "graphics/HGlobalStream.h"

#include <gtest/gtest.h>

#include "platform/gdiplus/GdiPlusHandles.h"
#include "platform/kernel/GlobalMemory.h"

namespace lumbrix {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads at most 64 bytes from the stream's current position and trims the vector to the count
// read; a full result therefore shows the position was at the start.
Bytes ReadAll(win::IStream* stream) {
  Bytes bytes(64);
  win::ULONG read = 0;
  stream->Read(bytes.data(), win::ULONG(bytes.size()), &read);
  bytes.resize(read);
  return bytes;
}

struct LoadCase {
  const char* name;
  Bytes bytes;
  // nullopt means take as many bytes as are given.
  std::optional<std::uint32_t> size;
  Bytes expected;
};

class LoadFromBytesTest : public ::testing::TestWithParam<LoadCase> {};

// The returned stream must be the one the wrapper holds, its size and contents must match, and the
// memory under it must be the wrapper's own block.
TEST_P(LoadFromBytesTest, TheBlockHoldsSizeBytesReadableFromTheStart) {
  HGlobalStream stream;
  win::IStream* made = stream.LoadFromBytes(GetParam().bytes, GetParam().size);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made, stream.GetStream());
  EXPECT_EQ(stream.GetSize(), GetParam().expected.size());
  EXPECT_EQ(stream.ToBytes(), GetParam().expected);
  EXPECT_EQ(ReadAll(made), GetParam().expected);
  win::HGLOBAL under = nullptr;
  ASSERT_EQ(win::GetHGlobalFromStream(made, &under), win::S_OK);
  EXPECT_EQ(under, stream.GetHGlobal());
}

// A size below the byte count cuts the data, e.g. {1,2,3} with 2 gives {1,2}; a size above it pads
// with zeros, {1,2} with 4 giving {1,2,0,0}; size 0 gives an empty block.
INSTANTIATE_TEST_SUITE_P(Sizes, LoadFromBytesTest,
                         ::testing::Values(LoadCase{"AllBytes", {1, 2, 3}, std::nullopt, {1, 2, 3}},
                                           LoadCase{"FewerThanGiven", {1, 2, 3}, 2, {1, 2}},
                                           LoadCase{"MoreThanGivenIsZeroFilled", {1, 2}, 4, {1, 2, 0, 0}},
                                           LoadCase{"Nothing", {}, std::nullopt, {}},
                                           LoadCase{"SizeZero", {7, 8}, 0, {}}),
                         [](const auto& test) { return std::string(test.param.name); });

// The extra reference keeps the stream alive past Release, so its final Release returning 0 proves
// the wrapper gave back exactly one; GlobalSize of 0 shows the block was freed.
TEST(HGlobalStreamTest, ReleaseGivesBackOneReferenceAndFreesTheBlock) {
  HGlobalStream stream;
  const Bytes bytes{9, 8, 7};
  win::IStream* made = stream.LoadFromBytes(bytes);
  const win::HGLOBAL block = stream.GetHGlobal();
  made->AddRef();  // the test's own reference keeps the stream alive
  stream.Release();
  EXPECT_EQ(stream.GetStream(), nullptr);
  EXPECT_EQ(stream.GetHGlobal(), nullptr);
  EXPECT_EQ(win::GlobalSize(block), 0u);  // freed: the handle is stale
  EXPECT_EQ(made->Release(), 0u);         // the object had given back exactly one
  EXPECT_EQ(stream.GetSize(), 0u);
  EXPECT_TRUE(stream.ToBytes().empty());
  stream.Release();  // nothing held: nothing to do
}

// Loading again frees the first block before taking the new bytes.
TEST(HGlobalStreamTest, LoadingAgainFreesTheFormerBlock) {
  HGlobalStream stream;
  stream.LoadFromBytes(Bytes{1, 2});
  const win::HGLOBAL first = stream.GetHGlobal();
  stream.LoadFromBytes(Bytes{3, 4, 5});
  EXPECT_EQ(win::GlobalSize(first), 0u);
  EXPECT_EQ(stream.ToBytes(), (Bytes{3, 4, 5}));
}

TEST(HGlobalStreamTest, AttachStreamTakesOverTheStreamAndFindsItsBlock) {
  win::HGLOBAL block = win::GlobalAlloc(win::GHND, 0);
  win::IStream* raw = nullptr;
  // FALSE means releasing the stream alone would not free the block; the test then shows the
  // wrapper's Release frees it.
  ASSERT_EQ(win::CreateStreamOnHGlobal(block, win::FALSE, &raw), win::S_OK);
  const std::uint8_t written[] = {'a', 'b', 'c', 'd'};
  ASSERT_EQ(raw->Write(written, 4, nullptr), win::S_OK);

  HGlobalStream stream;
  ASSERT_TRUE(stream.AttachStream(raw));
  EXPECT_EQ(stream.GetStream(), raw);
  EXPECT_EQ(stream.GetHGlobal(), block);
  EXPECT_EQ(stream.ToBytes(), (Bytes{'a', 'b', 'c', 'd'}));
  stream.Release();
  EXPECT_EQ(win::GlobalSize(block), 0u);
  // A null stream is refused.
  EXPECT_FALSE(stream.AttachStream(nullptr));
}

TEST(HGlobalStreamTest, AnImageSavedIntoAnEmptyStreamComesBackAsItsBytes) {
  win::UniqueGpBitmap bitmap;
  ASSERT_EQ(win::GdipCreateBitmapFromScan0(3, 2, 0, win::PixelFormat32bppARGB, nullptr, bitmap.put()), win::Ok);
  HGlobalStream stream;
  // An empty stream is loaded first so the encoder writes from the start; the PNG signature in the
  // first eight bytes shows the whole image landed in the block.
  ASSERT_NE(stream.LoadFromBytes({}), nullptr);
  ASSERT_EQ(win::GdipSaveImageToStream(reinterpret_cast<win::GpImage*>(bitmap.get()), stream.GetStream(),
                                       &win::PngEncoderClsid, nullptr),
            win::Ok);
  const Bytes png = stream.ToBytes();
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(Bytes(png.begin(), png.begin() + 8), (Bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}));
  EXPECT_EQ(stream.GetSize(), png.size());
}

}  // namespace
}  // namespace lumbrix
