// Game data from outside: every record of a database read as a control picture (and its pixels and
// palette walked as the driver would), and a world header read when the database has one.
#include <vector>

#include "Core/PdbFile.h"
#include "Core/SFileStore.h"
#include "Game/SDungeonWorld.h"
#include "Game/SMediaObject.h"
#include "Game/SRawBitmap.h"
#include "support/Fuzz.h"

ORVANE_FUZZ_TARGET(data, size) {
  SFileStore store(nullptr, "/nonexistent");
  PdbFile file(nullptr, &store);
  if (!file.OpenBytes("fuzz", std::vector<uint8_t>(data, data + size), nullptr)) return;
  for (const PdbFile::RecordEntry& entry : file.GetRecordTable()) {
    if (entry.id == PdbFile::kWorldHeaderRecord) {
      SDungeonWorld world;
      try {
        world.ReadInfo(file);
      } catch (const OrvaneTest::FatalErrorException&) {
      }
      continue;
    }
    SMediaObject picture;
    try {
      picture.LoadFromRecord(file, entry.id);
    } catch (const OrvaneTest::FatalErrorException&) {
      continue;
    }
    const SRawBitmap* bitmap = picture.rawBitmap;
    if (bitmap == nullptr) continue;
    const uint16_t* palette = bitmap->GetPalette();
    const uint32_t pixels = uint32_t(bitmap->width) * bitmap->height;
    const uint32_t indexes = bitmap->format == 0 ? pixels : bitmap->format == 2 ? pixels / 2 : pixels / 4;
    volatile uint32_t sum = 0;
    // 16-bit indexes come in whole pairs of bytes; the others one per byte.
    const uint32_t step = bitmap->format == 2 ? 2 : 1;
    for (uint32_t i = 0; i + step <= indexes; i += step) {
      const uint8_t* at = bitmap->Pixels() + i;
      const uint32_t index = step == 2 ? uint32_t(at[0] | at[1] << 8) : at[0];
      // Formats 1 and 2 pick a block of four colours.
      const uint32_t first = bitmap->format == 0 ? index : index * 4;
      const uint32_t count = bitmap->format == 0 ? 1 : 4;
      for (uint32_t k = 0; k < count; ++k) sum = sum + palette[first + k];
    }
    delete picture.record;
    picture.record = nullptr;
  }
}
