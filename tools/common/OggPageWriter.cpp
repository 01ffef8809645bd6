/*
 * Builds an Ogg stream in memory. AddPacket cuts packets into segments, gathering their lengths in
 * lacing_ and their bytes in payload_; FlushPage turns both into a page at the end of out_.
 * Packets are added in stream order, and Finish comes last.
 */
#include "common/OggPageWriter.h"

#include <array>

namespace OrvaneTools {

namespace {
std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    // Each entry is the remainder of one byte run through the polynomial, highest bit first, so
    // Crc can take whole bytes.
    uint32_t r = i << 24;
    for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
    table[i] = r;
  }
  return table;
}
}  // namespace

uint32_t OggPageWriter::Crc(const uint8_t* data, size_t size) {
  static const std::array<uint32_t, 256> table = MakeCrcTable();
  uint32_t crc = 0;
  for (size_t i = 0; i < size; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xff];
  return crc;
}

// The limit is at least 255, so a full segment fits on an empty page.
OggPageWriter::OggPageWriter(uint32_t serial, size_t maxPagePayload)
    : serial_(serial), maxPagePayload_(maxPagePayload < 255 ? 255 : maxPagePayload) {}

void OggPageWriter::AddPacket(const uint8_t* data, size_t size, uint64_t granule) {
  size_t offset = 0;
  for (;;) {
    // A 600-byte packet gives segments of 255, 255 and 90; one of 510 gives 255, 255 and 0.
    size_t segment = size - offset < 255 ? size - offset : 255;
    if (lacing_.size() == 255 || payload_.size() + segment > maxPagePayload_) {
      FlushPage();
      // Set after the flush, which clears it; midPacket_ is true only if this packet already has
      // segments laid down.
      continued_ = midPacket_;
    }
    lacing_.push_back(static_cast<uint8_t>(segment));
    payload_.insert(payload_.end(), data + offset, data + offset + segment);
    offset += segment;
    midPacket_ = true;
    if (segment < 255) break;  // a value below 255 ends the packet (0 after an exact multiple)
  }
  midPacket_ = false;
  // Set only once the packet ends, so a page cut inside it keeps the granule of the last packet
  // completed there, or all ones if there is none.
  pageGranule_ = granule;
}

void OggPageWriter::FlushPage(bool endOfStream) {
  if (lacing_.empty()) {
    // Nothing pending: the end-of-stream flag goes onto the page already written.
    if (endOfStream && !out_.empty()) {
      out_[lastPageStart_ + 5] |= 0x04;
      // The checksum covers the whole page with its own four bytes at zero, so they are cleared
      // before it is computed again.
      for (int i = 0; i < 4; ++i) out_[lastPageStart_ + 22 + i] = 0;
      uint32_t crc = Crc(out_.data() + lastPageStart_, out_.size() - lastPageStart_);
      for (int i = 0; i < 4; ++i) out_[lastPageStart_ + 22 + i] = static_cast<uint8_t>(crc >> (8 * i));
    }
    return;
  }
  size_t start = out_.size();
  lastPageStart_ = start;
  const uint8_t header[] = {'O', 'g', 'g', 'S', 0};
  out_.insert(out_.end(), header, header + 5);
  uint8_t type = 0;
  if (continued_) type |= 0x01;
  // The first page carries the beginning-of-stream flag.
  if (sequence_ == 0) type |= 0x02;
  if (endOfStream) type |= 0x04;
  out_.push_back(type);
  for (int i = 0; i < 8; ++i) out_.push_back(static_cast<uint8_t>(pageGranule_ >> (8 * i)));
  for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(serial_ >> (8 * i)));
  for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(sequence_ >> (8 * i)));
  for (int i = 0; i < 4; ++i) out_.push_back(0);  // checksum, filled below
  out_.push_back(static_cast<uint8_t>(lacing_.size()));
  out_.insert(out_.end(), lacing_.begin(), lacing_.end());
  out_.insert(out_.end(), payload_.begin(), payload_.end());
  uint32_t crc = Crc(out_.data() + start, out_.size() - start);
  for (int i = 0; i < 4; ++i) out_[start + 22 + i] = static_cast<uint8_t>(crc >> (8 * i));
  ++sequence_;
  lacing_.clear();
  payload_.clear();
  pageGranule_ = UINT64_MAX;
  continued_ = false;
}

std::vector<uint8_t> OggPageWriter::Finish() {
  FlushPage(true);
  return std::move(out_);
}

}  // namespace OrvaneTools
