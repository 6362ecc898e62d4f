// The ";"-joined name list the room's master sends to the other player. A name may itself hold
// a ";" (or a "\"): it is written as "\;" (or "\\") so that it stays one entry on the other
// device, while a list of ordinary names reads exactly as before ("Ann;Bob").
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rooms {

// Joins with ';' between the items (none after the last); an empty list gives "".
std::string JoinNameList(const std::vector<std::string>& names);
// Splits at every ';' that is not escaped, empty pieces included ("" gives one empty name).
std::vector<std::string> SplitNameList(std::string_view text);

}  // namespace rooms
