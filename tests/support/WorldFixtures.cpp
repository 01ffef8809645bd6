/*
 * Lays out world databases by hand and opens them from memory. ReadChunkFixture joins the steps:
 * DatabaseImage numbers the records from 4000, OpenedWorld opens the result, and the reader under
 * test starts at that first id.
 */
#include "support/WorldFixtures.h"

#include <cstring>

#include "Core/PdbWriter.h"

namespace OrvaneTest {

PdbRecord RecordOf(const Bytes& bytes, const std::string& name) {
  PdbRecord record;
  // An empty record still gets one byte of storage while its size stays 0; the copy is skipped
  // because an empty vector may have no data pointer.
  record.data = std::make_unique<uint8_t[]>(bytes.empty() ? 1 : bytes.size());
  if (!bytes.empty()) std::memcpy(record.data.get(), bytes.data(), bytes.size());
  record.size = static_cast<uint32_t>(bytes.size());
  record.name = name;
  return record;
}

Bytes Written(const std::function<void(SArchive&)>& write) {
  SArchive archive(nullptr);
  archive.BeginWrite();
  write(archive);
  // Copied out, as the archive ends with this call.
  return Bytes(archive.GetBuffer(), archive.GetBuffer() + archive.GetSize());
}

// The file keeps a pointer to the store, so the store must stay declared first: it is then built
// earlier and destroyed later.
OpenedWorld::OpenedWorld(const Bytes& image, const std::string& name)
    : store_(nullptr, "."), file_(nullptr, &store_) {
  file_.OpenBytes(name, image);
}

Bytes DatabaseImage(const std::vector<Bytes>& records) {
  PdbWriter writer(nullptr, nullptr);
  writer.header.Init(false, false);
  writer.header.SetName("OrvaneTest");
  std::memcpy(writer.header.type, "OrvW", 4);
  std::memcpy(writer.header.creator, "Orva", 4);
  for (size_t i = 0; i < records.size(); ++i)
    writer.AddRecord(static_cast<uint16_t>(4000 + i), records[i].data(),
                     static_cast<uint32_t>(records[i].size()));
  Bytes image;
  writer.BuildImage(image);
  return image;
}

uint32_t ReadChunkFixture(const std::vector<Bytes>& records,
                          const std::function<void(PdbFile&, uint32_t&, SArchive&)>& read) {
  OpenedWorld world(DatabaseImage(records));
  SArchive archive(nullptr);
  uint32_t cursor = 4000;
  read(world.file(), cursor, archive);
  return cursor;
}

}  // namespace OrvaneTest
