// PCX reader on arbitrary bytes: a refusal is a fatal report.
#include "Daxo/Graphics/Image.h"
#include "Daxo/Graphics/PCX.h"
#include "support/Fuzz.h"

ORVANE_FUZZ_TARGET(data, size) {
  Daxo::Image image;
  Daxo::PCX::LoadImage(image, data, size);
}
