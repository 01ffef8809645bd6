#pragma once

#include <string>

class SName;

// Resource ids of media names: a four-letter package prefix, one separator, then the rest
// ("bres_door01" is worlds/bres/door01).
class WorldPath {
 public:
  static std::string FromName(const char* name);
  static std::string FromString(const std::string& name);
  // A name without text counts as the empty name.
  static std::string FromSName(const SName& name);
};
