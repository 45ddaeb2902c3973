// Images from and to the platform's streams and file names. libgdiplus reads
// and writes through context-free callbacks; the stream is bound to the
// calling thread for the duration of the call.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdiplus/GdiPlusBridge.h"
#include "platform/gdiplus/ImageSizeGuard.h"
#include "platform/gdiplus/LibGdiplus.h"
#include "platform/kernel/CodePage.h"
#include "platform/kernel/GlobalMemory.h"

namespace win {

namespace {

thread_local IStream* boundStream = nullptr;

struct BindStream {
  explicit BindStream(IStream* s) : previous(boundStream) { boundStream = s; }
  ~BindStream() { boundStream = previous; }
  IStream* previous;
};

std::int64_t Position() {
  LARGE_INTEGER zero{};
  ULARGE_INTEGER at{};
  boundStream->Seek(zero, STREAM_SEEK_CUR, &at);
  return std::int64_t(at.QuadPart);
}

void SeekTo(std::int64_t position) {
  LARGE_INTEGER to{};
  to.QuadPart = position;
  boundStream->Seek(to, STREAM_SEEK_SET, nullptr);
}

int ReadBytes(BYTE* buffer, int length, BOOL peek) {
  if (!boundStream || length <= 0) return 0;
  const std::int64_t start = Position();
  ULONG read = 0;
  boundStream->Read(buffer, ULONG(length), &read);
  if (peek) SeekTo(start);
  return int(read);
}

int GetHeader(BYTE* buffer, int length) { return ReadBytes(buffer, length, TRUE); }
int GetBytes(BYTE* buffer, int length, BOOL peek) { return ReadBytes(buffer, length, peek); }

int PutBytes(BYTE* buffer, int length) {
  if (!boundStream || length <= 0) return 0;
  ULONG written = 0;
  boundStream->Write(buffer, ULONG(length), &written);
  return int(written);
}

long Seek(int offset, int whence) {
  if (!boundStream) return -1;
  LARGE_INTEGER move{};
  move.QuadPart = offset;
  ULARGE_INTEGER at{};
  // The whence values are the C library's, which are the stream's too.
  if (FAILED(boundStream->Seek(move, DWORD(whence), &at))) return -1;
  return long(at.QuadPart);
}

void Close() {}

long Size() {
  if (!boundStream) return 0;
  STATSTG stat{};
  boundStream->Stat(&stat, STATFLAG_NONAME);
  return long(stat.cbSize.QuadPart);
}

// ---- Files -------------------------------------------------------------------

// The platform's file name (UTF-16) as the file system's (UTF-8); empty when
// it is empty or not valid UTF-16.
std::string FileSystemName(const WCHAR* name) {
  std::u16string_view wide(name);
  if (wide.empty()) return {};
  const int size =
      WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, name, int(wide.size()), nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string out(std::size_t(size), '\0');
  WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, name, int(wide.size()), out.data(), size, nullptr, nullptr);
  return out;
}

// The encoded image, whole, from an in-memory stream.
GpStatus EncodeToBytes(GpImage* image, const CLSID* encoder, const EncoderParameters* parameters,
                       std::vector<unsigned char>& bytes) {
  IStream* stream = nullptr;
  if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream))) return OutOfMemory;
  const GpStatus status = GdipSaveImageToStream(image, stream, encoder, parameters);
  HGLOBAL block = nullptr;
  if (status == Ok && SUCCEEDED(GetHGlobalFromStream(stream, &block))) {
    STATSTG stat{};
    stream->Stat(&stat, STATFLAG_NONAME);
    const auto* data = static_cast<const unsigned char*>(GlobalLock(block));
    bytes.assign(data, data + stat.cbSize.QuadPart);
    GlobalUnlock(block);
  }
  stream->Release();
  return status;
}

// Writes the bytes beside the file and renames them over it, so that the
// file is either the old one or the whole new one.
bool ReplaceFile(const std::string& name, const std::vector<unsigned char>& bytes) {
  std::string temporary = name + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += std::size_t(n);
  }
  // A file replaced keeps its permissions; a new one is readable by all.
  struct stat old {};
  const mode_t mode = stat(name.c_str(), &old) == 0 ? old.st_mode & 07777 : 0644;
  const bool written = done == bytes.size() && fchmod(fd, mode) == 0;
  if (close(fd) != 0 || !written || std::rename(temporary.c_str(), name.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

// Whether the image at the stream's position declares a size that can be
// decoded and drawn; the header is peeked, the position left as it was.
bool DeclaresLoadableSize() {
  constexpr int kHeaderBytes = 64 * 1024;  // enough for a JPEG's markers before its frame
  std::vector<BYTE> header(kHeaderBytes);
  header.resize(std::size_t(ReadBytes(header.data(), kHeaderBytes, TRUE)));
  const auto size = gdiplus::ReadDeclaredSize(header);
  return !size || gdiplus::IsLoadableSize(*size);
}

}  // namespace

GpStatus GdipLoadImageFromStream(IStream* stream, GpImage** image) {
  if (stream == nullptr || image == nullptr) return InvalidParameter;
  BindStream bound(stream);
  // A picture too large to decode or draw answers as the platform does when
  // it cannot hold one.
  if (!DeclaresLoadableSize()) {
    *image = nullptr;
    return OutOfMemory;
  }
  return lib::GdipLoadImageFromDelegate_linux(GetHeader, GetBytes, PutBytes, Seek, Close, Size, image);
}

GpStatus GdipCreateBitmapFromStream(IStream* stream, GpBitmap** bitmap) {
  return GdipLoadImageFromStream(stream, reinterpret_cast<GpImage**>(bitmap));
}
GpStatus GdipCreateBitmapFromStreamICM(IStream* stream, GpBitmap** bitmap) {
  return GdipCreateBitmapFromStream(stream, bitmap);
}

GpStatus GdipSaveImageToStream(GpImage* image, IStream* stream, const CLSID* encoder,
                               const EncoderParameters* parameters) {
  if (stream == nullptr || image == nullptr || encoder == nullptr) return InvalidParameter;
  BindStream bound(stream);
  return lib::GdipSaveImageToDelegate_linux(image, GetBytes, PutBytes, Seek, Close, Size, encoder, parameters);
}

GpStatus GdipSaveImageToFile(GpImage* image, const WCHAR* fileName, const CLSID* encoder,
                             const EncoderParameters* parameters) {
  if (image == nullptr || fileName == nullptr || encoder == nullptr) return InvalidParameter;
  const std::string name = FileSystemName(fileName);
  if (name.empty()) return InvalidParameter;
  std::vector<unsigned char> bytes;
  const GpStatus status = EncodeToBytes(image, encoder, parameters, bytes);
  if (status != Ok) return status;
  return ReplaceFile(name, bytes) ? Ok : Win32Error;
}

}  // namespace win
