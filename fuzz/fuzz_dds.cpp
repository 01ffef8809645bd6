// DDS reader on arbitrary bytes: a refusal is the reader's exception.
#include "Daxo/Graphics/DDS.h"
#include "Daxo/Graphics/Image.h"
#include "support/Fuzz.h"

ORVANE_FUZZ_TARGET(data, size) {
  Daxo::Image image;
  try {
    Daxo::DDS::LoadImage(image, data, size);
  } catch (const Daxo::DDS::InvalidFormatError&) {
  }
}
