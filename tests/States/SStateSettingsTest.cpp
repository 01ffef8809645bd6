/*
 * Drives the options screen through its command ids, key events and one pointer press, then checks
 * what comes out: preferences, config.ini, window re-creations, started sounds and control
 * positions. A test usually sets preferences, display modes or the layout code first, since Enter,
 * Relayout and the tab commands build the controls from them. It then sends commands and reads the
 * screen's members directly. Some settings reach config.ini at once and others on closing, so the
 * tests look at the file between steps. Sounds and saved files are left over from one step to the
 * next, so tests clear them before a step whose effect they measure.
 */
#include "States/SStateSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Controls/GameKey.h"
#include "Core/KeyBindings.h"
#include "Core/SFont.h"
#include "Daxo/Graphics/Image.h"
#include "Game/GameFixture.h"
#include "Game/SSoundManager.h"
#include "Game/SWindowHost.h"
#include "Objects/SSound.h"
#include "Platform/Audio/ManualAudioDevice.h"
#include "hss/hssChannel.h"
#include "hss/hssDevice.h"
#include "hss/hssSpeaker.h"
#include "support/FatalHook.h"
#include "support/FontResources.h"
#include "support/TestControlPictures.h"
#include "support/TestSounds.h"

namespace OrvaneTest {
namespace {

namespace fs = std::filesystem;
using S = SStateSettings;
using Strings = std::vector<std::string>;

// The main window as the screen sees it: each re-creation noted as "mode WxH@R".
struct FakeWindowHost : SWindowHost {
  void RecreateWindow(int32_t mode, Platform::WindowMode& desired) override {
    // The host could adjust desired through the reference but leaves it alone, so the recorded
    // text is exactly what the screen asked for, such as "2 1280x720@60".
    calls.push_back(std::to_string(mode) + " " + std::to_string(desired.width) + "x" +
                    std::to_string(desired.height) + "@" + std::to_string(desired.refreshRate));
  }
  // Both shell calls report failure and do nothing, so a test run opens no outside program.
  bool ShellOpen(const std::string&) const override { return false; }
  bool ShellExplore(const std::string&) const override { return false; }
  Strings calls;
};

// The options screen on the recording display with the game's font, small pictures under the ids it
// loads, a fixed list of display modes, the fake window and a manual sound output.
class SettingsTest : public GameFixture {
 protected:
  void SetUp() override {
    // The base goes first, because the steps below use game and driver, which this class inherits.
    GameFixture::SetUp();
    // One background per shape suffix, giving names such as controls/inventory/background16x9.
    for (const char* shape : {"16x9", "16x10", "3x4", "4x3", "9x16", "10x16", "I9x16", "I16x9"})
      fonts.AddPictures({"controls/inventory/background" + std::string(shape)});
    fonts.AddPictures({"controls/general/stonebutton", "controls/general/stonebuttonp",
                       "controls/inventory/moreup", "controls/inventory/moreupp",
                       "controls/inventory/moredown", "controls/inventory/moredownp", "controls/inventory/ok",
                       "controls/inventory/okp"});
    fonts.Mount();
    game->font = std::make_unique<SFont>();
    game->font->Init(game.get());
    pictures.Install(*game);
    game->stoneBorder = pictures.border;
    game->windowHost = &window;
    // Rows 2 and 3 share 1920x1080 and differ in refresh rate alone, so finding the right row has
    // to compare the rate as well. Tests refer to these modes by row number, so a new entry
    // belongs at the end.
    driver->displayModes = {{800, 600, 60}, {1280, 720, 60}, {1920, 1080, 60}, {1920, 1080, 144}};

    // Set before the sound manager is created and opened, so that it gets the manual device and no
    // real output.
    hssDevice::SetFactory(&Platform::ManualAudioDevice::Create);
    game->soundManager = std::make_unique<SSoundManager>(game.get());
    game->soundManager->Open(true, 10, 10, &game->musicChannels);
    game->clickSound = WaveEntry(1000, 480000);
    game->resultClickSound = WaveEntry(2000, 240000);
    // The length of each sound on a channel tells them apart.
    clickEnd = EndOf(game->clickSound.get());
    closeEnd = EndOf(game->resultClickSound.get());

    // Nothing here advances the clock. Tests of the 200 ms throttle assign later times themselves.
    game->gameTime = 5000;
    state.Attach(game.get());
  }

  // Takes things down in dependency order: the screen while the game's parts still exist, then the
  // sound manager, then the device factory it was opened with, and the base last.
  void TearDown() override {
    owned.reset();
    game->soundManager.reset();
    hssDevice::SetFactory(nullptr);
    game->font.reset();
    GameFixture::TearDown();
  }

  // Plays one sound by itself and reads the end value of the channel it landed on. The result is 0
  // when no channel became active. Effects are stopped afterwards, so that the next measurement or
  // the test does not find this sound still playing.
  uint64_t EndOf(SSound* sound) {
    game->soundManager->PlaySound(sound, 8, false, false);
    uint64_t end = 0;
    for (int i = 0; i < 16; ++i) {
      hssChannel* channel = game->soundManager->GetSpeaker()->GetChannel(i);
      if (channel->IsActive()) end = channel->end;
    }
    game->soundManager->StopSoundEffects();
    return end;
  }

