/*
 * Loads a sound from its resource entry: the bytes are read whole, the extension is checked and
 * the parser fills the sample fields. A sound made without an entry can still be loaded from
 * memory, but the Load without arguments needs one.
 */
#include "Daxo/Sound/Sound.h"

#include "Daxo/Memory/FatalError.h"
#include "Daxo/ResourceSystem/ResourceEntry.h"

namespace Daxo {

Sound::Sound(ResourceEntry* from) : entry(from) {}

std::unique_ptr<Resource> Sound::Create(ResourceEntry& from) {
  auto sound = std::make_unique<Sound>(&from);
  sound->Load();
  return sound;
}

void Sound::Load() {
  if (!entry) FATAL_ERROR("Daxo/Sound/Sound", 33);
  std::vector<uint8_t> file;
  if (!entry->ReadAll(file, 0))
    FATAL_ERROR_DETAIL("Daxo/Sound/Sound", 38, "Damaged WAV file \"%s\": its bytes cannot be read",
                       entry->Describe().c_str());
  Load(file, entry->GetExtension());
}

std::string Sound::Source() const {
  return entry != nullptr ? entry->Describe() : "(in memory)";
}

Sound::~Sound() {
  Destroy();
}

void Sound::Destroy() {
  // clear alone would keep the memory allocated, so the vector is also asked to give it up.
  samples.clear();
  samples.shrink_to_fit();
}

void Sound::Load(const std::vector<uint8_t>& file, const std::string& extension) {
  // The comparison is exact, so ".WAV" is refused.
  if (extension != ".wav")
    FATAL_ERROR_DETAIL("Daxo/Sound/Sound", 44, "\"%s\" is no WAV file: its extension is \"%s\"",
                       Source().c_str(), extension.c_str());
  ParseWav(file);
  // Reached only when parsing found no fault.
  errorCode = 0;
}

}  // namespace Daxo
