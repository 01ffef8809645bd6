/*
 * Turns a whole Ogg Opus file into one block of packet bytes plus a table of packet offsets. The
 * constructor walks the pages front to back, and ReadPage validates each one, moves its payload
 * down over the headers already passed and, once the table has its first entry, adds the packet
 * ends. The first two pages carry no audio, so the table begins behind them. CheckHeader runs
 * after the walk, because by then the identification header lies at the start of the block. Every
 * check that fails ends in a fatal report.
 */
#include "Daxo/ResourceSystem/Opus.h"

#include <cstring>
#include <utility>

#include "Daxo/Memory/ByteCursor.h"
#include "Daxo/Memory/FatalError.h"
#include "Daxo/ResourceSystem/ResourceEntry.h"

namespace Daxo {

namespace {
// The fixed part of an Ogg page header, up to and including the lacing count: 4 + 1 + 1 + 8 + 4 +
// 4 + 4 + 1 = 27 bytes. The lacing values follow it.
constexpr size_t kPageHeaderSize = 27;
constexpr size_t kIdHeaderSize = 19;
}  // namespace

std::unique_ptr<Resource> Opus::Create(ResourceEntry& entry) {
  return std::make_unique<Opus>(entry);
}

// Static because it runs for the delegating constructor's argument, before there is an object to
// call it on. The size is checked before the buffer is allocated, so an oversized entry costs no
// memory.
std::vector<uint8_t> Opus::ReadEntry(ResourceEntry& entry) {
  uint64_t size = 0;
  if (!entry.GetSize(size))
    FATAL_ERROR_DETAIL("Daxo/ResourceSystem/Opus", 17,
                       "Damaged Ogg Opus file \"%s\": its size cannot be read", entry.Describe().c_str());
  // Packet offsets are 32-bit.
  if (size > UINT32_MAX)
    FATAL_ERROR_DETAIL("Daxo/ResourceSystem/Opus", 24,
                       "Damaged Ogg Opus file \"%s\": its %llu bytes are more than a stream may hold",
                       entry.Describe().c_str(), static_cast<unsigned long long>(size));
  std::vector<uint8_t> file(size);
  if (!entry.Read(file.data(), size))
    FATAL_ERROR_DETAIL("Daxo/ResourceSystem/Opus", 20,
                       "Damaged Ogg Opus file \"%s\": its bytes cannot be read", entry.Describe().c_str());
  return file;
}

Opus::Opus(ResourceEntry& entry) : Opus(ReadEntry(entry), entry.Describe()) {}

// Takes over the file's buffer and compacts it in place, so no second copy of the stream is made.
Opus::Opus(std::vector<uint8_t> file, std::string source)
    : data(std::move(file)), source_(std::move(source)) {
  if (data.size() < 28)
    FATAL_ERROR_DETAIL("Daxo/ResourceSystem/Opus", 23,
                       "Damaged Ogg Opus file \"%s\": its %zu bytes are fewer than a page takes", Source(),
                       data.size());
  // Packet offsets are 32-bit.
  if (data.size() > UINT32_MAX)
    FATAL_ERROR_DETAIL("Daxo/ResourceSystem/Opus", 24,
                       "Damaged Ogg Opus file \"%s\": its %zu bytes are more than a stream may hold",
                       Source(), data.size());

  // The payloads are compacted in place: each page's payload moves down behind the previous one.
  PageInfo first, second;
  // These two reads happen while the packet table is still empty, which keeps ReadPage from
  // listing the header pages' contents as audio packets.
  ReadPage(0, 0, first);
  ReadPage(first.pageLength, first.payloadLength, second);
  if (first.serial != second.serial)
    FATAL_ERROR_DETAIL(
        "Daxo/ResourceSystem/Opus", 38,
        "Damaged Ogg Opus file \"%s\": its second page belongs to the stream %u, its first to %u", Source(),
        unsigned(second.serial), unsigned(first.serial));

  // Two offsets run side by side: `read` counts whole pages in the file, `moved` counts payload
  // bytes only. `moved` cannot overtake `read`, so a move never overwrites a page that is still to
  // be read.
  size_t read = first.pageLength + second.pageLength;
  size_t moved = first.payloadLength + second.payloadLength;
  // Entry 0 marks the start of the audio and also makes the table non-empty, which switches on
  // packet recording in ReadPage. It must be pushed before the third page is read.
  packets.push_back(static_cast<uint32_t>(moved));
  uint64_t granule = second.granule;
  // ReadPage accepts only pages that fit in the file, so the loop ends exactly at the file's end.
  // Stray bytes behind the last page are taken for another page and are fatal.
  while (read < data.size()) {
    PageInfo page;
    ReadPage(read, moved, page);
    if (page.serial != first.serial)
      FATAL_ERROR_DETAIL("Daxo/ResourceSystem/Opus", 46,
                         "Damaged Ogg Opus file \"%s\": the page at offset %zu belongs to the stream %u, the "
                         "first page to %u",
                         Source(), read, unsigned(page.serial), unsigned(first.serial));
    read += page.pageLength;
    moved += page.payloadLength;
    // Each page overwrites the position of the one before, so the last page's value becomes the
    // stream's length.
    granule = page.granule;
  }
  payloadSize = static_cast<uint32_t>(moved);
  totalSamples = static_cast<uint32_t>(granule);
  // Cuts off the leftovers of the old layout behind the last moved payload.
  data.resize(moved);

  // Needs the first payload at offset 0, and must come before the pre-skip test below because it
  // fills in preSkip. The length is passed since the block runs on into the other pages' payloads.
  CheckHeader(first.payloadLength);
  // Nothing to play, or a length that the pre-skip swallows whole.
  if (packets.size() < 2)
    FATAL_ERROR_DETAIL("Daxo/ResourceSystem/Opus", 50,
                       "Damaged Ogg Opus file \"%s\": it holds no audio packet", Source());
  // A stream of 312 samples with a pre-skip of 312 is refused, while one of 313 leaves a single
  // sample to play.
  if (preSkip >= totalSamples)
    FATAL_ERROR_DETAIL(
        "Daxo/ResourceSystem/Opus", 52,
        "Damaged Ogg Opus file \"%s\": it is %u samples long, no longer than the %u its header skips",
        Source(), unsigned(totalSamples), unsigned(preSkip));
}

Opus::~Opus() {
  Destroy();
}

// Frees the block and the table. Pointers from PacketData dangle afterwards, and the packet
// accessors must not be called any more.
void Opus::Destroy() {
  data.clear();
  data.shrink_to_fit();
  packets.clear();
  packets.shrink_to_fit();
}

// Checks the page at pageOffset, moves its payload to destination and reports its lengths, serial
// and granule position. The destination must not lie beyond the page's own payload, and pages must
// be read in file order because the packet table builds on its last entry.
void Opus::ReadPage(size_t pageOffset, size_t destination, PageInfo& page) {
  ByteCursor cursor(data.data(), data.size());
  if (!cursor.Has(pageOffset, kPageHeaderSize))
    FATAL_ERROR_DETAIL(
        "Daxo/ResourceSystem/Opus", 117,
        "Damaged Ogg Opus file \"%s\": the page at offset %zu is cut short: its header takes %zu "
        "bytes, the file holds %zu more",
        Source(), pageOffset, kPageHeaderSize, pageOffset <= data.size() ? data.size() - pageOffset : 0);
  cursor.Seek(pageOffset);
  if (!cursor.Tag("OggS"))
    FATAL_ERROR_DETAIL("Daxo/ResourceSystem/Opus", 118,
                       "Damaged Ogg Opus file \"%s\": no Ogg page begins at offset %zu", Source(),
                       pageOffset);
  if (const uint8_t version = cursor.U8(); version != 0)
    FATAL_ERROR_DETAIL("Daxo/ResourceSystem/Opus", 119,
                       "Damaged Ogg Opus file \"%s\": the page at offset %zu is of Ogg version %u", Source(),
                       pageOffset, unsigned(version));
  cursor.U8();  // header type
  page.granule = cursor.U64();
  page.serial = cursor.U32();
  cursor.U32();  // page sequence number
  cursor.U32();  // checksum
  size_t segmentCount = cursor.U8();
  // Measured before the lacing values are requested, so that the report can tell how many bytes
  // follow the fixed header.
  const size_t lacingRoom = cursor.Remaining();
  const uint8_t* lacing = cursor.Bytes(segmentCount);
  if (!lacing)
    FATAL_ERROR_DETAIL("Daxo/ResourceSystem/Opus", 120,
                       "Damaged Ogg Opus file \"%s\": the page at offset %zu is cut short: it promises %zu "
                       "lacing values, the file holds %zu more bytes",
                       Source(), pageOffset, segmentCount, lacingRoom);

  // The lacing values add up to the payload's length. With at most 255 values of at most 255 each,
  // that is no more than 65,025 bytes.
  size_t payloadLength = 0;
  for (size_t i = 0; i < segmentCount; ++i) payloadLength += lacing[i];
  if (!cursor.Has(cursor.Position(), payloadLength))
    FATAL_ERROR_DETAIL("Daxo/ResourceSystem/Opus", 121,
                       "Damaged Ogg Opus file \"%s\": the page at offset %zu is cut short: it promises %zu "
                       "bytes of packets, the file holds %zu more",
                       Source(), pageOffset, payloadLength, cursor.Remaining());

  // From the third page on, every lacing value below 255 ends a packet; a run of 255s carries
  // over into the next page when a packet continues there.
  if (!packets.empty()) {
    // With the last entry at 100, lacing values 255, 255, 10, 40 add the entries 620 and 660:
    // packets of 520 and 40 bytes. A packet of exactly 255 bytes is written as 255, 0, so a zero
    // also ends a packet.
    for (size_t i = 0; i < segmentCount; ++i) {
      if (lacing[i] == 255) {
        pendingPacketBytes_ += 255;
      } else {
        // Offsets count payload bytes only, so a packet split over two pages is contiguous in the
        // block: a closing 255 on one page and an opening 45 on the next make one packet of 300
        // bytes.
        packets.push_back(packets.back() + pendingPacketBytes_ + lacing[i]);
        pendingPacketBytes_ = 0;
      }
    }
  }

  size_t payloadOffset = cursor.Position();
  // Source and destination may overlap, hence memmove. It comes after the lacing loops because it
  // can overwrite this page's own header.
  std::memmove(data.data() + destination, data.data() + payloadOffset, payloadLength);
  page.pageLength = kPageHeaderSize + segmentCount + payloadLength;
  page.payloadLength = payloadLength;
}

// Checks the identification header at the front of the block and takes channelCount and preSkip
// from it. The fields are read in their stored order, so even unused ones have to be stepped over.
void Opus::CheckHeader(size_t firstPayloadLength) {
  if (firstPayloadLength < kIdHeaderSize)
    FATAL_ERROR_DETAIL("Daxo/ResourceSystem/Opus", 167,
                       "Damaged Ogg Opus file \"%s\": its first page holds %zu bytes, fewer than an Opus "
                       "header takes",
                       Source(), firstPayloadLength);
  ByteCursor cursor(data.data(), data.size());
  if (!cursor.Tag("OpusHead"))
    FATAL_ERROR_DETAIL("Daxo/ResourceSystem/Opus", 168,
                       "Damaged Ogg Opus file \"%s\": its first page holds no Opus header", Source());
  if (const uint8_t version = cursor.U8(); version != 1)
    FATAL_ERROR_DETAIL("Daxo/ResourceSystem/Opus", 169,
                       "Damaged Ogg Opus file \"%s\": its Opus header is of version %u", Source(),
                       unsigned(version));
  channelCount = cursor.U8();
  preSkip = cursor.U16();
  cursor.U32();  // input rate
  // The gain's two bytes, told apart by the line.
  if (cursor.U8() != 0)
    FATAL_ERROR_DETAIL(
        "Daxo/ResourceSystem/Opus", 170,
        "Damaged Ogg Opus file \"%s\": its Opus header asks for an output gain, which is not applied",
        Source());
  if (cursor.U8() != 0)
    FATAL_ERROR_DETAIL(
        "Daxo/ResourceSystem/Opus", 171,
        "Damaged Ogg Opus file \"%s\": its Opus header asks for an output gain, which is not applied",
        Source());
  // The mixer plays mono and stereo only.
  if (channelCount != 1 && channelCount != 2)
    FATAL_ERROR_DETAIL("Daxo/ResourceSystem/Opus", 172,
                       "Damaged Ogg Opus file \"%s\": it has %u channels, and only one or two are played",
                       Source(), unsigned(channelCount));
}

}  // namespace Daxo
