#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>

class Display;
class PdbFile;
class Random;
class Preferences;
class SControlPictures;
class SCtrl;
class SDungeonWorld;
class SEngineManager;
class SEngineRun;
class SExplorationHost;
class SFace;
class SFileStore;
class SFont;
class SGame;
class SItemTypes;
class SPlayer;
class SMediaStore;
class SMonsterAppearance;
class SSoundManager;
class SSounds;
class SSpells;

// The running game as windows and controls see it: the display and font they draw with, the clock,
// the pictures and their lookups, the preferences they read and the input state. Controls include
// this in place of SGame.h, so that a change to a table does not rebuild them.
class SGameContext {
 public:
  static constexpr uint32_t kStandardTextColour = 0xFF95C8E5;
  // The state code that returns to the state below.
  static constexpr int32_t kStateBack = 99;

  explicit SGameContext(SGame* game) : game_(game) {}

  bool IsValid() const { return game_ != nullptr; }
  Display* GetDisplay() const;
  SFont* GetFont() const;
  PdbFile* GetGameData() const;
  // The game clock's milliseconds (SGame::Milliseconds).
  uint32_t Milliseconds() const;
  const Preferences& GetPreferences() const;
  int32_t LogicalWidth() const;
  int32_t LogicalHeight() const;
  int32_t ScreenLayoutCode() const;
  // The first-person view's radius in cells.
  int32_t ViewRadius() const;

  // Pictures: the control catalogue, the media store and the portraits by name.
  SControlPictures& Pictures() const;
  SMediaStore& Media() const;
  const SFace* FindFace(const char* name) const;
  const SMonsterAppearance* FindMonsterAppearance(const char* name) const;
  SDungeonWorld* CurrentWorld() const;
  SExplorationHost* Exploration() const;
  // Null before the start-up made it.
  SSoundManager* Sound() const;
  // The channels that play music (SSoundManager::MusicChannelSet).
  std::unordered_multiset<int32_t>& MusicChannels() const;
  const std::string& ExecutableFolder() const;
  // The game's random source; null outside a start-up.
  Random* GetRandom() const;

  // The one pressed control.
  SCtrl*& PressedControl() const;

  // What the model's own files reach besides: the file store, the world being played, the sound
  // bank, the script engine and the textures of every picture.
  SFileStore* FileStore() const;
  void SetCurrentWorld(SDungeonWorld* world) const;
  SSounds& Sounds() const;
  SEngineRun* EngineRun() const;
  SEngineManager* EngineManager() const;
  void ReleasePictureTextures() const;

  // The player and the item tables, for the item grid, icon and doll.
  SPlayer& Player() const;
  const SItemTypes& ItemTypes() const;

  // Lookups for code that holds the game read-only.
  static const SMediaStore& Media(const SGame& game);
  static const SSpells& Spells(const SGame& game);

  // ---- The start of a new game: the entry the player starts on and the race's start program.
  static const char* StartEntryName();
  // Runs the player's start program when it names one.
  void RunStartProgram() const;

 private:
  SGame* game_;
};
