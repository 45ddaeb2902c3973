// The fallback family's font files opened once, read on demand. Pango shapes
// from its own mapping of a font file and cairo would map the same file
// again through FreeType; every page either touches counts in the process's
// resident memory twice, and each glyph look-up maps its neighbours too (a
// CJK font's glyph table is megabytes). Here FreeType reads the glyphs it
// loads with pread instead, through a few kept blocks, and fontconfig's
// pattern for the font carries that face, which cairo then uses instead of
// opening the file itself.
#include "platform/gdi/FontFaces.h"

#include <fcntl.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>
// fcfreetype.h needs fontconfig.h before it.
#include <fontconfig/fcfreetype.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace win::gdi {

namespace {

// A font file read through pread, with its last few blocks kept: FreeType
// reads a table entry or a glyph's few bytes at a time.
class FontFile {
 public:
  explicit FontFile(int descriptor) : descriptor_(descriptor) {}
  ~FontFile() { close(descriptor_); }
  FontFile(const FontFile&) = delete;
  FontFile& operator=(const FontFile&) = delete;

  unsigned long Read(unsigned long offset, unsigned char* buffer, unsigned long count) {
    if (count >= kBlock) {
      const ssize_t got = pread(descriptor_, buffer, count, off_t(offset));
      return got < 0 ? 0 : static_cast<unsigned long>(got);
    }
    unsigned long done = 0;
    while (done < count) {
      const Block* block = Find((offset + done) / kBlock * kBlock);
      const unsigned long within = (offset + done) % kBlock;
      if (!block || within >= block->size) break;  // past the end of the file
      const unsigned long part = std::min(count - done, block->size - within);
      std::memcpy(buffer + done, block->bytes.data() + within, part);
      done += part;
    }
    return done;
  }

 private:
  static constexpr unsigned long kBlock = 4096;
  struct Block {
    unsigned long start = ~0ul;
    unsigned long size = 0;
    std::array<unsigned char, kBlock> bytes;
  };

  const Block* Find(unsigned long start) {
    for (const Block& block : blocks_)
      if (block.start == start) return &block;
    Block& block = blocks_[next_];
    next_ = (next_ + 1) % blocks_.size();
    const ssize_t got = pread(descriptor_, block.bytes.data(), kBlock, off_t(start));
    block.start = got < 0 ? ~0ul : start;
    block.size = got < 0 ? 0 : static_cast<unsigned long>(got);
    return got < 0 ? nullptr : &block;
  }

  int descriptor_;
  std::array<Block, 8> blocks_;
  std::size_t next_ = 0;
};

unsigned long ReadAt(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
  if (count == 0) return 0;  // a seek: FreeType checks the offset itself
  return static_cast<FontFile*>(stream->descriptor.pointer)->Read(offset, buffer, count);
}

void CloseStream(FT_Stream stream) {
  delete static_cast<FontFile*>(stream->descriptor.pointer);
  delete stream;
}

// A face of `file` read through pread, or nullptr. The stream belongs to the
// face (FT_OPEN_STREAM with a close callback: FreeType closes it with the face).
FT_Face OpenReadFace(FT_Library library, const char* file, int index) {
  const int descriptor = open(file, O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  const off_t size = lseek(descriptor, 0, SEEK_END);
  if (size <= 0) {
    close(descriptor);
    return nullptr;
  }
  auto stream = std::make_unique<FT_StreamRec>();
  stream->descriptor.pointer = new FontFile(descriptor);
  stream->size = static_cast<unsigned long>(size);
  stream->read = ReadAt;
  stream->close = CloseStream;
  FT_Open_Args arguments{};
  arguments.flags = FT_OPEN_STREAM;
  arguments.stream = stream.get();
  FT_Face face = nullptr;
  // FreeType calls the close callback itself when opening fails.
  const FT_Error error = FT_Open_Face(library, &arguments, index, &face);
  stream.release();
  return error ? nullptr : face;
}

bool OfFamily(FcPattern* pattern, const char* family) {
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &name) == FcResultMatch; ++i)
    if (std::strcmp(reinterpret_cast<const char*>(name), family) == 0) return true;
  return false;
}

}  // namespace

void ShareFontFaces(const char* family) {
  if (!FcInit()) return;
  FcFontSet* fonts = FcConfigGetFonts(nullptr, FcSetSystem);
  static FT_Library library = nullptr;  // lives as long as the faces: the process
  if (!fonts || (!library && FT_Init_FreeType(&library) != 0)) return;
  for (int i = 0; i < fonts->nfont; ++i) {
    FcPattern* font = fonts->fonts[i];
    FcChar8* file = nullptr;
    int index = 0;
    FT_Face existing = nullptr;
    if (!OfFamily(font, family) || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch ||
        FcPatternGetFTFace(font, FC_FT_FACE, 0, &existing) == FcResultMatch)
      continue;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    FT_Face face = OpenReadFace(library, reinterpret_cast<const char*>(file), index);
    if (!face) continue;
    // The set's entry becomes a copy that carries the face; the set frees it
    // as it would have freed the original when fontconfig reloads.
    FcPattern* shared = FcPatternDuplicate(font);
    if (!shared || !FcPatternAddFTFace(shared, FC_FT_FACE, face)) {
      if (shared) FcPatternDestroy(shared);
      FT_Done_Face(face);
      continue;
    }
    fonts->fonts[i] = shared;
    FcPatternDestroy(font);
  }
}

}  // namespace win::gdi
