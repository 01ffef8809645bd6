#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Daxo/ResourceSystem/Resource.h"

namespace Daxo {

class ResourceEntry;
class ResourceSystem;

// Format codes of an image's pixels.
enum ImageFormat : int32_t {
  kImageGray8 = 0,     // one 8-bit channel
  kImageBgrx8 = 1,     // B, G, R, then 0
  kImageBgra8 = 2,     // B, G, R, A
  kImageRgb565 = 3,    // 16-bit 5-6-5
  kImageRgba4444 = 4,  // 16-bit 4-4-4-4
  kImageDxt1 = 5,      // 8 bytes per 4x4 block
  kImageDxt2 = 6,      // 16 bytes per block from here to DXT5
  kImageDxt3 = 7,
  kImageDxt4 = 8,
  kImageDxt5 = 9,
  kImagePvrtcRgb4 = 10,
  kImagePvrtcRgba4 = 11,
  kImageEtc2Rgb8 = 12,
  kImageEtc2Srgb8 = 13,
  kImageEtc2Rgb8A1 = 14,
  kImageEtc2Srgb8A1 = 15,
  kImageEtc2Rgba8 = 16,
  kImageEtc2Srgb8Alpha8 = 17,
  kImageMono1 = 18,  // 1 bit per pixel, set bit white, first pixel in the lowest bit
};

// The engine's picture in memory. Rows run top to bottom; compressed formats hold their mip levels
// one after another, largest first.
class Image : public Resource {
 public:
  static constexpr const char* kResourceKind = "a picture";

  Image() = default;
  ~Image() override;

  // The factory of picture files: an empty image of the entry, then Load.
  static std::unique_ptr<Resource> Create(ResourceEntry& entry);

  // Reads and decodes the source entry.
  void Load();

  int32_t format = kImageGray8;
  int32_t width = 0;  // logical size: the size in which the picture is laid out and drawn
  int32_t height = 0;
  std::vector<uint8_t> pixels;
  int32_t storedWidth = 0;  // size of the pixel data
  int32_t storedHeight = 0;
  ResourceEntry* source = nullptr;  // null for an image built in memory
  int32_t mipLevelCount = 1;

  // Decodes a whole picture file by its extension (".dds", ".ktx", ".bmp", ".pcx"); `id` names the
  // picture in reports. The image must be empty.
  void LoadFromMemory(const std::string& extension, const std::string& id, const uint8_t* data, size_t size);

  // The most bytes of a file's start that a reader's header rule reads.
  static constexpr size_t kHeadBytes = 128;
  // The header rule of the extension's reader on a file of `fileSize` bytes whose first bytes are
  // `head` (the whole file, or at least kHeadBytes of it): what the header says and the bytes it
  // promises, no pixel read. Empty when the reader takes the file, else why not ("it is cut short:
  // ..."). A DDS or BMP file the rule takes decodes; the other kinds keep faults inside their data.
  static std::string CheckHeader(const std::string& extension, const uint8_t* head, size_t headSize,
                                 uint64_t fileSize);
  // The header rule on the file the resource system would make the id's resource from, without making
  // it: empty when the file would load as a picture; else why not, and `file` then says where it lies
  // (the id itself when no location holds one). A file of an extension the system makes no picture of
  // is refused too.
  static std::string CheckResource(ResourceSystem& resources, const std::string& id, std::string& file);
};

}  // namespace Daxo
