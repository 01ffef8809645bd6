#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Daxo/ResourceSystem/Resource.h"

namespace Daxo {

class ResourceEntry;

// The PCM samples of a WAVE file with the fixed 44-byte header.
class Sound : public Resource {
 public:
  static constexpr const char* kResourceKind = "a WAV sound";

  // The factory of ".wav": a sound bound to the entry, loaded.
  static std::unique_ptr<Resource> Create(ResourceEntry& entry);

  explicit Sound(ResourceEntry* entry = nullptr);
  ~Sound() override;

  // Reads the entry's bytes, checks its extension and parses them; fatal on any fault.
  void Load();
  // The same for bytes in memory and the extension of the file they came from.
  void Load(const std::vector<uint8_t>& file, const std::string& extension);

  // Checks the 44-byte header and copies the samples.
  void ParseWav(const std::vector<uint8_t>& file);

  int32_t errorCode = 0;
  uint16_t channelCount = 0;
  uint32_t rate = 0;
  uint16_t bitsPerSample = 0;
  std::vector<uint8_t> samples;
  ResourceEntry* entry;

 private:
  void Destroy();
  // Where the sound was read from, for reports.
  std::string Source() const;
};

}  // namespace Daxo
