/*
 * Finds which columns of a picture hold visible pixels by scanning the alpha of the decoded image.
 */
#include "support/BorderLine.h"

#include <algorithm>

#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "common/ImageDecoder.h"

namespace OrvaneTest {

BorderLine BorderLineOf(const char* picture) {
  const OrvaneTools::RgbaImage piece =
      OrvaneTools::ImageDecoder::ToRgba(*Daxo::ResourceSystem::Instance().GetOrFail<Daxo::Image>(picture));
  BorderLine line;
  // Begins past the right edge so that std::min can lower it; a fully transparent picture keeps
  // first == width.
  line.first = piece.width;
  line.width = piece.width;
  for (int y = 0; y < piece.height; ++y)
    for (int x = 0; x < piece.width; ++x)
      if (piece.At(x, y)[3] > 0) {
        line.first = std::min(line.first, x);
        line.last = std::max(line.last, x);
      }
  return line;
}

}  // namespace OrvaneTest