  // The sounds started since the last call, "click" or "close", and stops them.
  Strings Sounds() {
    // The list is in channel order, not in order of starting. An active channel whose end differs
    // from clickEnd counts as "close", so a third kind of sound would be reported under that name
    // too. Calling this and ignoring the result drops the sounds of the preparation steps.
    Strings sounds;
    for (int i = 0; i < 16; ++i) {
      hssChannel* channel = game->soundManager->GetSpeaker()->GetChannel(i);
      if (channel->IsActive()) sounds.push_back(channel->end == clickEnd ? "click" : "close");
    }
    game->soundManager->StopSoundEffects();
    return sounds;
  }

  std::string ConfigPath() const { return temp / "Orvane/config.ini"; }
  // A value as config.ini holds it; "" when the file or key is missing.
  std::string Ini(const std::string& key) const {
    // The key must stand at the start of the line and be followed directly by "=", so a longer key
    // with the same beginning does not match. For "keyHit=160" the result is "160". The first
    // matching line wins, and a key with an empty value looks the same as a missing one.
    std::istringstream in(ReadWholeFile(ConfigPath()));
    std::string line;
    while (std::getline(in, line))
      if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return "";
  }
  // Removes config.ini, so that a test sees whether the next step writes it.
  void ForgetConfig() { fs::remove(ConfigPath()); }
  bool ConfigWritten() const { return fs::exists(ConfigPath()); }

  Strings KeyLabels() const {
    Strings labels;
    for (const SLabelCtrl& label : state.bindingValues) labels.push_back(label.text);
    return labels;
  }
  // The controls are members of the screen and outlive their tab, so the visible flag alone proves
  // nothing. A control counts as shown when it is also among the current children.
  bool Shown(const SCtrl& control) const {
    for (const SCtrl* child : state.children)
      if (child == &control) return control.IsVisible();
    return false;
  }
  // Expected positions are computed from the font's own metrics, so the layout tests hold for
  // whatever size the test font has.
  int32_t Th() const { return game->font->GetTextHeight(); }
  int32_t Lh() const { return game->font->GetLineHeight(); }
  int32_t Tw(const char* text) const { return game->font->GetTextWidth(text); }

