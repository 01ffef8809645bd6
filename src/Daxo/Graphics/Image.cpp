#include "Daxo/Graphics/Image.h"

#include "Daxo/Graphics/BMP.h"
#include "Daxo/Graphics/DDS.h"
#include "Daxo/Graphics/KTX.h"
#include "Daxo/Graphics/PCX.h"
#include "Daxo/Memory/FatalError.h"
#include "Daxo/ResourceSystem/ResourceEntry.h"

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
  if (!pixels.empty()) FATAL_ERROR("Daxo/Graphics/Image", 119);
  std::vector<uint8_t> bytes;
  if (!source->ReadAll(bytes, 0))
    FATAL_ERROR_DETAIL("Daxo/Graphics/Image", 123, "Failed to read \"%s\"", source->GetId().c_str());
  LoadFromMemory(source->GetExtension(), source->GetId(), bytes.data(), bytes.size());
}

void Image::LoadFromMemory(const std::string& extension, const std::string& id, const uint8_t* data,
                           size_t size) {
  if (extension == ".dds") {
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

}  // namespace Daxo
