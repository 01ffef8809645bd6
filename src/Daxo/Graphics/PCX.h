#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Daxo {

class Image;

namespace PCX {

// The header's bytes; the run-length data follows it.
constexpr size_t kHeaderBytes = 128;

// What the header says of the lines after it.
struct Header {
  int32_t width = 0;
  int32_t height = 0;
  uint16_t bytesPerLine = 0;
};

// The header rule, which the reader and the check of a picture at opening share: reads the header from
// the file's first bytes (`head`: the whole file, or at least kHeaderBytes of it). The run-length data
// says how many bytes it takes only as it is decoded. Throws PictureRefusal.
Header ReadHeader(const uint8_t* head, size_t headSize, uint64_t fileSize);

// Fills the image from an 8-bit grayscale, run-length encoded PCX file (one channel).
void LoadImage(Image& image, const uint8_t* data, size_t size, const std::string& id = {});

}  // namespace PCX
}  // namespace Daxo
