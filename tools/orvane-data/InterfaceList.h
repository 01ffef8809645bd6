#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "InterfacePainter.h"

namespace OrvaneData {

// The interface pictures described by sampledata/interface.txt, one entry per filled slot.
class InterfaceList {
 public:
  struct Picture {
    int record = -1;       // a record id of the game database, or -1
    std::string resource;  // a resource id of a picture file, or empty
    InterfacePainter::Request request;
    int line = 0;
  };

  // Throws std::runtime_error naming the line of a malformed entry.
  static std::vector<Picture> Parse(const std::string& text);
};

}  // namespace OrvaneData
