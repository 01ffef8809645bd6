#pragma once

#include <cstdint>

// One cell of the view's 16.16 fixed-point distances.
inline constexpr int32_t kUnit = 65536;
