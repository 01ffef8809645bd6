#pragma once

#include <cstdint>
#include <vector>

class SArchive;

namespace OrvaneTools {

// The chunk records of a world table that holds nothing: its tag and the counts that follow it,
// with the empty media-variant block where the table has one. The world writer writes them for the
// chunks it is not given; the inspector reads them for the chunks whose readers the game lacks.
class EmptyChunks {
 public:
  // Both directions: writes the tag and zero counts, or checks the tag and reads the counts.
  static void Serialize(SArchive& archive, uint8_t tag, int version, std::vector<uint16_t>& counts);
  // The counts after a tag, not the block's: 1 for most chunks.
  static int CountsAfter(uint8_t tag, int version);
  // True for the chunks whose record list is followed by the media-variant block.
  static bool HasVariantBlock(uint8_t tag, int version);
};

}  // namespace OrvaneTools
