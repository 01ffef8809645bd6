#pragma once

#include <cstdint>
#include <memory>

#include "Core/PdbRecord.h"
#include "Core/SNameCopy.h"

class PdbFile;
class SArchive;
class hssSound;
namespace Daxo {
class Opus;
class Sound;
}  // namespace Daxo

// A named sound of the sound bank. Its data is a RIFF/WAVE image inside a world record (read on
// first use), an engine sound resource or, for music, an Opus stream; the mixer sound is made from
// it on first use.
class SSound {
 public:
  // Worlds from this version pad a sound record so that its data starts at a multiple of 4.
  static constexpr int kFirstAlignedDataVersion = 110;
  // Worlds from this version mark sounds whose data lies outside the database.
  static constexpr int kFirstExternalVersion = 132;

  SSound();
  ~SSound();
  SSound(const SSound&) = delete;
  SSound& operator=(const SSound&) = delete;

  // The sound record of a world in both directions, up to where its data starts (the data follows
  // it); reading keeps that offset.
  void SerializeRecord(SArchive& archive, int version);
  // Makes the data available once: from the database record when the name's package is "base",
  // "bres" or "bsnd" or no resource of the name exists, else from the sound resource. An external
  // sound comes only from its resource; a missing resource is fatal.
  void Load();
  // Replaces the mixer sound with one made from the first source present: the stream, the
  // resource, else the WAVE image. A source the mixer cannot play leaves no mixer sound.
  void CreateMixerSound();
  // The WAVE image inside the record (null until the record is loaded) and its size.
  const uint8_t* Data() const;
  size_t DataSize() const;

  std::unique_ptr<PdbRecord> record;
  PdbFile* database = nullptr;  // not owned
  uint16_t recordIndex = 0;
  SNameCopy name;
  uint32_t dataOffset = 0;
  std::unique_ptr<hssSound> mixerSound;
  uint8_t lazy = 1;    // loaded on first play rather than with the map
  uint8_t needed = 0;  // named by a monster look or map object of the current map
  uint8_t stream = 0;
  uint8_t external = 0;
  const Daxo::Opus* opus = nullptr;
  const Daxo::Sound* resource = nullptr;
  // Fields of the record that nothing reads.
  uint16_t recordWords[2] = {0, 0};
  uint8_t recordBytes[3] = {0, 0, 0};
};
