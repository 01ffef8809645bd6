#include "Daxo/ResourceSystem/Opus.h"

#include <cstring>
#include <utility>

#include "Daxo/Memory/ByteCursor.h"
#include "Daxo/Memory/FatalError.h"
#include "Daxo/ResourceSystem/ResourceEntry.h"

namespace Daxo {

namespace {
constexpr size_t kPageHeaderSize = 27;
constexpr size_t kIdHeaderSize = 19;
}  // namespace

std::unique_ptr<Resource> Opus::Create(ResourceEntry& entry) {
  return std::make_unique<Opus>(entry);
}

std::vector<uint8_t> Opus::ReadEntry(ResourceEntry& entry) {
  uint64_t size = 0;
  if (!entry.GetSize(size)) FATAL_ERROR("Daxo/ResourceSystem/Opus", 17);
  // Packet offsets are 32-bit.
  if (size > UINT32_MAX) FATAL_ERROR("Daxo/ResourceSystem/Opus", 24);
  std::vector<uint8_t> file(size);
  if (!entry.Read(file.data(), size)) FATAL_ERROR("Daxo/ResourceSystem/Opus", 20);
  return file;
}

Opus::Opus(ResourceEntry& entry) : Opus(ReadEntry(entry)) {}

Opus::Opus(std::vector<uint8_t> file) : data(std::move(file)) {
  if (data.size() < 28) FATAL_ERROR("Daxo/ResourceSystem/Opus", 23);
  // Packet offsets are 32-bit.
  if (data.size() > UINT32_MAX) FATAL_ERROR("Daxo/ResourceSystem/Opus", 24);

  // The payloads are compacted in place: each page's payload moves down behind the previous one.
  PageInfo first, second;
  ReadPage(0, 0, first);
  ReadPage(first.pageLength, first.payloadLength, second);
  if (first.serial != second.serial) FATAL_ERROR("Daxo/ResourceSystem/Opus", 38);

  size_t read = first.pageLength + second.pageLength;
  size_t moved = first.payloadLength + second.payloadLength;
  packets.push_back(static_cast<uint32_t>(moved));
  uint64_t granule = second.granule;
  while (read < data.size()) {
    PageInfo page;
    ReadPage(read, moved, page);
    if (page.serial != first.serial) FATAL_ERROR("Daxo/ResourceSystem/Opus", 46);
    read += page.pageLength;
    moved += page.payloadLength;
    granule = page.granule;
  }
  payloadSize = static_cast<uint32_t>(moved);
  totalSamples = static_cast<uint32_t>(granule);
  data.resize(moved);

  CheckHeader(first.payloadLength);
  // Nothing to play, or a length that the pre-skip swallows whole.
  if (packets.size() < 2) FATAL_ERROR("Daxo/ResourceSystem/Opus", 50);
  if (preSkip >= totalSamples) FATAL_ERROR("Daxo/ResourceSystem/Opus", 52);
}

Opus::~Opus() {
  Destroy();
}

void Opus::Destroy() {
  data.clear();
  data.shrink_to_fit();
  packets.clear();
  packets.shrink_to_fit();
}

void Opus::ReadPage(size_t pageOffset, size_t destination, PageInfo& page) {
  ByteCursor cursor(data.data(), data.size());
  if (!cursor.Has(pageOffset, kPageHeaderSize)) FATAL_ERROR("Daxo/ResourceSystem/Opus", 117);
  cursor.Seek(pageOffset);
  if (!cursor.Tag("OggS")) FATAL_ERROR("Daxo/ResourceSystem/Opus", 118);
  if (cursor.U8() != 0) FATAL_ERROR("Daxo/ResourceSystem/Opus", 119);
  cursor.U8();  // header type
  page.granule = cursor.U64();
  page.serial = cursor.U32();
  cursor.U32();  // page sequence number
  cursor.U32();  // checksum
  size_t segmentCount = cursor.U8();
  const uint8_t* lacing = cursor.Bytes(segmentCount);
  if (!lacing) FATAL_ERROR("Daxo/ResourceSystem/Opus", 120);

  size_t payloadLength = 0;
  for (size_t i = 0; i < segmentCount; ++i) payloadLength += lacing[i];
  if (!cursor.Has(cursor.Position(), payloadLength)) FATAL_ERROR("Daxo/ResourceSystem/Opus", 121);

  // From the third page on, every lacing value below 255 ends a packet; a run of 255s carries
  // over into the next page when a packet continues there.
  if (!packets.empty()) {
    for (size_t i = 0; i < segmentCount; ++i) {
      if (lacing[i] == 255) {
        pendingPacketBytes_ += 255;
      } else {
        packets.push_back(packets.back() + pendingPacketBytes_ + lacing[i]);
        pendingPacketBytes_ = 0;
      }
    }
  }

  size_t payloadOffset = cursor.Position();
  std::memmove(data.data() + destination, data.data() + payloadOffset, payloadLength);
  page.pageLength = kPageHeaderSize + segmentCount + payloadLength;
  page.payloadLength = payloadLength;
}

void Opus::CheckHeader(size_t firstPayloadLength) {
  if (firstPayloadLength < kIdHeaderSize) FATAL_ERROR("Daxo/ResourceSystem/Opus", 167);
  ByteCursor cursor(data.data(), data.size());
  if (!cursor.Tag("OpusHead")) FATAL_ERROR("Daxo/ResourceSystem/Opus", 168);
  if (cursor.U8() != 1) FATAL_ERROR("Daxo/ResourceSystem/Opus", 169);
  channelCount = cursor.U8();
  preSkip = cursor.U16();
  cursor.U32();  // input rate
  if (cursor.U8() != 0) FATAL_ERROR("Daxo/ResourceSystem/Opus", 170);
  if (cursor.U8() != 0) FATAL_ERROR("Daxo/ResourceSystem/Opus", 171);
  // The mixer plays mono and stereo only.
  if (channelCount != 1 && channelCount != 2) FATAL_ERROR("Daxo/ResourceSystem/Opus", 172);
}

}  // namespace Daxo
