// The skin's control registry: a process-wide list of control entries that a
// render hook is told about. A window names its entry by the 1-based index
// in its "Fc_lbID" property; each entry has a default record and item
// records, and a hook value above 0 picks the value-th item (1-based).
//
// Nothing in the launcher fills the registry: it is empty unless a caller
// adds entries, and then the hook block carries zeros in its registry
// places.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/user/User.h"

namespace lumbrix {

// One record: four values, an ANSI text, and the value GetRegistryItemValue
// answers for an item.
struct ControlRecord {
  std::array<std::int32_t, 4> values{};
  std::string text;
  std::int32_t itemValue = 0;
};

struct ControlEntry {
  ControlRecord defaultRecord;
  std::vector<ControlRecord> items;
};

// Appends `entry`; answers the index a window's "Fc_lbID" gives to select it.
std::size_t AddControlEntry(ControlEntry entry);
void ClearControlRegistry();
std::size_t ControlRegistrySize();

// A copy of the record that `window` and `hookValue` select: the entry its
// "Fc_lbID" names, then the value-th item for a value above 0, otherwise the
// entry's default record. Nothing when the window, property or item is
// missing or out of range. A copy: the caller keeps it while a hook runs,
// whatever the hook does to the registry.
std::optional<ControlRecord> SelectControlRecord(win::HWND window, std::intptr_t hookValue);

}  // namespace lumbrix
