#include "common/WorldRecordWriter.h"

#include <cstring>

#include "Core/PdbWriter.h"
#include "Core/SArchive.h"

namespace OrvaneTools {

std::vector<uint8_t> WorldRecordWriter::HeaderRecord(const Header& header) {
  SArchive archive(nullptr);
  archive.BeginWrite();
  int32_t value = header.headerValue;
  archive.SerializeInt(value);
  archive.SerializeTag(0x9E);
  archive.SerializeTag(0x49);
  archive.SerializeTag(0x11);
  uint8_t version = header.version;
  archive.SerializeByte(version);
  uint8_t a = header.byteA;
  uint8_t b = header.byteB;
  archive.SerializeByte(a);
  archive.SerializeByte(b);
  std::string title = header.title;
  std::string id = header.worldId;
  std::string further = header.furtherText;
  archive.SerializeString(title);
  archive.SerializeString(id);
  archive.SerializeString(further);
  if (version >= 119) {
    uint8_t kind = header.kind;
    archive.SerializeByte(kind);
  }
  if (version >= 122) {
    uint8_t second = header.secondKind;
    archive.SerializeByte(second);
  }
  uint16_t w = header.surfaceWidth;
  uint16_t h = header.surfaceHeight;
  archive.SerializeShort(w);
  archive.SerializeShort(h);
  std::string prefix = header.surfacePrefix;
  archive.SerializeString(prefix);
  return std::vector<uint8_t>(archive.GetBuffer(), archive.GetBuffer() + archive.GetSize());
}

std::vector<uint8_t> WorldRecordWriter::Database(const std::string& name, const Header& header,
                                                 const std::vector<Record>& records) {
  PdbWriter writer(nullptr, nullptr);
  writer.header.Init(false, false);
  writer.header.SetName(name.c_str());
  std::memcpy(writer.header.type, "OrvW", 4);
  std::memcpy(writer.header.creator, "Orva", 4);
  std::vector<uint8_t> head = HeaderRecord(header);
  writer.AddRecord(kHeaderRecord, head.data(), uint32_t(head.size()));
  for (const Record& record : records)
    writer.AddRecord(record.id, record.bytes.data(), uint32_t(record.bytes.size()));
  std::vector<uint8_t> image;
  writer.BuildImage(image);
  return image;
}

}  // namespace OrvaneTools