  FontResources fonts;
  TestControlPictures pictures;
  FakeWindowHost window;
  uint64_t clickEnd = 0;
  uint64_t closeEnd = 0;
  // Held by pointer so that TearDown can destroy the screen before the game's parts, which a plain
  // member would outlive.
  std::unique_ptr<S> owned = std::make_unique<S>();
  // Refers to the object in owned, so it must be declared after it and must not be used once
  // TearDown has reset owned.
  S& state = *owned;
};

// ---- Key bindings

TEST_F(SettingsTest, TheBindingTableKeepsItsThreeOrders) {
  std::vector<Preferences::KeyBinding Preferences::*> seen;
  const std::string ini = game->preferences.ToIniText();
  size_t previous = 0;
  for (int32_t i = 0; i < KeyBindings::kCount; ++i) {
    // Each lookup takes a position in one order and must return the entry carrying that same
    // position, so the index fields and the three orders cannot drift apart.
    EXPECT_EQ(KeyBindings::OnScreen(i).screenIndex, i);
    EXPECT_EQ(KeyBindings::InRecord(i).recordIndex, i);
    EXPECT_EQ(KeyBindings::InIni(i).iniIndex, i);
    // config.ini writes the bindings in its own order.
    const size_t at = ini.find(std::string(KeyBindings::InIni(i).configKey) + "=");
    // Stops the test here, because npos + 1 wraps round to 0 and the order check below would mean
    // nothing.
    ASSERT_NE(at, std::string::npos) << i;
    // previous holds an offset plus one, so 0 means no binding yet and a first key at offset 0
    // still passes, as 1 > 0.
    EXPECT_GT(at + 1, previous) << i;
    previous = at + 1;
    // The record order is the order of the members.
    if (i > 0) {
      const Preferences& p = game->preferences;
      // Member pointers cannot be ordered with <, so the addresses of the two fields within one
      // object are compared instead.
      EXPECT_LT(&(p.*KeyBindings::InRecord(i - 1).binding), &(p.*KeyBindings::InRecord(i).binding)) << i;
    }
  }
  // Position 9 holds different bindings in the two orders, so mixing up the lookups shows here.
  EXPECT_STREQ(KeyBindings::OnScreen(9).configKey, "keyDrink");
  EXPECT_STREQ(KeyBindings::InIni(9).configKey, "keyInventory");
}

// Each case starts from the default keys: forward 87, back 83, hit 160, which are rows 0, 1 and 7
// on screen. In the swap case row 0 is given 83, so forward becomes 83 and back receives the old
// 87, leaving no key bound twice. The refused keys end the capture and leave all three values as
// they were.
TEST_F(SettingsTest, ACapturedKeyIsTakenSwappedOrRefusedAndAlwaysSaved) {
  const struct {
    const char* what;
    int32_t row;
    int32_t key;
    int32_t forward, back, hit;  // the keys afterwards
  } cases[] = {
      {"the same key", 0, 87, 87, 83, 160}, {"another binding's key swaps", 0, 83, 83, 87, 160},
      {"a free key", 7, 75, 87, 83, 75},    {"Esc", 7, 27, 87, 83, 160},
      {"Enter", 7, 13, 87, 83, 160},        {"an arrow", 0, 38, 87, 83, 160},
      {"Alt", 7, 18, 87, 83, 160},          {"Backspace", 1, 8, 87, 83, 160},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    game->preferences.ResetKeys();
    state.Enter(0, 0, 0, 0);
    state.OnCommand(S::kCommandTabControls);
    // File and sounds are cleared after the tab switch, so what is checked below comes from the
    // label click and the key press alone.
    ForgetConfig();
    Sounds();
    EXPECT_EQ(state.OnCommand(S::kCommandFirstBinding + c.row), 0);
    EXPECT_EQ(state.captureIndex, c.row);
    EXPECT_EQ(state.bindingValues[size_t(c.row)].text, S::kPressAKey);
    EXPECT_EQ(state.bindingValues[size_t(c.row)].topColour, 0xffffffffu);
    EXPECT_EQ(state.OnRawKeyDown(c.key), 0);
    EXPECT_EQ(state.captureIndex, -1);
    EXPECT_EQ(game->preferences.keyForward.current, c.forward);
    EXPECT_EQ(game->preferences.keyBack.current, c.back);
    EXPECT_EQ(game->preferences.keyHit.current, c.hit);
    // This holds for refused and unchanged keys too: the file removed above is back although no
    // binding changed.
    EXPECT_TRUE(ConfigWritten());
    EXPECT_EQ(Ini("keyForward"), std::to_string(c.forward));
    EXPECT_EQ(Ini("keyHit"), std::to_string(c.hit));
    EXPECT_EQ(state.bindingValues[size_t(c.row)].topColour, 0xffc8c8c8u);
    EXPECT_EQ(Sounds(), (Strings{"click", "click"}));  // the label's and the key's
    EXPECT_EQ(state.currentTab, S::kTabControls) << "the screen stays";
  }
}

TEST_F(SettingsTest, TheCaptureMovesWithASecondClickAndOutlivesATabSwitch) {
  state.Enter(0, 0, 0, 0);
  state.OnCommand(S::kCommandTabControls);
  // The default names, kept to compare with after the tab has been rebuilt.
  const Strings names = KeyLabels();
  EXPECT_EQ(names[0], "W");
  EXPECT_EQ(names[7], "Left Shift");
  EXPECT_EQ(names[9], "V");  // drink a potion comes after cast a spell on screen
  EXPECT_EQ(names[19], "Z");

  state.OnCommand(S::kCommandFirstBinding + 0);
  // The second click moves the capture to row 3 without restoring the text of row 0, so two labels
  // show the prompt while one binding waits.
  state.OnCommand(S::kCommandFirstBinding + 3);
  EXPECT_EQ(state.captureIndex, 3);
  EXPECT_EQ(state.bindingValues[0].text, S::kPressAKey) << "until the capture ends";
  EXPECT_EQ(state.bindingValues[3].text, S::kPressAKey);

  // Another tab and back: the names show again, and the capture still waits.
  state.OnCommand(S::kCommandTabAudio);
  state.OnCommand(S::kCommandTabControls);
  EXPECT_EQ(KeyLabels(), names);
  EXPECT_EQ(state.captureIndex, 3);

  // Enter and Esc reach no control while a key is awaited; the capture ends on any tab.
  state.OnCommand(S::kCommandTabOptions);
  // A result of 0 means that the screen stays. The same cancel key gives kStateBack at the end of
  // this test, so it is the waiting capture that holds it back here.
  EXPECT_EQ(state.OnKeyDown(kKeyUse), 0);
  EXPECT_EQ(state.OnKeyDown(kKeyCancel), 0);
  // The key goes to row 3, the binding remembered in captureIndex, although the Options tab is
  // showing. The labels are checked after going back to the Controls tab.
  state.OnRawKeyDown(75);
  EXPECT_EQ(game->preferences.keyRight.current, 75);
  EXPECT_EQ(state.captureIndex, -1);
  state.OnCommand(S::kCommandTabControls);
  EXPECT_EQ(state.bindingValues[3].text, "K");
  EXPECT_EQ(state.bindingValues[0].text, "W");
  // With no capture the cancel key is the close button's.
  EXPECT_EQ(state.OnKeyDown(kKeyCancel), SGame::kStateBack);
}

TEST_F(SettingsTest, AKeyCodeWithoutANameShowsTheFallback) {
  game->preferences.keyMap.current = 255;  // only a hand-made record holds one
  state.Enter(0, 0, 0, 0);
  state.OnCommand(S::kCommandTabControls);
  // Row 14 on screen belongs to keyMap.
  EXPECT_EQ(state.bindingValues[14].text, S::kUnknownKey);
}

TEST_F(SettingsTest, DefaultRestoresTheKeysAndNothingElse) {
  Preferences& p = game->preferences;
  state.Enter(0, 0, 0, 0);
  state.OnCommand(S::kCommandTabControls);
  // Two keys, a volume and a toggle are changed directly in the preferences. After the command the
  // keys must be back at 87 and 90, while the other two keep the values given here.
  p.keyForward.current = 75;
  p.keyDropItem.current = 87;
  p.soundVolume = 2;
  p.autosaveIsEnabled = false;
  ForgetConfig();
  state.OnCommand(S::kCommandDefaultKeys);
  EXPECT_EQ(p.keyForward.current, 87);
  EXPECT_EQ(p.keyDropItem.current, 90);
  EXPECT_EQ(p.soundVolume, 2);
  EXPECT_FALSE(p.autosaveIsEnabled);
  EXPECT_EQ(Ini("keyForward"), "87");
  EXPECT_EQ(KeyLabels()[19], "Z");
}

// ---- Audio

TEST_F(SettingsTest, VolumeSamplesAreThrottledAndFollowTheClickRules) {
  Preferences& p = game->preferences;
  state.Enter(0, 0, 0, 0);
  state.OnCommand(S::kCommandTabAudio);
  // Drops what the tab switch started, so that the first list below holds nothing but the volume
  // sample.
  Sounds();
  p.clickSoundIsEnabled = false;

  // Effects: a sample at most every 200 ms, heard even with click sounds off.
  game->gameTime = 5200;
  state.OnCommand(S::kCommandEffectsFirst + 3);
  EXPECT_EQ(Sounds(), Strings{"click"});
  EXPECT_EQ(p.soundVolume, 3);
  // 5399 is 199 ms after the sample at 5200, so the step is silent, yet the volume still changes
  // to 0. 5400 is exactly 200 ms after it and sounds again, so the limit is inclusive and a
  // throttled step does not restart the clock.
  game->gameTime = 5399;
  state.OnCommand(S::kCommandEffectsZero);
  EXPECT_EQ(Sounds(), Strings{});
  EXPECT_EQ(p.soundVolume, 0);
  EXPECT_EQ(state.effectsVolumeBoxes[0].colour, S::kBoxLit) << "box 0 is always lit";
  EXPECT_EQ(state.effectsVolumeBoxes[1].colour, S::kBoxDark);
  game->gameTime = 5400;
  state.OnCommand(S::kCommandEffectsFirst + 10);
  EXPECT_EQ(Sounds(), Strings{"click"});
  EXPECT_EQ(state.effectsVolumeBoxes[10].colour, S::kBoxLit);

  // Music: the sample only with click sounds on, on the same 200 ms clock.
  game->gameTime = 5700;
  // 300 ms after the last sample the clock would allow one, so the silence comes from click sounds
  // being off.
  state.OnCommand(S::kCommandMusicFirst + 5);
  EXPECT_EQ(Sounds(), Strings{});
  EXPECT_EQ(p.musicVolume, 5);
  EXPECT_EQ(p.soundVolume, 10) << "the effects level comes back";
  // The expected levels go through the same MixerVolume function, so this checks which level
  // reaches which channel group, not the scale itself.
  EXPECT_EQ(game->soundManager->GetSpeaker()->effectsVolume, SSoundManager::MixerVolume(10));
  EXPECT_EQ(game->soundManager->GetSpeaker()->musicVolume, SSoundManager::MixerVolume(5));
  p.clickSoundIsEnabled = true;
  // The last sound heard was at 5400, 400 ms ago. The silence therefore comes from the step at
  // 5700, which restarted the clock although it was muted. 6000 is 300 ms after that step, so the
  // next one is heard.
  game->gameTime = 5800;
  state.OnCommand(S::kCommandMusicZero);
  EXPECT_EQ(Sounds(), Strings{}) << "within 200 ms of the last sample";
  game->gameTime = 6000;
  state.OnCommand(S::kCommandMusicFirst + 2);
  EXPECT_EQ(Sounds(), Strings{"click"});
  // Level 2 lights the row as far as box 2, and box 3 is the first dark one.
  EXPECT_EQ(state.musicVolumeBoxes[2].colour, S::kBoxLit);
  EXPECT_EQ(state.musicVolumeBoxes[3].colour, S::kBoxDark);

  // The volumes reach config.ini only when the screen closes.
  EXPECT_EQ(Ini("soundVolume"), "");
  EXPECT_EQ(state.OnCommand(S::kCommandClose), SGame::kStateBack);
  EXPECT_EQ(Sounds(), Strings{"close"});
  // The last level set in each row is saved: effects 10 from the step at 5400, and music 2 from
  // the step at 6000.
  EXPECT_EQ(Ini("soundVolume"), "10");
  EXPECT_EQ(Ini("musicVolume"), "2");
}

TEST_F(SettingsTest, TheClickSoundBoxIsSavedAtOnceAndHeardOnlyWhenTurnedOn) {
  state.Enter(0, 0, 0, 0);
  state.OnCommand(S::kCommandTabAudio);
  Sounds();
  EXPECT_EQ(state.clickSoundBox.checked, 1);
  // The new value decides whether the click is heard, so the box must be flipped before the sound
  // is tried: silent when turning off, heard when turning on.
  state.OnCommand(S::kCommandClickSound);
  EXPECT_EQ(Sounds(), Strings{});
  EXPECT_EQ(Ini("clickSoundIsEnabled"), "false");
  state.OnCommand(S::kCommandClickSound);
  EXPECT_EQ(Sounds(), Strings{"click"});
  EXPECT_EQ(Ini("clickSoundIsEnabled"), "true");
}

// ---- Video

TEST_F(SettingsTest, TheWindowIsRecreatedOnlyWhenSomethingDiffers) {
  Preferences& p = game->preferences;
  // Each case stores a mode, enters, sends its commands and closes. The choices stay pending until
  // the close, which compares them with what was entered, so a change that is undone in between
  // gives no call. The leading digit of a call is the mode: 0 windowed, 1 borderless, 2 full
  // screen.
  const struct {
    const char* what;
    int32_t videoMode;
    std::vector<int32_t> commands;  // -1 - row: that row selected, then the list's command
    Strings calls;
  } cases[] = {
      {"nothing chosen", 1, {}, {}},
      {"vertical sync toggled twice", 1, {S::kCommandVsync, S::kCommandVsync}, {}},
      {"vertical sync toggled once", 0, {S::kCommandVsync}, {"0 1920x1080@60"}},
      {"a resolution chosen, then back to windowed", 0, {S::kCommandFullScreen, -2, S::kCommandWindowed}, {}},
      {"full screen without a row asks for the entered size", 1, {S::kCommandFullScreen}, {"2 1920x1080@60"}},
      {"another resolution", 2, {-2}, {"2 1280x720@60"}},
      {"the same resolution again", 2, {-2, -3}, {}},
      {"borderless", 0, {S::kCommandBorderless}, {"1 1920x1080@60"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Closing can store new values, so the whole set is written again before each case.
    p.videoMode = c.videoMode;
    p.vsyncIsEnabled = true;
    p.fullscreenWidth = 1920;
    p.fullscreenHeight = 1080;
    p.fullscreenRefreshRate = 60;
    window.calls.clear();
    state.Enter(0, 0, 0, 0);
    ASSERT_EQ(state.currentTab, S::kTabVideo);
    for (int32_t command : c.commands) {
      if (command < 0) {
        // -2 gives row 1, 1280x720@60, and -3 gives row 2, 1920x1080@60, which is the mode the
        // case entered with. Setting the selection is not enough; the list's command makes the
        // screen take the row over.
        state.modeList.SetSelection(-1 - command);
        command = S::kCommandModeList;
      }
      state.OnCommand(command);
    }
    EXPECT_EQ(state.OnCommand(S::kCommandClose), SGame::kStateBack);
    EXPECT_EQ(window.calls, c.calls);
  }
  EXPECT_TRUE(p.vsyncIsEnabled);
}

TEST_F(SettingsTest, TheModeListShowsThePendingResolution) {
  Preferences& p = game->preferences;
  p.videoMode = 2;
  p.fullscreenWidth = 1920;
  p.fullscreenHeight = 1080;
  p.fullscreenRefreshRate = 144;
  state.Enter(0, 0, 0, 0);
  ASSERT_TRUE(Shown(state.modeList));
  ASSERT_EQ(state.modeList.rows.size(), 4u);
  EXPECT_EQ(state.modeList.rows[1].text, "1280x720  (60Hz)");
  // The stored 144 Hz picks row 3. Matching by size alone would have stopped at row 2.
  EXPECT_EQ(state.modeList.selection, 3);
  EXPECT_TRUE(state.fullscreenChoice.state & SCtrl::kHighlighted);
  EXPECT_FALSE(state.windowedChoice.state & SCtrl::kHighlighted);

  // A row picked, then the tab rebuilt: the row of what closing would apply stays selected.
  state.modeList.SetSelection(0);
  state.OnCommand(S::kCommandModeList);
  state.OnCommand(S::kCommandTabOptions);
  state.OnCommand(S::kCommandTabVideo);
  // Row 0 is selected although the preferences held 1920x1080 on entry, so the rebuilt list
  // follows the pending mode.
  EXPECT_EQ(state.modeList.selection, 0);
  state.OnCommand(S::kCommandWindowed);
  EXPECT_FALSE(Shown(state.modeList));
  EXPECT_FALSE(Shown(state.pageDownButton));

  // An entered size that the display does not list: no row, and the pending size stays.
  p.fullscreenWidth = 1366;
  p.fullscreenHeight = 768;
  state.Enter(0, 0, 0, 0);
  EXPECT_EQ(state.modeList.selection, -1);
  EXPECT_FALSE(state.modeList.HasValidSelection());
  // With selection -1 there is no row to read, so the command must leave the pending mode alone.
  state.OnCommand(S::kCommandModeList);
  EXPECT_EQ(state.pendingFullscreenMode.width, 1366u);

  // An empty list keeps the pending mode.
  driver->displayModes.clear();
  state.Enter(0, 0, 0, 0);
  EXPECT_TRUE(state.modeList.rows.empty());
  state.OnCommand(S::kCommandModeList);
  EXPECT_EQ(state.pendingFullscreenMode.height, 768u);
}

TEST_F(SettingsTest, TheModeListPagesWithItsButtons) {
  driver->displayModes.clear();
  // Fifteen widths from 640 to 640 + 64 * 14 = 1536. With 11 rows visible, 4 remain, so a single
  // page down reaches the end and the down button gives way to the up button.
  for (uint32_t i = 0; i < 15; ++i) driver->displayModes.push_back({640 + 64 * i, 480, 60});
  game->preferences.videoMode = 2;
  state.Enter(0, 0, 0, 0);
  EXPECT_EQ(state.modeList.visibleRows, 11);
  EXPECT_FALSE(Shown(state.pageUpButton));
  EXPECT_TRUE(Shown(state.pageDownButton));
  state.OnCommand(S::kCommandModesDown);
  EXPECT_TRUE(Shown(state.pageUpButton));
  EXPECT_FALSE(Shown(state.pageDownButton));
  state.OnCommand(S::kCommandModesUp);
  EXPECT_FALSE(Shown(state.pageUpButton));
}

TEST_F(SettingsTest, TheFrameLimitIsSavedAtOnce) {
  state.Enter(0, 0, 0, 0);
  // The box starts clear, so one command must turn the limit on. The file is read without closing
  // the screen.
  EXPECT_EQ(state.fpsLimitBox.checked, 0);
  state.OnCommand(S::kCommandFpsLimit);
  EXPECT_TRUE(game->preferences.fpsLimitIsEnabled);
  EXPECT_EQ(Ini("fpsLimitIsEnabled"), "true");
}

// ---- Options

TEST_F(SettingsTest, EveryToggleIsFlippedAndSavedAtOnce) {
  Preferences& p = game->preferences;
  // The command ids are written as plain numbers and paired with both the config key and the
  // field, so a box wired to the wrong setting fails in its own case.
  const struct {
    int32_t command;
    const char* key;
    bool Preferences::*field;
  } toggles[] = {
      {858, "touchActionIsEnabled", &Preferences::touchActionIsEnabled},
      {859, "showStatusIcons", &Preferences::showStatusIcons},
      {860, "autosaveIsEnabled", &Preferences::autosaveIsEnabled},
      {861, "buySellConfirmationIsEnabled", &Preferences::buySellConfirmationIsEnabled},
      {862, "extendedUseKeyAttackMode", &Preferences::extendedUseKeyAttackMode},
      {863, "fastMovementIsEnabled", &Preferences::fastMovementIsEnabled},
      {864, "fastMonsterAttackAnimIsEnabled", &Preferences::fastMonsterAttackAnimIsEnabled},
      {865, "inputQueuingIsEnabled", &Preferences::inputQueuingIsEnabled},
      {866, "fastMonsterMovementIsEnabled", &Preferences::fastMonsterMovementIsEnabled},
      {877, "showTooltips", &Preferences::showTooltips},
      {886, "pauseOnFocusLoss", &Preferences::pauseOnFocusLoss},
      {916, "canSelectNPCFaces", &Preferences::canSelectNPCFaces},
      {933, "saveOverwriteConfirmationIsEnabled", &Preferences::saveOverwriteConfirmationIsEnabled},
  };
  state.Enter(0, 0, 0, 0);
  state.OnCommand(S::kCommandTabOptions);
  for (const auto& t : toggles) {
    SCOPED_TRACE(t.key);
    // The old value is read first and the result compared with its opposite, so the test does not
    // depend on the defaults.
    const bool before = p.*t.field;
    state.OnCommand(t.command);
    EXPECT_NE(p.*t.field, before);
    EXPECT_EQ(Ini(t.key), before ? "false" : "true");
  }
  // Ticked from the preferences when the tab is built.
  state.OnCommand(S::kCommandTabOptions);
  EXPECT_EQ(state.autosaveBox.checked, p.autosaveIsEnabled ? 1 : 0);

  // The other shapes have the screen-controls box: 1 when ticked, 0 when not.
  game->screenLayoutCode = 22;
  // Relayout rebuilds the tab that is open, here Options, for the new shape without a fresh Enter.
  state.Relayout();
  EXPECT_EQ(state.controlsPositionBox.checked, 0);
  state.OnCommand(S::kCommandControlsPosition);
  // Unlike the toggles above, this setting is saved as a number, not as true or false.
  EXPECT_EQ(Ini("controlsPosition"), "1");
  state.OnCommand(S::kCommandControlsPosition);
  EXPECT_EQ(Ini("controlsPosition"), "0");
  game->screenLayoutCode = 30;
  state.Relayout();
  state.OnCommand(915);
  EXPECT_EQ(Ini("compassIsEnabled"), "false");
}

TEST_F(SettingsTest, TheTabletBoxFiresOnPressAndThreeBoxesExplainThemselves) {
  state.Enter(0, 0, 0, 0);
  state.OnCommand(S::kCommandTabOptions);
  const SCheckBoxCtrl& tablet = state.touchActionBox;
  // The press alone flips it, with touch actions off.
  ASSERT_FALSE(game->preferences.touchActionIsEnabled);
  // The point is just inside the box's top left corner. No release is sent, so a box that waited
  // for one would stay unchanged.
  state.OnPointerDown(tablet.x + 2, tablet.y + 2);
  EXPECT_TRUE(game->preferences.touchActionIsEnabled);
  EXPECT_EQ(Ini("touchActionIsEnabled"), "true");
  EXPECT_EQ(
      tablet.tooltipText,
      "When set controls activate when clicked/touched. Otherwise they activate when the mouse button is "
      "clicked, then released.");
  // The text is compared whole. Neighbouring literals join without a gap, so the space at the end
  // of each piece is part of the expected text.
  EXPECT_EQ(state.inputQueuingBox.tooltipText,
            "When set the game remembers (queues) movement and attack orders for a while, and executes them "
            "on the next player turn.");
  EXPECT_EQ(state.canSelectNPCFacesBox.tooltipText,
            "When set all character faces from the game are selectable as portrait for your character.");
  EXPECT_EQ(state.showStatusIconsBox.tooltipText, "");
}

// ---- Visits

TEST_F(SettingsTest, TheTabUsedLastIsShownOnTheNextVisit) {
  state.Enter(0, 0, 0, 0);
  EXPECT_TRUE(Shown(state.windowedChoice));
  EXPECT_TRUE(state.videoTab.state & SCtrl::kHighlighted);
  state.OnCommand(S::kCommandTabControls);
  EXPECT_EQ(state.OnCommand(S::kCommandClose), SGame::kStateBack);
  // The same screen object is entered again, so the tab it was closed on is still in currentTab.
  state.Enter(0, 0, 0, 0);
  EXPECT_EQ(state.currentTab, S::kTabControls);
  EXPECT_TRUE(Shown(state.defaultButton));
  EXPECT_FALSE(Shown(state.windowedChoice));
  EXPECT_TRUE(state.controlsTab.state & SCtrl::kHighlighted);
  EXPECT_FALSE(state.videoTab.state & SCtrl::kHighlighted);
}

// ---- Layouts

TEST_F(SettingsTest, TheFrameAndTabsOn16x9And16x10) {
  int32_t helpWidth[2] = {};
  for (int32_t code : {19, 20}) {
    SCOPED_TRACE(code);
    game->screenLayoutCode = code;
    // Both shapes are 1080 high, so 16:9 gives 1920 and 16:10 gives 1080 * 16 / 10 = 1728. Width
    // and layout code have to be set before Enter builds the frame.
    game->logicalWidth = code == 19 ? 1920 : 1728;
    state.Enter(0, 0, 0, 0);
    const int32_t t = Th();
    EXPECT_EQ(state.width, game->logicalWidth);
    EXPECT_EQ((std::vector<int32_t>{state.panel.x, state.panel.y, state.panel.width, state.panel.height}),
              (std::vector<int32_t>{0, 0, 335, 1080}));
    EXPECT_EQ(state.closeButton.x, 40);
    // 954 + 76 = 1030, which leaves 50 below the button on a screen 1080 high.
    EXPECT_EQ(state.closeButton.y, 954);
    EXPECT_EQ(state.closeButton.width, 96);
    EXPECT_EQ(state.closeButton.height, 76);
    EXPECT_EQ(state.closeButton.hotkeys, (std::vector<int32_t>{kKeyUse, kKeyCancel}));
    EXPECT_EQ(state.titleLabel.y, 40);
    const SChoiceCtrl* tabs[] = {&state.videoTab, &state.audioTab, &state.controlsTab, &state.optionsTab};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(tabs[i]->x, 30);
      // The tabs are stacked with a step of one text height plus 10. With t = 20 they would stand
      // at 90, 120, 150 and 180.
      EXPECT_EQ(tabs[i]->y, 70 + t + i * (t + 10)) << i;
      // The first three tabs have a fixed width of 300, while the last is as wide as its text,
      // measured with "H " in front.
      EXPECT_EQ(tabs[i]->width, i < 3 ? 300 : Tw("H Options")) << i;
    }

    // Video.
    EXPECT_EQ(state.windowedChoice.x, 373);
    EXPECT_EQ(state.fullscreenChoice.y, 90 + 3 * t);
    EXPECT_EQ(state.modeList.y, 110 + 4 * t);
    EXPECT_EQ(state.modeList.height, 11 * Lh());
    EXPECT_EQ(state.pageDownButton.x, 743);
    EXPECT_EQ(state.pageDownButton.y, 172 + 4 * t);
    EXPECT_EQ(state.fpsLimitBox.y, 150 + 5 * t + 11 * Lh());
    EXPECT_EQ(state.fpsLimitBox.width,
              game->checkBoxPictures[0]->width + 15 + Tw(state.fpsLimitBox.caption.c_str()));

    // Audio: a switch leaves only the frame and the new tab.
    state.OnCommand(S::kCommandTabAudio);
    EXPECT_FALSE(Shown(state.windowedChoice));
    // Seven controls for the frame, two headings, two rows of 11 boxes for levels 0 to 10, and the
    // click sound box. A control left over from the Video tab would raise the count.
    EXPECT_EQ(state.children.size(), 7u + 2u + 22u + 1u);
    const int32_t heading = Tw(state.effectsHeading.text.c_str());
    EXPECT_EQ(state.effectsVolumeBoxes[4].x, 403 + heading + 4 * (t + 2));
    EXPECT_EQ(state.musicVolumeBoxes[4].x, state.effectsVolumeBoxes[4].x);
    EXPECT_EQ(state.musicVolumeBoxes[4].y, 50 + t);
    // The music heading takes the width of the effects heading, which is what lines up the two
    // rows of boxes.
    EXPECT_EQ(state.musicHeading.width, heading);
    EXPECT_EQ(state.clickSoundBox.y, 110 + 2 * t);
    // Box 0 does not fit the numbering of its row: effects box 10 is 597 but box 0 is 599, and
    // music box 1 is 600 but box 0 is 610. That is why the zero level has a command of its own.
    EXPECT_EQ(state.effectsVolumeBoxes[0].id, 599);
    EXPECT_EQ(state.effectsVolumeBoxes[10].id, 597);
    EXPECT_EQ(state.musicVolumeBoxes[0].id, 610);
    EXPECT_EQ(state.musicVolumeBoxes[1].id, 600);

    // Controls.
    state.OnCommand(S::kCommandTabControls);
    const int32_t n = state.bindingNames[0].width;
    const int32_t k = state.bindingValues[0].width;
    const int32_t y0 = 17 + t;
    // Bindings 0 to 18 fill the first pair of columns, in steps of one line height less 1. Binding
    // 19 starts a second pair to the right, back at the top row y0, with gaps of 20 between
    // columns.
    EXPECT_EQ(state.bindingValues[18].x, 393 + n);
    EXPECT_EQ(state.bindingValues[18].y, y0 + 18 * (Lh() - 1));
    EXPECT_EQ(state.bindingNames[19].x, 413 + n + k);
    EXPECT_EQ(state.bindingValues[19].x, 433 + 2 * n + k);
    EXPECT_EQ(state.bindingValues[19].y, y0);
    // Centres a width of 232 on the column of key names.
    EXPECT_EQ(state.defaultButton.x, 393 + n + (k - 232) / 2);
    EXPECT_EQ(state.helpText.x, 443 + n + k);
    EXPECT_EQ(state.helpText.y, y0 + 8 * (Lh() - 1));
    // The fixed keys as the window maps them: the arrows turn, with Ctrl they step aside.
    EXPECT_NE(state.helpText.text.find("Left and Right turn, and step aside with Ctrl held"),
              std::string::npos)
        << state.helpText.text;
    helpWidth[code - 19] = state.helpText.width;

    // Options.
    state.OnCommand(S::kCommandTabOptions);
    EXPECT_EQ(state.saveOverwriteConfirmationBox.y, 40 + 12 * (t + 10));
    EXPECT_FALSE(Shown(state.controlsPositionBox));
    // The screen remembers its last tab, and the next pass expects Video right after Enter, so the
    // pass must end there.
    state.OnCommand(S::kCommandTabVideo);
  }
  // 1920 - 1728 = 192: the help text takes up the whole difference in screen width, while its left
  // edge follows the columns.
  EXPECT_EQ(helpWidth[0] - helpWidth[1], 192);
}

TEST_F(SettingsTest, TheOtherShapesGetTheirFrameAndWhatTheyArrange) {
  game->logicalWidth = 1080;
  game->logicalHeight = 1920;
  const int32_t t = Th();
  // Video on a shape without its arrangement: the frame alone.
  game->screenLayoutCode = 24;
  state.Enter(0, 0, 0, 0);
  EXPECT_EQ(state.children.size(), 7u);
  state.OnCommand(S::kCommandTabAudio);
  // On this shape the boxes start at the left edge, below their heading, and not beside it as on
  // 16x9.
  EXPECT_EQ(state.musicVolumeBoxes[0].x, 373);
  EXPECT_EQ(state.effectsVolumeBoxes[0].y, 40 + t + 10);
  state.OnCommand(S::kCommandTabControls);
  EXPECT_EQ(state.children.size(), 7u);
  state.OnCommand(S::kCommandTabOptions);
  EXPECT_EQ(state.controlsPositionBox.y, 40);
  // Row 9 here against row 12 on 16x9, as this shape arranges a different set of boxes and begins
  // with the screen-controls box.
  EXPECT_EQ(state.saveOverwriteConfirmationBox.y, 40 + 9 * (t + 10));
  EXPECT_FALSE(Shown(state.compassBox));

  // The top frame: a band, three tabs in a row, the close button centred at the bottom.
  game->screenLayoutCode = 27;
  // Relayout keeps the open tab, so the boxes checked at the end belong to Options.
  state.Relayout();
  EXPECT_EQ(state.panel.width, 1080);
  EXPECT_EQ(state.panel.height, 170);
  EXPECT_FALSE(Shown(state.controlsTab));
  EXPECT_EQ(state.videoTab.y, 25 + t + 15);
  EXPECT_EQ(state.audioTab.x, 25 + Tw("H Video") + 20);
  // Each tab starts 20 after the end of the one before. With Controls left out, Options follows
  // Audio directly.
  EXPECT_EQ(state.optionsTab.x, state.audioTab.x + Tw("H Audio") + 20);
  EXPECT_EQ(state.closeButton.x, (1080 - 96) / 2);
  EXPECT_EQ(state.closeButton.y, 1920 - 116);
  EXPECT_EQ(state.controlsPositionBox.x, 25);
  // The content starts 25 below the band: 170 + 25 = 195.
  EXPECT_EQ(state.controlsPositionBox.y, 195);
  EXPECT_TRUE(Shown(state.compassBox));
}

TEST_F(SettingsTest, ALayoutCodeOutsideTheTablesIsFatal) {
  state.Enter(0, 0, 0, 0);
  const std::string source = "States/SStateSettings";
  game->screenLayoutCode = 31;
  // Relayout fails at the same place as BuildFrame below, so the frame step stops it before a tab
  // is built.
  EXPECT_FATAL_AT(state.Relayout(), source, 139);
  game->screenLayoutCode = 18;
  EXPECT_FATAL_AT(state.BuildFrame(), source, 139);
  // The tab builders are called directly, because through Relayout the frame's check would fire
  // first and theirs would not be reached. The numbers are places in the screen's source, so they
  // must be updated when lines there move.
  EXPECT_FATAL_AT(state.BuildVideoTab(), source, 305);
  EXPECT_FATAL_AT(state.BuildAudioTab(), source, 517);
  EXPECT_FATAL_AT(state.BuildOptionsTab(), source, 854);
}

}  // namespace
}  // namespace OrvaneTest
