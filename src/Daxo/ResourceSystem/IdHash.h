#pragma once

#include <cstddef>
#include <string>

#include "Daxo/OS/MurmurHash3.h"

namespace Daxo {

// The hash of the engine's id-keyed maps.
struct IdHash {
  size_t operator()(const std::string& id) const { return MurmurHash3(id.data(), id.size()); }
};

}  // namespace Daxo
