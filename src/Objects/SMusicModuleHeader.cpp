/*
 * Moves a music module's header through an archive in either direction and works out from the
 * sample lengths how many records follow it. The order of calls in Serialize is the record's
 * layout. Until a header is read, its sample count is 0 and so is the answer of SampleRecords.
 */
#include "Objects/SMusicModuleHeader.h"

#include "Core/SArchive.h"
#include "Daxo/Memory/FatalError.h"

namespace {

// Swapping on both sides of the call serves both directions: writing 0x1234 hands over 0x3412 and
// then restores value, while reading 0x3412 yields 0x1234.
void SerializeBigEndian(SArchive& archive, uint16_t& value) {
  uint16_t stored = static_cast<uint16_t>(value >> 8 | value << 8);
  archive.SerializeShort(stored);
  value = static_cast<uint16_t>(stored >> 8 | stored << 8);
}

}  // namespace

void SMusicModuleHeader::Serialize(SArchive& archive, int version) {
  archive.SerializeCString(name);
  archive.SerializeBytes(title, sizeof(title));
  for (Sample& sample : samples) {
    archive.SerializeBytes(sample.name, sizeof(sample.name));
    SerializeBigEndian(archive, sample.lengthWords);
    archive.SerializeByte(sample.finetune);
    archive.SerializeByte(sample.volume);
    archive.SerializeShort(sample.loopStart);
    archive.SerializeShort(sample.loopLength);
  }
  archive.SerializeByte(songLength);
  archive.SerializeByte(restart);
  archive.SerializeBytes(order, sizeof(order));
  archive.SerializeBytes(signature, sizeof(signature));
  archive.SerializeShort(sampleCount);
  if (version >= kFirstExtraValuesVersion) {
    archive.SerializeShort(extra[0]);
    archive.SerializeShort(extra[1]);
  }
  if (!archive.IsWriting() && sampleCount > kSampleHeaders)
    FATAL_ERROR_DETAIL("Objects/SMusicModuleHeader", 44, "%u samples in the module of \"%s\"",
                       unsigned(sampleCount), archive.GetRecordName().c_str());
}

uint32_t SMusicModuleHeader::SampleRecords() const {
  uint32_t records = 0;
  // A length of 32000 words adds 1 and 32001 adds 2.
  for (int i = 0; i < sampleCount && i < kSampleHeaders; ++i)
    records += samples[i].lengthWords >= kTwoRecordWords ? 2 : 1;
  return records;
}
