// A stream over one movable, zero-initialised global memory block: images are
// decoded from it and encoded into it. The stream is made so that releasing
// it leaves the block, which this object frees itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/kernel/KernelHandles.h"

namespace lumbrix {

class HGlobalStream {
 public:
  HGlobalStream() = default;
  HGlobalStream(HGlobalStream&&) noexcept = default;
  HGlobalStream& operator=(HGlobalStream&&) noexcept = default;

  // Replaces what is held by a new block of `size` bytes (default: all of
  // `bytes`) holding the bytes, and a stream over it. A size beyond the
  // bytes leaves the rest zero. Null when the block or stream cannot be made.
  win::IStream* LoadFromBytes(std::span<const std::uint8_t> bytes, std::optional<std::uint32_t> size = std::nullopt);
  // Gives back the stream's reference and frees the block.
  void Release();
  std::uint32_t GetSize() const;
  // The stream, without a new reference.
  win::IStream* GetStream() const { return stream_.get(); }
  win::HGLOBAL GetHGlobal() const { return memory_.get(); }
  // Takes over `stream` and its reference; true when a block is found under it.
  bool AttachStream(win::IStream* stream);
  // The whole block, as many bytes as its size.
  std::vector<std::uint8_t> ToBytes() const;

 private:
  // Declared before the stream so that the stream goes first.
  win::UniqueHglobal memory_;
  win::UniqueStream stream_;
};

}  // namespace lumbrix
