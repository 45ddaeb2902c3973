// What the launcher needs of an application's stored fields; the admin
// command refuses an edit that breaks one of these rules.
#pragma once

#include <string>

#include "server/AppDatabase.h"

namespace lumbrix::server {

// Empty when the edit keeps every rule; otherwise one line naming the field
// and the rule.
std::string CheckApplicationEdit(const ApplicationEdit& edit);

// An id as the launcher sends it: letters, digits, "-" or "_".
bool IsValidApplicationId(const std::string& id);

// The key with all but its first four characters hidden, for listings.
std::string MaskedKey(const std::string& key);

}  // namespace lumbrix::server
