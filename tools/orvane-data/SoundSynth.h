#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace OrvaneData {

// Synthesises the sample sounds from their descriptions in sampledata/.
class SoundSynth {
 public:
  // sounds.txt row: RECORD KIND MILLISECONDS FREQUENCY; a WAVE image (16-bit mono, 44,100 Hz).
  static std::vector<uint8_t> InterfaceSound(const std::vector<std::string>& row);
  // music.txt row: ID TEMPO NOTES...; an Ogg Opus stream, 48,000 Hz stereo.
  static std::vector<uint8_t> MusicStream(const std::vector<std::string>& row);
  // True for a note Melody plays: "A3", "Eb4", "C#5" or "-".
  static bool IsNote(const std::string& note);
  // Interleaved stereo samples of the notes ("A3", "Eb4", "-" for a rest), one per beat.
  static std::vector<int16_t> Melody(int rate, float beatsPerMinute, const std::vector<std::string>& notes);
  // A world sound of a kind: "click", "thud" (a low knock), "noise" (a hissing burst), "rise" and "fall"
  // (a swept tone) or "chime"; a WAVE image (16-bit mono, 22,050 Hz).
  static std::vector<uint8_t> WorldSound(const std::string& kind, int milliseconds, float frequency);
  // The samples of a click: a short decaying tone with a soft attack.
  static std::vector<int16_t> Click(int rate, int milliseconds, float frequency);
};

}  // namespace OrvaneData
