// Game data from outside: every record of a database read as a control picture (and its pixels and
// palette converted by the driver's texture conversion), and a world header read when the database has one.
#include <vector>

#include "Core/PdbFile.h"
#include "Core/SFileStore.h"
#include "Display/Driver/TextureConversion.h"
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
    // The driver's own conversion of the picture into texture rows, both ways it is asked for.
    std::vector<uint16_t> rows;
    for (bool keyed : {false, true})
      TextureConversion::ConvertBitmap(bitmap->Pixels(), bitmap->GetPalette(), bitmap->format, bitmap->width,
                                       bitmap->height, keyed, rows);
    delete picture.record;
    picture.record = nullptr;
  }
}
