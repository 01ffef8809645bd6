/*
 * Computes sounds sample by sample from a few numbers and note names, then wraps them as WAVE or
 * Ogg Opus bytes. InterfaceSound and WorldSound check their ranges and build mono images, both
 * taking their clicks from Click; MusicStream checks the tempo and encodes the stereo samples of
 * Melody. NoteFrequency reads the note names for both Melody and IsNote. Nothing is kept between
 * calls.
 */
#include "SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "common/OggOpusEncoder.h"
#include "common/WavWriter.h"

namespace OrvaneData {

namespace {

// A note name such as "A3", "C#4" or "Eb5" as a frequency; "-" (a rest) gives 0.
float NoteFrequency(const std::string& note) {
  if (note == "-") return 0;
  static const int semitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (note.size() < 2 || note[0] < 'A' || note[0] > 'G')
    throw std::invalid_argument("bad note \"" + note + "\"");
  int semitone = semitones[note[0] - 'A'];
  size_t at = 1;
  if (note[at] == '#') {
    ++semitone;
    ++at;
  } else if (note[at] == 'b') {
    --semitone;
    ++at;
  }
  // The length is compared first, so "A#", which ends after its sharp, is refused before note[at]
  // is read as a digit.
  if (at + 1 != note.size() || note[at] < '0' || note[at] > '8')
    throw std::invalid_argument("bad note \"" + note + "\"");
  // Octaves start at C and A4 is number 69: "A4" gives 12 * 5 + 9 = 69 and 440 Hz, "Eb5" gives 12
  // * 6 + 3 = 75 and about 622 Hz.
  int midi = 12 * (note[at] - '0' + 1) + semitone;
  return 440.0f * std::pow(2.0f, float(midi - 69) / 12.0f);
}

}  // namespace

bool SoundSynth::IsNote(const std::string& note) {
  try {
    // Only the exception matters: a rest returns 0 without throwing and so counts as a note.
    NoteFrequency(note);
  } catch (const std::invalid_argument&) {
    return false;
  }
  return true;
}

std::vector<int16_t> SoundSynth::Click(int rate, int milliseconds, float frequency) {
  size_t count = size_t(rate) * size_t(milliseconds) / 1000;
  std::vector<int16_t> samples(count);
  for (size_t i = 0; i < count; ++i) {
    float t = float(i) / float(rate);
    float attack = std::min(1.0f, t / 0.002f);
    float decay = std::exp(-t * 5000.0f / float(milliseconds * 10));
    float tone = std::sin(2 * std::numbers::pi_v<float> * frequency * t) +
                 0.3f * std::sin(2 * std::numbers::pi_v<float> * frequency * 2.01f * t);
    // The two tones add up to at most 1.3, so dividing by it keeps the peak within 0.45 of full
    // scale and no clamp is needed.
    samples[i] = int16_t(std::lround(tone * attack * decay * 0.45f * 32767.0f / 1.3f));
  }
  return samples;
}

std::vector<uint8_t> SoundSynth::InterfaceSound(const std::vector<std::string>& row) {
  // The count is checked before the words are indexed; row[0], the record number, is used by
  // RunBuild and not here.
  if (row.size() != 4 || row[1] != "click")
    throw std::invalid_argument("sounds.txt: expected RECORD click MS HZ");
  int ms = std::stoi(row[2]);
  float hz = std::stof(row[3]);
  if (ms < 1 || ms > 2000 || hz < 20 || hz > 20000)
    throw std::invalid_argument("sounds.txt: value out of range");
  return OrvaneTools::WavWriter::Build16(1, 44100, Click(44100, ms, hz));
}

std::vector<uint8_t> SoundSynth::WorldSound(const std::string& kind, int milliseconds, float frequency) {
  if (milliseconds < 1 || milliseconds > 3000 || frequency < 20 || frequency > 12000)
    throw std::invalid_argument("world sound: value out of range");
  const int rate = 22050;
  if (kind == "click") return OrvaneTools::WavWriter::Build16(1, rate, Click(rate, milliseconds, frequency));
  const size_t count = size_t(rate) * size_t(milliseconds) / 1000;
  const float length = float(milliseconds) / 1000.0f;
  std::vector<int16_t> samples(count);
  // The fixed seed makes every call produce the same noise, so rebuilding a sound does not change
  // it.
  uint32_t noise = 0x1234567u;
  float low = 0, phase = 0;
  for (size_t i = 0; i < count; ++i) {
    const float t = float(i) / float(rate);
    const float attack = std::min(1.0f, t / 0.004f);
    const float release = std::min(1.0f, (length - t) / 0.01f);
    noise = noise * 1664525u + 1013904223u;
    // The upper 24 bits, shifted down by 2^23, give a value from -1 to just under 1.
    const float white = float(int32_t(noise >> 8) - (1 << 23)) / float(1 << 23);
    float value;
    if (kind == "thud") {
      low += (white - low) * 0.05f;
      value = (std::sin(2 * std::numbers::pi_v<float> * frequency * t) * 0.8f + low * 2.0f) *
              std::exp(-t * 9.0f / length);
    } else if (kind == "noise") {
      // A low-pass filter that opens with the frequency. At 22,050 Hz the factor reaches 1 at
      // 3,675 Hz, and from there on the noise passes unfiltered.
      low += (white - low) * std::min(1.0f, frequency / float(rate) * 6.0f);
      value = low * 2.5f * std::exp(-t * 3.0f / length);
    } else if (kind == "rise" || kind == "fall") {
      const float sweep = kind == "rise" ? 0.6f + 0.8f * t / length : 1.4f - 0.8f * t / length;
      // The phase is summed step by step because the pitch moves: a "rise" at 500 Hz goes from 300
      // to 700 Hz, and multiplying the current pitch by t would not follow that sweep.
      phase += 2 * std::numbers::pi_v<float> * frequency * sweep / float(rate);
      value = (std::sin(phase) + 0.2f * std::sin(3 * phase)) * 0.7f;
    } else if (kind == "chime") {
      value = (std::sin(2 * std::numbers::pi_v<float> * frequency * t) +
               0.5f * std::sin(2 * std::numbers::pi_v<float> * frequency * 2.76f * t)) *
              0.6f * std::exp(-t * 4.0f / length);
    } else {
      // Even 1 ms makes 22 samples, so the loop runs at least once and an unknown kind always ends
      // here.
      throw std::invalid_argument("world sound: unknown kind \"" + kind + "\"");
    }
    // The clamp is needed before the cast: a "thud" can add up to 2.8 before its envelope.
    samples[i] = int16_t(std::lround(std::clamp(value * attack * release, -1.0f, 1.0f) * 26000.0f));
  }
  return OrvaneTools::WavWriter::Build16(1, rate, samples);
}

std::vector<int16_t> SoundSynth::Melody(int rate, float beatsPerMinute,
                                        const std::vector<std::string>& notes) {
  const float beat = 60.0f / beatsPerMinute;
  const size_t beatSamples = size_t(float(rate) * beat);
  // The two extra beats let the last note ring for its full three. At 120 beats a minute and
  // 48,000 Hz a beat is 24,000 frames, so four notes take 144,000.
  const size_t total = beatSamples * (notes.size() + 2);
  std::vector<float> left(total, 0.0f), right(total, 0.0f);
  float drone = 0;
  for (const std::string& n : notes) {
    // Leading rests are skipped; if all notes are rests, drone stays 0 and its sine is silent.
    if ((drone = NoteFrequency(n)) > 0) break;
  }
  for (size_t i = 0; i < notes.size(); ++i) {
    float f = NoteFrequency(notes[i]);
    // A rest still takes its beat, since start comes from the index.
    if (f <= 0) continue;
    // Each note rings on into the next beats; alternate notes lean left and right.
    float pan = i % 2 ? 0.35f : 0.65f;
    size_t start = i * beatSamples;
    for (size_t k = 0; k < beatSamples * 3 && start + k < total; ++k) {
      float t = float(k) / float(rate);
      // The level falls by e^-1.6 a beat, to under 1% after three, so cutting the note there
      // leaves hardly a step.
      float env = std::min(1.0f, t / 0.02f) * std::exp(-t * 1.6f / beat);
      float v = (std::sin(2 * std::numbers::pi_v<float> * f * t) +
                 0.25f * std::sin(4 * std::numbers::pi_v<float> * f * t)) *
                env * 0.22f;
      left[start + k] += v * (1 - pan);
      right[start + k] += v * pan;
    }
  }
  // A quiet drone an octave below the first note, fading in and out so the loop point is soft.
  for (size_t k = 0; k < total; ++k) {
    float t = float(k) / float(rate);
    // Half a second each way; in a melody shorter than one second the two ramps meet below full
    // level.
    float fade = std::min({1.0f, t / 0.5f, float(total - k) / float(rate) / 0.5f});
    float v = std::sin(2 * std::numbers::pi_v<float> * drone * 0.5f * t) * 0.08f * fade;
    left[k] += v;
    right[k] += v;
  }
  std::vector<int16_t> samples(total * 2);
  for (size_t k = 0; k < total; ++k) {
    samples[2 * k] = int16_t(std::lround(std::clamp(left[k], -1.0f, 1.0f) * 32000.0f));
    samples[2 * k + 1] = int16_t(std::lround(std::clamp(right[k], -1.0f, 1.0f) * 32000.0f));
  }
  return samples;
}

std::vector<uint8_t> SoundSynth::MusicStream(const std::vector<std::string>& row) {
  if (row.size() < 3) throw std::invalid_argument("music.txt: expected ID TEMPO NOTES...");
  float tempo = std::stof(row[1]);
  // Melody divides by the tempo, so this range also keeps zero away from it.
  if (tempo < 20 || tempo > 400) throw std::invalid_argument("music.txt: tempo out of range");
  std::vector<std::string> notes(row.begin() + 2, row.end());
  // The 2 is the channel count and must match the left-right interleaving of Melody.
  return OrvaneTools::OggOpusEncoder::Encode(Melody(48000, tempo, notes), 2);
}

}  // namespace OrvaneData
