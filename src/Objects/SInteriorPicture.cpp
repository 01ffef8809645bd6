#include "Objects/SInteriorPicture.h"

#include "Daxo/Memory/FatalError.h"

const SInteriorFrame& SInteriorPicture::GetFrame(int32_t index) const {
  if (index < 0 || size_t(index) >= frames.size()) FATAL_ERROR("Objects/SInteriorPictures", 77);
  return frames[size_t(index)];
}
