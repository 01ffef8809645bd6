// WAV on arbitrary bytes: the resource reader (a refusal is a fatal report) and the mixer's reader of
// RIFF/WAVE images from the database (a refusal is a negative code).
#include <vector>

#include "Daxo/Sound/Sound.h"
#include "hss/hssSound.h"
#include "support/Fuzz.h"

ORVANE_FUZZ_TARGET(data, size) {
  hssSound image;
  if (image.LoadWave(data, size) == 0 && image.length > 0) {
    // The last frame must lie inside the image.
    const uint8_t* last =
        image.samples + (image.length - 1) * (image.is8Bit ? 1 : 2) * (image.isStereo ? 2 : 1);
    volatile uint8_t touch = *last;
    (void)touch;
  }
  std::vector<uint8_t> file(data, data + size);
  Daxo::Sound sound;
  sound.Load(file, ".wav");
}
