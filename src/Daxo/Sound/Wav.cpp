// The WAVE reader of Sound: one fixed 44-byte header, all little-endian.
#include "Daxo/Memory/ByteCursor.h"
#include "Daxo/Memory/FatalError.h"
#include "Daxo/Sound/Sound.h"

namespace Daxo {

namespace {
constexpr size_t kHeaderSize = 44;
}

// Reads all header fields into locals and checks them before it assigns a member, so a rejected
// file does not leave the sound half changed.
void Sound::ParseWav(const std::vector<uint8_t>& file) {
  // This check also keeps the subtraction of the header size further down from wrapping.
  if (file.size() < kHeaderSize)
    FATAL_ERROR_DETAIL("Daxo/Sound/Wav", 64, "Damaged WAV file \"%s\": its %zu bytes hold no header of 44",
                       Source().c_str(), file.size());
  ByteCursor cursor(file.data(), file.size());

  cursor.Seek(0);
  bool riff = cursor.Tag("RIFF");
  // Passes over the size stored after "RIFF"; the length of the vector is used instead.
  cursor.Seek(8);
  bool wave = cursor.Tag("WAVE");
  bool fmt = cursor.Tag("fmt ");
  uint32_t formatSize = cursor.U32();
  uint16_t formatTag = cursor.U16();
  uint16_t channels = cursor.U16();
  uint32_t sampleRate = cursor.U32();
  // Passes over the byte rate and the block size at offsets 28 to 33, which are not compared with
  // the other fields.
  cursor.Seek(34);
  uint16_t bits = cursor.U16();
  bool dataTag = cursor.Tag("data");
  // Only the plainest layout is read: PCM, a format chunk of 16 bytes, the samples right after it.
  if (!cursor.Ok() || !riff || !wave || !fmt || formatSize != 16 || formatTag != 1 || !dataTag)
    FATAL_ERROR_DETAIL(
        "Daxo/Sound/Wav", 94,
        "Damaged WAV file \"%s\": its header is no 44-byte header of PCM samples that the reader "
        "takes",
        Source().c_str());
  // Stands at offset 40, the last four bytes of the header. A size of 0 is accepted and gives an
  // empty sound.
  uint32_t dataSize = cursor.U32();
  if (dataSize >= 0x80000000u)
    FATAL_ERROR_DETAIL(
        "Daxo/Sound/Wav", 71,
        "Damaged WAV file \"%s\": its header promises %u bytes of samples, more than a sound may "
        "hold",
        Source().c_str(), unsigned(dataSize));
  // Bytes after the samples are allowed: a file of 1044 bytes that promises 900 yields bytes 44 to
  // 943 and ignores the last 100.
  if (dataSize > file.size() - kHeaderSize)
    FATAL_ERROR_DETAIL(
        "Daxo/Sound/Wav", 73,
        "Damaged WAV file \"%s\": it is cut short: its header promises %u bytes of samples, the "
        "file holds %zu",
        Source().c_str(), unsigned(dataSize), file.size() - kHeaderSize);

  samples.assign(file.begin() + kHeaderSize, file.begin() + kHeaderSize + dataSize);
  channelCount = channels;
  rate = sampleRate;
  bitsPerSample = bits;
}

}  // namespace Daxo
