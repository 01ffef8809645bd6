/*
 * Builds a deferred writer for a chunk of sounds: a counts record, then a record for each sound,
 * with its wave bytes appended after the serialized fields. The sounds are moved into the lambda,
 * so the limits are checked only when it runs.
 */
#include "common/SoundChunkWriter.h"

#include <stdexcept>

#include "Core/SArchive.h"
#include "Objects/SSound.h"
#include "Objects/SSounds.h"

namespace OrvaneTools {

WorldRecordWriter::ChunkWriter SoundChunk(std::vector<WorldSound> sounds) {
  return [sounds = std::move(sounds)](ChunkRecords& out) {
    if (sounds.size() > 0xFFFF) throw std::runtime_error("more than 65535 sounds in one chunk");
    out.Add([&](SArchive& archive) {
      // The first two counts stay 0, and the cast cannot wrap because of the test above.
      uint16_t firstForm = 0, secondForm = 0, count = static_cast<uint16_t>(sounds.size());
      SSounds::SerializeCounts(archive, firstForm, secondForm, count);
    });
    for (const WorldSound& sound : sounds) {
      if (sound.external && out.version < SSound::kFirstExternalVersion)
        throw std::runtime_error("external sound \"" + sound.name + "\" in a world before version 132");
      SArchive archive(nullptr);
      archive.BeginWrite();
      SSound entry;
      entry.name.SetName(sound.name.c_str());
      entry.external = sound.external ? 1 : 0;
      entry.SerializeRecord(archive, out.version);
      std::vector<uint8_t> record(archive.GetBuffer(), archive.GetBuffer() + archive.GetSize());
      // An external sound ends after its fields, and any wave bytes it holds are ignored.
      if (!sound.external) record.insert(record.end(), sound.wave.begin(), sound.wave.end());
      out.AddBytes(std::move(record));
    }
  };
}

}  // namespace OrvaneTools
