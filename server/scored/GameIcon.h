// The game's icon that shares show: drawn at start-up, 128 x 128, as PNG bytes.
#pragma once

#include <string>

namespace scored {

inline constexpr const char* kGameIconName = "IconKestrovan.png";

std::string DrawGameIconPng();

}  // namespace scored
