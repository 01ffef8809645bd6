// BMP reader on arbitrary bytes: a refusal is a fatal report.
#include "Daxo/Graphics/BMP.h"
#include "Daxo/Graphics/Image.h"
#include "support/Fuzz.h"

ORVANE_FUZZ_TARGET(data, size) {
  Daxo::Image image;
  Daxo::BMP::LoadImage(image, data, size);
}
