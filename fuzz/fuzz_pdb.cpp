// A database container from outside: open it, read every record and walk each through the archive.
#include <vector>

#include "Core/PdbFile.h"
#include "Core/SArchive.h"
#include "Core/SFileStore.h"
#include "support/Fuzz.h"

ORVANE_FUZZ_TARGET(data, size) {
  SFileStore store(nullptr, "/nonexistent");
  PdbFile file(nullptr, &store);
  if (!file.OpenBytes("fuzz", std::vector<uint8_t>(data, data + size), nullptr)) return;
  for (const PdbFile::RecordEntry& entry : file.GetRecordTable()) {
    std::unique_ptr<PdbRecord> record = file.ReadRecord(entry.id);
    if (!record || record->size == 0) continue;
    // The record's own first byte picks the reads, as a serialiser of the wrong version would.
    SArchive archive(nullptr);
    archive.AttachRecord(*record);
    uint8_t plan = record->data[0];
    for (int step = 0; step < 64; ++step, plan = static_cast<uint8_t>(plan * 7 + 3)) {
      switch (plan % 6) {
        case 0: {
          int32_t value = 0;
          archive.SerializeInt(value);
          break;
        }
        case 1: {
          uint16_t value = 0;
          archive.SerializeShort(value);
          break;
        }
        case 2: {
          std::string text;
          archive.SerializeString(text);
          break;
        }
        case 3: {
          const char* text = nullptr;
          archive.SerializeCString(text);
          break;
        }
        case 4: {
          const uint8_t* buffer = nullptr;
          uint16_t length = 0;
          archive.SerializeBuffer16(buffer, length);
          break;
        }
        default:
          archive.CheckTag(plan);
          break;
      }
    }
  }
}
