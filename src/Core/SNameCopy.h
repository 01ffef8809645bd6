#pragma once

#include "Core/SName.h"

// A name that owns a heap copy of its text (or null).
class SNameCopy : public SName {
 public:
  SNameCopy() = default;
  explicit SNameCopy(const char* text) { SNameCopy::SetName(text); }
  ~SNameCopy() override;

  void SetName(const char* text) override;
  // On reading the old copy is freed and a new one made.
  void Serialize(SArchive& archive, int version) override;
};
