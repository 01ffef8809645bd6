#pragma once

#include <initializer_list>
#include <string>

#include "support/TempDir.h"

namespace OrvaneTest {

// A resource folder with what the text drawer loads: "fonts/orvane" (the sample typeface), "fonts/mono"
// (DejaVu Sans Mono) and the four inline pictures; the resource system set up with the typeface and
// picture factories and nothing mounted yet. The process-wide font builder gets its basic range once.
class FontResources {
 public:
  FontResources();
  ~FontResources();
  void Mount();
  // Small blank pictures under resource ids (without extension), for screens that load them by id.
  void AddPictures(std::initializer_list<std::string> ids);

  TempDir dir;
};

}  // namespace OrvaneTest
