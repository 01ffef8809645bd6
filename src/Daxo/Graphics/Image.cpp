/*
 * Routes picture files to their format readers by extension, either to decode them or only to
 * judge their headers. Create makes an image for an entry and calls Load, which reads the bytes
 * and passes them to LoadFromMemory. CheckResource reads just the start of a file and passes it to
 * CheckHeader. Loading treats failures as fatal, while the checks return a reason as text, empty
 * meaning accepted.
 */
#include "Daxo/Graphics/Image.h"

#include <algorithm>

#include "Daxo/Graphics/BMP.h"
#include "Daxo/Graphics/DDS.h"
#include "Daxo/Graphics/KTX.h"
#include "Daxo/Graphics/PCX.h"
#include "Daxo/Graphics/PictureRefusal.h"
#include "Daxo/Memory/FatalError.h"
#include "Daxo/ResourceSystem/ResourceEntry.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"

namespace Daxo {

Image::~Image() = default;

std::unique_ptr<Resource> Image::Create(ResourceEntry& entry) {
  auto image = std::make_unique<Image>();
  image->source = &entry;
  image->mipLevelCount = 1;
  image->Load();
  return image;
}

void Image::Load() {
  if (!source) FATAL_ERROR("Daxo/Graphics/Image", 118);
  // Requiring empty pixels means an image that already holds a picture cannot be loaded over.
  if (!pixels.empty()) FATAL_ERROR("Daxo/Graphics/Image", 119);
  std::vector<uint8_t> bytes;
  if (!source->ReadAll(bytes, 0))
    FATAL_ERROR_DETAIL("Daxo/Graphics/Image", 123, "Failed to read \"%s\"", source->GetId().c_str());
  LoadFromMemory(source->GetExtension(), source->GetId(), bytes.data(), bytes.size());
}

void Image::LoadFromMemory(const std::string& extension, const std::string& id, const uint8_t* data,
                           size_t size) {
  if (extension == ".dds") {
    // The DDS and KTX readers are not given the id, so their exceptions become reports naming the
    // picture here.
    try {
      DDS::LoadImage(*this, data, size);
    } catch (const DDS::InvalidFormatError&) {
      FATAL_ERROR_FORMAT("Daxo/Graphics/Image", 130, "Invalid DDS format: %s", id.c_str());
    }
  } else if (extension == ".ktx") {
    try {
      KTX::LoadImage(*this, data, size);
    } catch (const KTX::Error&) {
      FATAL_ERROR_FORMAT("Daxo/Graphics/Image", 139, "Failed to load texture: %s", id.c_str());
    }
  } else if (extension == ".bmp") {
    BMP::LoadImage(*this, data, size, id);
  } else if (extension == ".pcx") {
    PCX::LoadImage(*this, data, size, id);
  } else {
    FATAL_ERROR_DETAIL("Daxo/Graphics/Image", 150, "Unknown picture type \"%s\" of \"%s\"", extension.c_str(),
                       id.c_str());
  }
}

std::string Image::CheckHeader(const std::string& extension, const uint8_t* head, size_t headSize,
                               uint64_t fileSize) {
  // Set before each reader runs, so the handler can name the format when a refusal carries no
  // cause.
  const char* kind = nullptr;
  try {
    if (extension == ".dds") {
      kind = "DDS";
      DDS::ReadHeader(head, headSize, fileSize);
    } else if (extension == ".ktx") {
      kind = "KTX";
      KTX::ReadHeader(head, headSize, fileSize);
    } else if (extension == ".bmp") {
      kind = "BMP";
      BMP::ReadHeader(head, headSize, fileSize);
    } else if (extension == ".pcx") {
      kind = "PCX";
      PCX::ReadHeader(head, headSize, fileSize);
    } else {
      return "no picture reader takes a \"" + extension + "\" file";
    }
  } catch (const PictureRefusal& refusal) {
    if (!refusal.cause.empty()) return refusal.cause;
    return std::string("its header is no ") + kind + " header that the reader takes";
  }
  return {};
}

std::string Image::CheckResource(ResourceSystem& resources, const std::string& id, std::string& file) {
  ResourceEntry* entry = resources.FindEntry(id);
  if (entry == nullptr) {
    file = id;
    return "no file holds it";
  }
  file = entry->Describe();
  // The mark is set below once a header passes, so later checks of the entry skip reading the
  // file.
  if (resources.IsMarkedSound(entry)) return {};
  const std::string extension = entry->GetExtension();
  // Comparing the factory itself also refuses extensions registered for another kind of resource.
  if (resources.FactoryOf(extension) != &Image::Create)
    return "no picture is read from a \"" + extension + "\" file";
  uint64_t size = 0;
  if (!entry->GetSize(size)) return "its size cannot be read";
  // A file shorter than kHeadBytes is read whole, so the header rules get either the entire file
  // or at least the bytes they need.
  std::vector<uint8_t> head(static_cast<size_t>(std::min<uint64_t>(size, kHeadBytes)));
  if (!entry->ReadHead(head.data(), head.size())) return "its first bytes cannot be read";
  std::string fault = CheckHeader(extension, head.data(), head.size(), size);
  if (fault.empty()) resources.MarkSound(entry);
  return fault;
}

}  // namespace Daxo
