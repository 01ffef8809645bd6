#pragma once

#include <cstdint>

// One monster as the view draws it, with an optional effect picture over it.
struct ViewMonster {
  static constexpr uint16_t kMirrored = 1u << 0;
  static constexpr uint16_t kSecondSpecial = 1u << 1;
  // A poison tick's mark.
  static constexpr uint16_t kPoisonMark = 1u << 2;
  // A walking creature without walk frames keeps its step 0..3 here.
  static constexpr int kStepShift = 8;
  static constexpr uint16_t kStepMask = 7u << kStepShift;

  uint16_t image;
  uint16_t variant;
  int32_t x;  // cell-local, 16.16
  int32_t z;
  int32_t height;  // storeys above the floor, 16.16
  uint16_t flags;
  uint16_t effectSize;  // percent of the monster's scale; 0: no effect picture
  uint32_t walkFrame;   // the walk frame of a look with walk frames
  // The effect's frame table of image indexes; null: a special picture.
  const uint16_t* effectAnimation;
  int32_t effectFrame;
  // The dying animation shown while hurt: its frame table, length and current frame.
  const uint16_t* deathAnimation;
  int32_t deathFrameCount;
  int32_t deathFrame;

  int32_t Step() const { return (flags & kStepMask) >> kStepShift; }
  void SetStep(int32_t step) {
    flags = static_cast<uint16_t>((flags & ~kStepMask) | ((step & 3) << kStepShift));
  }
};
