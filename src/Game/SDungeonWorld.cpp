#include "Game/SDungeonWorld.h"

#include <cstring>

#include "Core/PdbFile.h"
#include "Core/SArchive.h"
#include "Daxo/Memory/FatalError.h"

SDungeonWorld::SDungeonWorld() = default;

SDungeonWorld::~SDungeonWorld() = default;

bool SDungeonWorld::ReadInfo(PdbFile& file) {
  std::unique_ptr<PdbRecord> record = file.ReadRecord(PdbFile::kWorldHeaderRecord);
  if (record == nullptr)
    FATAL_ERROR_DETAIL("Game/SDungeonWorld", 60, "The world header is missing from \"%s\"",
                       file.GetName().c_str());
  SArchive archive(nullptr);
  archive.AttachRecord(*record);
  int32_t headerValue = 0;
  archive.SerializeInt(headerValue);
  archive.SerializeTag(0x9E);
  archive.SerializeTag(0x49);
  archive.SerializeTag(0x11);
  archive.SerializeByte(version);
  uint8_t byteA = 0, byteB = 0;
  archive.SerializeByte(byteA);
  archive.SerializeByte(byteB);
  std::string worldId, furtherText;
  archive.SerializeString(title);
  archive.SerializeString(worldId);
  archive.SerializeString(furtherText);
  std::memset(id, 0, sizeof(id));
  std::memcpy(id, worldId.data(), worldId.size() < sizeof(id) ? worldId.size() : sizeof(id));
  startLocation = 1;
  if (version >= 119) archive.SerializeByte(startLocation);
  secondKind = 0;
  if (version >= 122) archive.SerializeByte(secondKind);
  archive.SerializeShort(surfaceWidth);
  archive.SerializeShort(surfaceHeight);
  archive.SerializeString(surfacePrefix);
  return true;
}
