// Sounds as resources: the factories of ".wav" and ".ogg" and their entry failures.
#include <gtest/gtest.h>

#include <filesystem>

#include "Daxo/ResourceSystem/Opus.h"
#include "Daxo/ResourceSystem/ResourceEntry.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Daxo/Sound/Sound.h"
#include "common/OggOpusEncoder.h"
#include "common/WavWriter.h"
#include "support/FatalHook.h"
#include "support/TempDir.h"

namespace {

// The iterator pair copies bytes as they are, zeros included, where a C-string conversion would
// stop at the first zero.
std::string Text(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

TEST(SoundResources, LoadByIdThroughTheirFactories) {
  OrvaneTest::TempDir dir;
  std::filesystem::create_directories(dir / "music");
  std::filesystem::create_directories(dir / "sounds");
  std::vector<uint8_t> pcm = {1, 2, 3, 4};
  // One channel at 16 bits makes the four bytes of pcm two whole samples.
  dir.WriteFile("sounds/click.wav",
                Text(OrvaneTools::WavWriter::Build(1, 22050, 16, pcm.data(), pcm.size())));
  dir.WriteFile("music/title.ogg",
                Text(OrvaneTools::OggOpusEncoder::Encode(std::vector<int16_t>(960, 0), 1)));

  Daxo::ResourceSystem system;
  system.RegisterFactory(".wav", &Daxo::Sound::Create);
  system.RegisterFactory(".ogg", &Daxo::Opus::Create);
  system.AddPath(dir.path());

  // Ids leave the extension out; the system finds the file and picks the factory by its extension.
  Daxo::Sound* click = system.GetOrFail<Daxo::Sound>("sounds/click");
  EXPECT_EQ(click->samples, pcm);
  EXPECT_EQ(click->rate, 22050u);
  // The loaded sound must point at the very entry the system hands out for that id, not at an
  // equal one.
  EXPECT_EQ(click->entry, system.GetEntry("sounds/click"));
  Daxo::Opus* title = system.GetOrFail<Daxo::Opus>("music/title");
  // The decoder's total counts the pre-skip too, so only the difference equals the 960 samples
  // encoded.
  EXPECT_EQ(title->totalSamples - title->preSkip, 960u);
  EXPECT_EQ(system.GetExtension("music/title"), ".ogg");
  // The id exists but loads as an Opus, so asking for it as a Sound must end in the type report
  // and not in a null pointer.
  EXPECT_FATAL_DETAIL(system.GetOrFail<Daxo::Sound>("music/title"),
                      OrvaneTest::FatalHead("Daxo/ResourceSystem/ResourceSystem.h", 81),
                      "Resource \"music/title\" is not a WAV sound");
}

// A damaged music or sound file ends the game with a report naming the file and what is wrong with it.
TEST(SoundResources, ADamagedFileIsReportedNamingItAndWhy) {
  OrvaneTest::TempDir dir;
  std::filesystem::create_directories(dir / "music");
  std::filesystem::create_directories(dir / "sounds");
  std::vector<uint8_t> music = OrvaneTools::OggOpusEncoder::Encode(std::vector<int16_t>(960, 0), 1);
  // An Ogg page starts with the letters OggS, so changing the first byte is enough to lose the
  // page at offset 0.
  music[0] = 'X';
  dir.WriteFile("music/title.ogg", Text(music));
  std::vector<uint8_t> pcm = {1, 2, 3, 4};
  std::vector<uint8_t> click = OrvaneTools::WavWriter::Build(1, 22050, 16, pcm.data(), pcm.size());
  // The header still promises 4 bytes of samples, while only 3 are left in the file.
  click.resize(click.size() - 1);
  dir.WriteFile("sounds/click.wav", Text(click));

  Daxo::ResourceSystem system;
  system.RegisterFactory(".wav", &Daxo::Sound::Create);
  system.RegisterFactory(".ogg", &Daxo::Opus::Create);
  system.AddPath(dir.path());
  // The slash binds tighter than the plus, so the full path is built first and then joined into
  // the message.
  EXPECT_FATAL_DETAIL(
      system.GetOrFail<Daxo::Opus>("music/title"), OrvaneTest::FatalHead("Daxo/ResourceSystem/Opus", 118),
      "Damaged Ogg Opus file \"" + dir / "music/title.ogg" + "\": no Ogg page begins at offset 0");
  EXPECT_FATAL_DETAIL(system.GetOrFail<Daxo::Sound>("sounds/click"),
                      OrvaneTest::FatalHead("Daxo/Sound/Wav", 73),
                      "Damaged WAV file \"" + dir / "sounds/click.wav" +
                          "\": it is cut short: its header promises 4 bytes of samples, the file holds 3");
}

// An entry that cannot be sized or read.
class BrokenEntry : public Daxo::ResourceEntry {
 public:
  // The flag picks the failing step: false fails at GetSize, true passes it and fails at the read
  // that follows.
  BrokenEntry(bool sized, std::string extension) : sized_(sized), extension_(std::move(extension)) {}
  const std::string& GetId() const override { return id_; }
  std::string GetExtension() const override { return extension_; }
  // A size is filled in even when the result is false, so a caller has to go by the return value
  // and not by the number.
  bool GetSize(uint64_t& size) override {
    size = 100;
    return sized_;
  }
  bool Read(void*, uint64_t) override { return false; }
  bool ReadAll(std::vector<uint8_t>&, uint64_t) override { return false; }
  Daxo::ResourceSystem* GetSystem() const override { return nullptr; }

 private:
  bool sized_;
  std::string extension_;
  std::string id_ = "broken";
};

TEST(SoundResources, EntriesThatCannotBeReadAreFatal) {
  BrokenEntry unsized(false, ".ogg");
  EXPECT_FATAL_AT(Daxo::Opus::Create(unsized), "Daxo/ResourceSystem/Opus", 17);
  BrokenEntry unreadable(true, ".ogg");
  EXPECT_FATAL_AT(Daxo::Opus::Create(unreadable), "Daxo/ResourceSystem/Opus", 20);
  BrokenEntry wave(true, ".wav");
  EXPECT_FATAL_AT(Daxo::Sound::Create(wave), "Daxo/Sound/Sound", 38);
  // A sound made without an entry has nothing to load from, so Load without arguments must be
  // fatal too.
  Daxo::Sound unbound;
  EXPECT_FATAL_AT(unbound.Load(), "Daxo/Sound/Sound", 33);
}

}  // namespace
