// orvane-data sound LOCATION ID OUT.wav: decodes a sound resource (".wav" or ".ogg") as the game
// reads it and writes its samples as a WAVE file.
#include <cstdio>
#include <stdexcept>

#include "Daxo/OS/AtomicFile.h"
#include "Daxo/ResourceSystem/Opus.h"
#include "Daxo/ResourceSystem/ResourceEntry.h"
#include "Daxo/Sound/Sound.h"
#include "Location.h"
#include "Verb.h"
#include "common/OggOpusDecoder.h"
#include "common/WavWriter.h"

namespace OrvaneData {
namespace {

int RunSound(const std::vector<std::string>& args) {
  if (args.size() != 3) {
    std::fprintf(stderr, "usage: orvane-data sound LOCATION ID OUT.wav\n");
    return 2;
  }
  ReportFatalErrorsOnStderr();
  const std::string& id = args[1];
  // The result is kept in a local for the whole function, and entry is only a plain pointer taken
  // from it.
  LocatedEntry found = FindInLocation(args[0], id);
  if (!found.entry) return 1;
  Daxo::ResourceEntry* entry = found.entry;

  std::vector<uint8_t> wave;
  // The extension alone picks the decoder; the content is not examined to find out the format.
  const std::string extension = entry->GetExtension();
  try {
    if (extension == ".wav") {
      auto resource = Daxo::Sound::Create(*entry);
      // The factory returns a general resource, and the cast is unchecked. It holds because this
      // is Sound's own Create.
      auto& sound = static_cast<Daxo::Sound&>(*resource);
      // Channels, rate and sample width are passed on as stored, so nothing is resampled on this
      // path.
      wave = OrvaneTools::WavWriter::Build(sound.channelCount, sound.rate, sound.bitsPerSample,
                                           sound.samples.data(), sound.samples.size());
      std::printf("%s: WAV, %u channel(s), %u Hz, %u bits, %zu bytes\n", id.c_str(), sound.channelCount,
                  sound.rate, sound.bitsPerSample, sound.samples.size());
    } else if (extension == ".ogg") {
      // The game's reader checks the stream and gives its figures; libopusfile decodes the samples.
      std::vector<uint8_t> file;
      // Thrown rather than printed, so that a failed read ends in the same handler as a decoding
      // error.
      if (!entry->ReadAll(file, 0)) throw std::runtime_error("cannot read " + id);
      const Daxo::Opus opus(file);
      const OrvaneTools::OggOpusDecoder::Pcm pcm = OrvaneTools::OggOpusDecoder::Decode(file);
      // Opus is decoded at 48000 Hz, so that rate is written whatever the source was recorded at.
      wave = OrvaneTools::WavWriter::Build16(static_cast<uint16_t>(pcm.channels), 48000, pcm.samples);
      // The pre-skip is taken off because those leading samples are not meant to be heard: a total
      // of 48312 with a pre-skip of 312 prints as 48000, one second.
      std::printf("%s: Opus, %u channel(s), %zu packets, pre-skip %u, %u samples at 48000 Hz\n", id.c_str(),
                  opus.channelCount, opus.PacketCount(), opus.preSkip, opus.totalSamples - opus.preSkip);
    } else {
      std::fprintf(stderr, "orvane-data: \"%s\" is not a sound (%s)\n", id.c_str(), extension.c_str());
      return 1;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "orvane-data: %s\n", error.what());
    return 1;
  }
  // The output is written only after decoding has succeeded, so a bad sound leaves an existing
  // file at that path as it was.
  if (!Daxo::AtomicFile::Write(args[2], wave.data(), wave.size())) {
    std::fprintf(stderr, "orvane-data: cannot write %s\n", args[2].c_str());
    return 1;
  }
  return 0;
}

RegisterVerb soundVerb(
    {"sound", "LOCATION ID OUT.wav",
     "decodes the sound ID (WAV or Ogg Opus) of a resource folder or archive to a WAV file", &RunSound});

}  // namespace
}  // namespace OrvaneData
