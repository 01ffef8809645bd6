#include "Core/WorldPath.h"

#include "Core/SName.h"

namespace {

// A separator goes before a part unless the id is still empty, the part is empty or brings its own.
void Append(std::string& id, const std::string& part) {
  if (!id.empty() && !part.empty() && part[0] != '/') id += '/';
  id += part;
}

}  // namespace

std::string WorldPath::FromString(const std::string& name) {
  std::string id;
  Append(id, "worlds");
  Append(id, name.substr(0, 4));
  Append(id, name.size() > 5 ? name.substr(5) : std::string());
  return id;
}

std::string WorldPath::FromName(const char* name) {
  return FromString(name != nullptr ? std::string(name) : std::string());
}

std::string WorldPath::FromSName(const SName& name) {
  return FromName(name.name != nullptr ? name.name : "");
}
