#pragma once

#include <cstdint>

class SArchive;

// The header record of a music module in a world's sound chunk: its name, a module header of 31
// sample headers, the sample count and, from version 66, two more values. The game keeps no music
// modules; it reads the header only to step over the sample records that follow it.
class SMusicModuleHeader {
 public:
  static constexpr int kSampleHeaders = 31;
  static constexpr int kFirstExtraValuesVersion = 66;
  // A sample of this many 16-bit words or more lies in two records.
  static constexpr uint32_t kTwoRecordWords = 32001;

  struct Sample {
    uint8_t name[22] = {};
    uint16_t lengthWords = 0;  // stored big-endian
    uint8_t finetune = 0;
    uint8_t volume = 0;
    uint16_t loopStart = 0;
    uint16_t loopLength = 0;
  };

  // Both directions; on reading a sample count past the 31 headers is fatal.
  void Serialize(SArchive& archive, int version);
  // The database records the module's samples take after this header record.
  uint32_t SampleRecords() const;

  const char* name = nullptr;
  uint8_t title[20] = {};
  Sample samples[kSampleHeaders];
  uint8_t songLength = 0;
  uint8_t restart = 0;
  uint8_t order[128] = {};
  uint8_t signature[4] = {};
  uint16_t sampleCount = 0;
  uint16_t extra[2] = {0, 0};
};
