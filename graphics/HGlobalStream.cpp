/*
 * Moves bytes in and out of one global memory block behind a COM stream. LoadFromBytes allocates
 * the block, puts a stream over it and fills it. AttachStream adopts a stream and finds the block
 * under it. ToBytes copies the block out, and BlockLock pins the block only while bytes are
 * copied.
 */
#include "graphics/HGlobalStream.h"

#include <algorithm>
#include <cstring>

#include "platform/kernel/GlobalMemory.h"

namespace lumbrix {

namespace {

// Keeps the block locked while its bytes are copied.
class BlockLock {
 public:
  // GlobalLock may give null; Bytes is then null, and both users skip the copy.
  explicit BlockLock(win::HGLOBAL block) : block_(block), bytes_(static_cast<std::uint8_t*>(win::GlobalLock(block))) {}
  ~BlockLock() {
    // Unlocks on scope exit, so the early return in ToBytes after locking still unlocks.
    if (block_ != nullptr) win::GlobalUnlock(block_);
  }
  BlockLock(const BlockLock&) = delete;
  BlockLock& operator=(const BlockLock&) = delete;
  std::uint8_t* Bytes() const { return bytes_; }

 private:
  win::HGLOBAL block_;
  std::uint8_t* bytes_;
};

}  // namespace

win::IStream* HGlobalStream::LoadFromBytes(std::span<const std::uint8_t> bytes, std::optional<std::uint32_t> size) {
  Release();
  // An explicit size wins: 4 bytes with size 10 give a 10-byte block.
  const std::size_t blockSize = size ? std::size_t(*size) : bytes.size();
  win::UniqueHglobal block(win::GlobalAlloc(win::GMEM_MOVEABLE | win::GMEM_ZEROINIT, blockSize));
  if (!block) return nullptr;
  win::UniqueStream stream;
  // A failure here returns before anything is stored; Release has already emptied this object.
  if (win::CreateStreamOnHGlobal(block.get(), win::FALSE, stream.put()) < 0) return nullptr;
  {
    const BlockLock lock(block.get());
    // Never read past the caller's bytes, whatever size was asked for.
    const std::size_t copied = std::min(blockSize, bytes.size());
    if (lock.Bytes() != nullptr && copied != 0) std::memcpy(lock.Bytes(), bytes.data(), copied);
  }
  // Stored only once the block and the stream both exist, so any earlier failure leaves this
  // object empty.
  memory_ = std::move(block);
  stream_ = std::move(stream);
  return stream_.get();
}

void HGlobalStream::Release() {
  stream_.reset();
  memory_.reset();
}

std::uint32_t HGlobalStream::GetSize() const { return memory_ ? std::uint32_t(win::GlobalSize(memory_.get())) : 0; }

bool HGlobalStream::AttachStream(win::IStream* stream) {
  // Runs first, so the old pair is dropped even when the new stream is null.
  Release();
  stream_.reset(stream);
  if (!stream_) return false;
  win::HGLOBAL block = nullptr;
  if (win::GetHGlobalFromStream(stream_.get(), &block) < 0 || block == nullptr) return false;
  // `memory_` now holds the block found under the stream, so Release frees it along with dropping
  // the stream.
  memory_.reset(block);
  return true;
}

std::vector<std::uint8_t> HGlobalStream::ToBytes() const {
  if (!memory_) return {};
  const BlockLock lock(memory_.get());
  // The size GlobalSize reports for the block, not a count of bytes loaded.
  const std::size_t size = win::GlobalSize(memory_.get());
  if (lock.Bytes() == nullptr || size == 0) return {};
  return std::vector<std::uint8_t>(lock.Bytes(), lock.Bytes() + size);
}

}  // namespace lumbrix
