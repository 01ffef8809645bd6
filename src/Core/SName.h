#pragma once

class SArchive;

// A name that points into data someone else keeps alive (loaded records stay for the whole run)
// or at a literal; it owns nothing.
class SName {
 public:
  SName() = default;
  explicit SName(const char* text) : name(text) {}
  virtual ~SName() = default;
  SName(const SName&) = delete;
  SName& operator=(const SName&) = delete;

  virtual void SetName(const char* text);
  // On reading the name points into the archive's record.
  virtual void Serialize(SArchive& archive, int version);
  virtual void CopyFrom(const SName& other);
  virtual void Assign(const char* text);

  // True when both are non-null and equal byte for byte.
  bool Equals(const char* text) const;

  const char* name = nullptr;
};
