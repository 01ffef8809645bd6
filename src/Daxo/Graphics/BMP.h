#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Daxo {

class Image;

namespace BMP {

// The most bytes of a file's start that the header rule reads.
constexpr size_t kHeaderBytes = 70;

// The rows as the header lays them out.
struct Header {
  enum class Kind { Bgr24, Bgra32, Mono1 };
  Kind kind = Kind::Bgr24;
  bool whiteThenBlack = false;  // a black-and-white palette in that order
  int32_t width = 0;
  uint64_t height = 0;
  bool topDown = false;
  uint64_t dataOffset = 0;
  uint64_t fileRow = 0;  // a row's bytes in the file, padding included
};

// The header rule, which the reader and the check of a picture at opening share: reads the header from
// the file's first bytes (`head`: the whole file, or at least kHeaderBytes of it) and checks that the
// file's `fileSize` bytes hold every row it promises. Throws PictureRefusal, cut short for a file
// that ends before its header does or before its rows.
Header ReadHeader(const uint8_t* head, size_t headSize, uint64_t fileSize);

// Fills the image from a Windows bitmap: 24 and 32 bits per pixel, 32-bit bit fields in the 8-8-8-8
// layout, and black-and-white 1 bit per pixel. Anything else is a fatal report naming the picture.
void LoadImage(Image& image, const uint8_t* data, size_t size, const std::string& id = {});

}  // namespace BMP
}  // namespace Daxo
