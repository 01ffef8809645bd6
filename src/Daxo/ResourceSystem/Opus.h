#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Daxo/ResourceSystem/Resource.h"

namespace Daxo {

class ResourceEntry;

// An Ogg Opus stream kept compressed in memory: the payloads of all pages moved together into
// one block, with a table of where each audio packet begins and ends. The mixer decodes it
// packet by packet while it plays.
class Opus : public Resource {
 public:
  static constexpr const char* kResourceKind = "an Opus stream";

  // The factory of ".ogg".
  static std::unique_ptr<Resource> Create(ResourceEntry& entry);
  // Reads the whole entry, then builds the stream from it.
  explicit Opus(ResourceEntry& entry);
  // Builds the block and the packet table from a whole file; a malformed file is fatal, the report
  // naming `source` (where the file was read from) and why.
  explicit Opus(std::vector<uint8_t> file, std::string source = "(in memory)");
  ~Opus() override;

  size_t PacketCount() const { return packets.size() - 1; }
  const uint8_t* PacketData(size_t index) const { return data.data() + packets[index]; }
  uint32_t PacketSize(size_t index) const { return packets[index + 1] - packets[index]; }

  std::vector<uint8_t> data;  // the page payloads, page headers removed
  uint32_t payloadSize = 0;
  uint32_t totalSamples = 0;  // 48 kHz samples, pre-skip included
  uint32_t channelCount = 0;
  uint32_t preSkip = 0;
  // Entry 0 is where the audio packets begin; packet i lies between entries i and i + 1.
  std::vector<uint32_t> packets;

 private:
  struct PageInfo {
    size_t pageLength;
    size_t payloadLength;
    uint32_t serial;
    uint64_t granule;
  };

  static std::vector<uint8_t> ReadEntry(ResourceEntry& entry);
  void ReadPage(size_t pageOffset, size_t destination, PageInfo& page);
  void CheckHeader(size_t firstPayloadLength);
  void Destroy();
  const char* Source() const { return source_.c_str(); }

  std::string source_;
  // Bytes of a packet that continues on the next page (lacing values of 255 since the last end).
  uint32_t pendingPacketBytes_ = 0;
};

}  // namespace Daxo
