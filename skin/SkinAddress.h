// How a skin is named where only a number can travel, as in the shadow
// window's "Yyck_txbkzz" property. A raw memory address there could be
// stale or foreign, and no safe test tells whether memory holds a live
// skin; so a skin's address is a number from a registry of live skins,
// given out when the skin is made and withdrawn when it goes. A value the
// registry does not hold resolves to nothing, and the caller draws nothing.
#pragma once

#include <cstdint>

namespace lumbrix {

class NineGridSkin;

using SkinAddress = std::uintptr_t;

// The live skin that `address` names, or null. The pointer is for the
// current message or call: the skin belongs to whoever made it.
NineGridSkin* FindSkin(SkinAddress address);

// A non-owning reference to a skin that can be pointed at another skin by
// its address. It never keeps a skin alive and never releases one.
class SkinReference {
 public:
  SkinReference() = default;
  explicit SkinReference(const NineGridSkin& skin);

  // Denotes the skin at `address` from now on (the one denoted before is
  // left alone); false, and an empty reference, when no live skin has it.
  bool Rebind(SkinAddress address);
  // The skin, or null when there is none or it has gone.
  NineGridSkin* Get() const { return FindSkin(address_); }
  SkinAddress Address() const { return address_; }

 private:
  SkinAddress address_ = 0;
};

namespace skin_registry {

// A new address for `skin`, never given out before.
SkinAddress Enter(NineGridSkin* skin);
void Leave(SkinAddress address);

}  // namespace skin_registry

}  // namespace lumbrix
