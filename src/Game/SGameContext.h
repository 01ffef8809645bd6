#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>

#include "Game/SMapNote.h"

class Display;
class SMapObjects;
class SSkies;
class PdbFile;
class Random;
class SAttributes;
class Preferences;
class SAbilities;
class SAlchemy;
class SCards;
class SClasses;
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
class SItemAnimation;
class SItemClass;
class SItemTypes;
class SNpcTypes;
class SNpcConversations;
class SPlayer;
class SMediaStore;
class SMediaObject;
class SMonsterAppearance;
class SRaces;
class SSkills;
class SSoundManager;
class SSounds;
class SWorldList;
class SSpells;
class SSpellEffects;
class SStateGame;
class SWindowHost;
class DialogText;
class SMessageBox;
class SState;
class SStateDialogInterior;
class SStateScene;

class SAttributes;  // character sheet (h47)
class SQuests;
class SFaces;

// The running game as windows and controls see it: the display and font they draw with, the clock,
// the pictures and their lookups, the preferences they read and the input state. Controls, states and
// dialogs include this in place of SGame.h, so that a change to a table does not rebuild them.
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
  // The side of the exploration state's map window in cells.
  int32_t ViewWindowSize() const;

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
  SItemClass* FindItemClass(const char* name) const;
  // The inventory picture of the item class of that name, as the item grid shows it; null when the
  // class or its picture is missing.
  SMediaObject* FindItemPicture(const char* className) const;
  SItemAnimation* FindItemAnimation(const char* name) const;

  // Lookups for code that holds the game read-only.
  static const SMediaStore& Media(const SGame& game);
  static const SSpells& Spells(const SGame& game);
  // ---- The automap's map notes: the table of a map name, made empty on first use.
  MapNoteTable& MapNotes(const std::string& mapName) const;

  // ---- What the states and dialogs read and change besides
  // The character tables the pickers list.
  SRaces& Races() const;
  SClasses& Classes() const;
  SSkills& Skills() const;
  SAbilities& Abilities() const;
  // The card rules, the NPC types a match is played against and the deck the player chose.
  SCards& Cards() const;
  SNpcTypes& NpcTypes() const;
  SNpcConversations& NpcConversations() const;
  int32_t CardDeckChoice() const;
  // Milliseconds the clock advanced over the last frame.
  uint64_t FrameTime() const;
  // The options screen changes the preferences and saves them (SGame::SavePreferences).
  Preferences& EditPreferences() const;
  void SavePreferences() const;
  // The main window; null without one.
  SWindowHost* WindowHost() const;
  // The exploration state, for a state that hands time back to it; null before the start-up.
  SStateGame* GameState() const;

  // ---- The start of a new game: the entry the player starts on and the race's start program.
  static const char* StartEntryName();
  // Runs the player's start program when it names one.
  void RunStartProgram() const;
  // ---- Maps and journeys: the loaded worlds, and whether the last spell cast was paid with the
  // player's spell points (a cancelled mark or recall gives them back).
  SWorldList& Worlds() const;
  uint8_t& LastCastPaidWithMana() const;

  // ---- The first-person view: the sky presets it chooses from and the map objects it animates.
  const SSkies& Skies() const;
  const SMapObjects* MapObjects() const;

  // ---- Training: the display name of a skill's governing attribute (1..20; strength for a row
  // without a valid one).
  const char* GoverningAttributeName(int skill) const;
  // ---- Living world and saves (h45): the exploration state's own save files, the wait box over a
  // whole frame drawn at once.
  bool WriteSaveFile(const char* fileName) const;
  // False when the file is refused or the load failed (then the game may have been emptied).
  bool LoadSaveFile(const char* fileName) const;
  void ShowMessageBox(const char* text, int32_t mask, DialogText* body, SMessageBox* box) const;
  void RenderFrame() const;
  // The music follows the state on screen: the interior's and the scene's own.
  SState* CurrentState() const;
  SStateDialogInterior* InteriorState() const;
  SStateScene* SceneState() const;

  // ---- Alchemy (h51): the recipes the potion list is searched in.
  const SAlchemy& Alchemy() const;
  // ---- Magic and actions (h44): switching state, the automatic save and the spell pictures.
  int32_t SwitchState(int32_t code) const;
  bool SaveToSlot(uint32_t slot) const;
  const SSpellEffects& SpellEffects() const;

  // ---- Character sheet (h47): the attribute table, for names and hints.
  SAttributes& Attributes() const;
  // The quests of the loaded worlds; null before the start-up.
  const SQuests* Quests() const;
  // The head-picture table the portrait picker offers from.
  const SFaces& Faces() const;

  // ---- Combat (h43): the game's move-speed unit in monster ticks (4 unless set otherwise).
  int32_t MoveSpeedUnit() const;

  // ---- Events and travel (h42): the item tables a move to another world rebuilds (the jail
  // release reads the attribute names through Attributes above).
  SItemTypes& EditItemTypes() const;

 private:
  SGame* game_;
};
