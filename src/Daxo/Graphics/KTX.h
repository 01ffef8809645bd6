#pragma once

#include <cstddef>
#include <cstdint>

namespace Daxo {

class Image;

namespace KTX {

// The reader's refusals; a short file is an invalid header.
struct Error {};
struct InvalidFileIdentifier : Error {};
struct UnsupportedEndianness : Error {};
struct UnsupportedType : Error {};
struct InvalidHeader : Error {};
struct UnsupportedOrientation : Error {};

// Fills the image from a KTX 1.1 file: 16-bit 5-6-5 and 4-4-4-4, PVRTC 4 bpp and ETC2 kinds.
void LoadImage(Image& image, const uint8_t* data, size_t size);

}  // namespace KTX
}  // namespace Daxo
