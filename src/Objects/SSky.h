#pragma once

#include <cstdint>
#include <string>

#include "Core/SName.h"

class SArchive;

// A sky preset: the sky picture (its name is the key), a second picture, the part of the day it
// belongs to and the cloudiness it is meant for, with the colour and light it sets.
class SSky : public SName {
 public:
  static constexpr uint8_t kTag = 'A';
  static constexpr uint8_t kDay = 1;
  static constexpr uint8_t kNight = 2;
  static constexpr uint8_t kDawnOrDusk = 4;
  static constexpr int kFirstColourVersion = 32;
  static constexpr int kFirstSecondPictureVersion = 39;
  static constexpr int kFirstDriftingVersion = 76;

  // The world form in both directions; on reading a missing second picture becomes the sky's own.
  void Serialize(SArchive& archive, int version) override;

  const char* secondPicture = nullptr;
  uint8_t period = kDay;
  uint8_t cloudLevel = 0;
  uint8_t drifting = 0;
  uint16_t colour = 0;  // RGB 565
  uint8_t light = 100;  // percent
  // The world record it was read from, for the report of a picture the worlds lack.
  std::string source;
};
