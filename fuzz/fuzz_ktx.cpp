// KTX reader on arbitrary bytes: a refusal is one of the reader's exceptions or a fatal report.
#include "Daxo/Graphics/Image.h"
#include "Daxo/Graphics/KTX.h"
#include "support/Fuzz.h"

ORVANE_FUZZ_TARGET(data, size) {
  Daxo::Image image;
  try {
    Daxo::KTX::LoadImage(image, data, size);
  } catch (const Daxo::KTX::Error&) {
  }
}
