/*
 * Takes one sound from its record to a playable mixer sound. SerializeRecord notes where the data
 * starts, Load picks a source once, and CreateMixerSound builds from the source that is set. Load
 * has to come before CreateMixerSound unless opus is already set.
 */
#include "Objects/SSound.h"

#include <cstring>
#include <string>

#include "Core/PdbFile.h"
#include "Core/SArchive.h"
#include "Core/WorldPath.h"
#include "Daxo/ResourceSystem/Opus.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Daxo/Sound/Sound.h"
#include "hss/hssSound.h"

// Defined here, where hssSound is a complete type, as deleting the unique_ptr member requires.
SSound::SSound() = default;

SSound::~SSound() = default;

void SSound::SerializeRecord(SArchive& archive, int version) {
  name.Serialize(archive, version);
  if (version >= kFirstExternalVersion) archive.SerializeByte(external);
  if (external == 0) {
    archive.SerializeShort(recordWords[0]);
    archive.SerializeShort(recordWords[1]);
    archive.SerializeBytes(recordBytes, sizeof(recordBytes));
    if (version >= kFirstAlignedDataVersion) archive.AlignTo(4);
  }
  dataOffset = archive.GetOffset();
}

namespace {

// The packages whose sounds always come from their records.
bool IsPackageName(const char* name) {
  if (name == nullptr) return false;
  for (const char* package : {"base", "bres", "bsnd"}) {
    // Compares four characters, so "bsnd_door" matches and "bmus_main" does not.
    if (std::strncmp(name, package, 4) == 0) return true;
  }
  return false;
}

}  // namespace

void SSound::Load() {
  if (record != nullptr || resource != nullptr || stream != 0) return;
  const std::string id = WorldPath::FromSName(name);
  Daxo::ResourceSystem& resources = Daxo::ResourceSystem::Instance();
  if (external == 0 && database != nullptr && (IsPackageName(name.name) || !resources.Exists(id))) {
    uint32_t at = recordIndex;
    record = database->ReadChunkRecord(at);
    return;
  }
  resource = resources.GetOrFail<Daxo::Sound>(id);
}

const uint8_t* SSound::Data() const {
  return record != nullptr && dataOffset <= record->size ? record->data.get() + dataOffset : nullptr;
}

size_t SSound::DataSize() const {
  // A non-null Data() proves dataOffset <= size, so the subtraction cannot wrap: size 100 and
  // offset 24 give 76.
  return Data() != nullptr ? record->size - dataOffset : 0;
}

void SSound::CreateMixerSound() {
  mixerSound.reset();
  auto made = std::make_unique<hssSound>();
  made->instanceLimit = -1;
  made->pan = 128;
  int result;
  if (opus)
    result = made->AttachOpus(opus);
  else if (resource)
    result = made->LoadPcm(resource);
  else
    result = made->LoadWave(Data(), DataSize());
  // On a nonzero result the new sound is dropped and mixerSound stays null from the reset above.
  if (result == 0) mixerSound = std::move(made);
}
