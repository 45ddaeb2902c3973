#include "skin/SkinAddress.h"

#include <mutex>
#include <unordered_map>

#include "skin/NineGridSkin.h"

namespace lumbrix {

namespace {

// Addresses start far from small numbers, so that a property left at a
// small value (1, 2 …) by a caller never names a skin by accident.
constexpr SkinAddress kFirstAddress = 0x51C10001;

struct LiveSkins {
  std::mutex mutex;
  std::unordered_map<SkinAddress, NineGridSkin*> byAddress;
  SkinAddress next = kFirstAddress;
};

LiveSkins& Registry() {
  static auto* registry = new LiveSkins();  // outlives skins in static storage
  return *registry;
}

}  // namespace

namespace skin_registry {

SkinAddress Enter(NineGridSkin* skin) {
  LiveSkins& live = Registry();
  std::lock_guard lock(live.mutex);
  const SkinAddress address = live.next++;
  live.byAddress[address] = skin;
  return address;
}

void Leave(SkinAddress address) {
  LiveSkins& live = Registry();
  std::lock_guard lock(live.mutex);
  live.byAddress.erase(address);
}

}  // namespace skin_registry

NineGridSkin* FindSkin(SkinAddress address) {
  if (address == 0) return nullptr;
  LiveSkins& live = Registry();
  std::lock_guard lock(live.mutex);
  auto it = live.byAddress.find(address);
  return it == live.byAddress.end() ? nullptr : it->second;
}

SkinReference::SkinReference(const NineGridSkin& skin) : address_(skin.Address()) {}

bool SkinReference::Rebind(SkinAddress address) {
  address_ = FindSkin(address) != nullptr ? address : 0;
  return address_ != 0;
}

}  // namespace lumbrix
