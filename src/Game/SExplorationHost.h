#pragma once

#include <cstdint>

class SMediaObject;
class SMediaVariant;
struct SRawBitmap;

// The media store's tables by index, as the first-person view reads them. They belong to the store
// and stay valid until it grows or is released.
struct SMediaTables {
  SMediaObject* const* pictures = nullptr;
  const SRawBitmap* const* rawPictures = nullptr;
  uint16_t* pictureFlags = nullptr;
  uint32_t pictureCount = 0;
  SMediaVariant* const* variants = nullptr;
  const uint16_t* const* variantData = nullptr;
  uint32_t variantCount = 0;
};

// What the world model asks of the exploration state. The state implements it; the composition root
// hands it to the model.
class SExplorationHost {
 public:
  // The media store publishes its tables after a game's worlds are loaded (all null after a reset).
  virtual void ReceiveMediaTables(const SMediaTables& tables) = 0;

 protected:
  ~SExplorationHost() = default;
};
