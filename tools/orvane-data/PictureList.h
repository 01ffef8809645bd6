#pragma once

#include <string>
#include <vector>

#include "InterfacePainter.h"
#include "common/WorldRecordWriter.h"

namespace OrvaneData {

// The pictures and media variants of one package, described by sampledata/worlds/<id>/pictures.txt.
class PictureList {
 public:
  struct Picture {
    std::string name;     // "<id>_<rest>"
    bool record = false;  // a raw picture record; else a picture file "worlds/<id>/<rest>"
    float scale = 1.0f;
    // A picture that stands on a foot above its bottom edge: the foot in view units (the offset the
    // first-person view draws it with) and the picture's rows under it, left empty.
    int foot = 0;
    int footRows = 0;
    InterfacePainter::Request request;
    int line = 0;
  };
  struct List {
    std::vector<Picture> pictures;
    std::vector<OrvaneTools::WorldRecordWriter::MediaVariant> variants;
    std::vector<int> variantLines;  // the line of each variant
  };

  // Throws std::runtime_error naming the file's line of a malformed entry.
  static List Parse(const std::string& text, const std::string& fileName);
};

}  // namespace OrvaneData
