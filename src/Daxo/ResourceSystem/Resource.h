#pragma once

namespace Daxo {

// The base of everything the resource system makes. The system's cache owns every resource.
class Resource {
 public:
  Resource() = default;
  virtual ~Resource() = default;
  Resource(const Resource&) = delete;
  Resource& operator=(const Resource&) = delete;
};

}  // namespace Daxo
