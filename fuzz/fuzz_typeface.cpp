// Typeface measuring on arbitrary bytes: a font FreeType cannot open or measure is a fatal report.
#include "Daxo/ResourceSystem/Typeface.h"
#include "support/Fuzz.h"

ORVANE_FUZZ_TARGET(data, size) {
  Daxo::Typeface typeface(data, size);
}
