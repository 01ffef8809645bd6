/*
 * Makes a sound entry without a sound file: equal samples are wrapped in a WAVE image, which is
 * copied into a record that the entry owns.
 */
#include "support/TestSounds.h"

#include <cstring>
#include <vector>

#include "Core/PdbRecord.h"
#include "Objects/SSound.h"
#include "common/WavWriter.h"

namespace OrvaneTest {

std::unique_ptr<SSound> WaveEntry(int16_t value, size_t frames) {
  // At 48 kHz, 4800 frames last a tenth of a second.
  std::vector<int16_t> samples(frames, value);
  std::vector<uint8_t> image = OrvaneTools::WavWriter::Build16(1, 48000, samples);
  auto entry = std::make_unique<SSound>();
  entry->record = std::make_unique<PdbRecord>();
  entry->record->data = std::make_unique<uint8_t[]>(image.size());
  std::memcpy(entry->record->data.get(), image.data(), image.size());
  entry->record->size = static_cast<uint32_t>(image.size());
  return entry;
}

}  // namespace OrvaneTest
