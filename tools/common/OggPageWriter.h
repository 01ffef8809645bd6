#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace OrvaneTools {

// Packs packets into Ogg pages (RFC 3533) with their CRCs. A page is cut when its payload would
// pass the limit or it has 255 segments; a packet that does not fit continues on the next page.
class OggPageWriter {
 public:
  explicit OggPageWriter(uint32_t serial, size_t maxPagePayload = 4096);

  // `granule` is the stream position once this packet has been decoded.
  void AddPacket(const uint8_t* data, size_t size, uint64_t granule);
  void AddPacket(const std::vector<uint8_t>& packet, uint64_t granule) {
    AddPacket(packet.data(), packet.size(), granule);
  }
  // Ends the current page; the last one carries the end-of-stream flag.
  void FlushPage(bool endOfStream = false);
  // Flushes with the end-of-stream flag and hands the file over.
  std::vector<uint8_t> Finish();

  const std::vector<uint8_t>& bytes() const { return out_; }

  // The Ogg CRC-32 (polynomial 0x04c11db7, no reflection, initial value 0).
  static uint32_t Crc(const uint8_t* data, size_t size);

 private:
  uint32_t serial_;
  size_t maxPagePayload_;
  uint32_t sequence_ = 0;
  std::vector<uint8_t> lacing_;
  std::vector<uint8_t> payload_;
  uint64_t pageGranule_ = UINT64_MAX;  // no packet ends on the page
  bool continued_ = false;             // the page begins inside a packet
  bool midPacket_ = false;
  std::vector<uint8_t> out_;
  size_t lastPageStart_ = 0;
};

}  // namespace OrvaneTools
