#include "Daxo/Graphics/Image.h"

#include "Daxo/Graphics/BMP.h"
#include "Daxo/Graphics/DDS.h"
#include "Daxo/Graphics/KTX.h"
#include "Daxo/Graphics/PCX.h"
#include "Daxo/Memory/FatalError.h"

namespace Daxo {

Image::~Image() = default;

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
    BMP::LoadImage(*this, data, size);
  } else if (extension == ".pcx") {
    PCX::LoadImage(*this, data, size);
  } else {
    FATAL_ERROR("Daxo/Graphics/Image", 150);
  }
}

}  // namespace Daxo
