#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Core/PointerArray.h"
#include "Core/Preferences.h"
#include "Game/SControlPictures.h"
#include "Game/SGameContext.h"
#include "Game/SMapNote.h"
#include "Game/SMediaStore.h"
#include "Game/SPlayer.h"
#include "Game/SSaveManager.h"
#include "Game/SWorldList.h"
#include "MapObjects/SMapObjects.h"
#include "Objects/SAbilities.h"
#include "Objects/SAlchemy.h"
#include "Objects/SAttributes.h"
#include "Objects/SCards.h"
#include "Objects/SClasses.h"
#include "Objects/SDiseaseTypes.h"
#include "Objects/SEnchantments.h"
#include "Objects/SFaces.h"
#include "Objects/SInteriorPictures.h"
#include "Objects/SMonsterTypes.h"
#include "Objects/SNpcConversations.h"
#include "Objects/SNpcTypes.h"
#include "Objects/SQuests.h"
#include "Objects/SRaces.h"
#include "Objects/SScenes.h"
#include "Objects/SSkies.h"
#include "Objects/SSkills.h"
#include "Objects/SSounds.h"
#include "Objects/SSpellEffects.h"
#include "Objects/SSpells.h"
#include "Script/SScriptGlobals.h"
#include "Script/SScripts.h"

class DialogText;
class Display;
class DisplayDriver;
class PdbFile;
class SArchive;
class Random;
class SCharacterCreationHost;
class SConversationHost;
class SCtrl;
class SDungeonWorld;
class SEngineManager;
class SEngineRun;
class SExplorationHost;
class SFileStore;
class SFont;
class SInventoryHost;
class SItemAnimation;
class SItemClass;
class SItemList;
class SItemType;
class SItemTypes;
class SLootSpec;
class SMessageBox;
class SSoundManager;
class SState;
class SStateCard;
class SStateDeath;
class SStateDialog;
class SStateDialogInterior;
class SStateGame;
class SStateGenerate;
class SStateInventory;
class SStateLoadSave;
class SStateMain;
class SStateScene;
class SStateSettings;
class SStateShop;
class StateWorkshopWorlds;
class SWindowHost;
namespace Daxo {
class Counter;
}
namespace Platform {
class Window;
}

class SGame;

// What a start-up may be given besides the window: a run without a platform display hands in its own
// driver, and a run that watches its shutdown an observer.
struct SGameStartUpOptions {
  using DriverFactory = std::unique_ptr<DisplayDriver> (*)(Display* display);
  using ShutdownObserver = void (*)(SGame& game, const char* step);
  // The display driver the start-up makes; null means the platform's.
  DriverFactory displayDriver = nullptr;
  // Called after each release step of the shutdown with the step's name.
  ShutdownObserver shutdownObserver = nullptr;
};

// The one central object of a run: every part reaches the renderer, preferences, sound, worlds,
// player, tables and states through it.
class SGame : public SControlPictures {
 public:
  // State codes.
  enum : int32_t {
    kStateGame = 1,
    kStateDialog = 2,
    kStateDialogInterior = 3,
    kStateInventory = 4,
    kStateShop = 5,
    kStateDeath = 7,
    kStateLoadSave = 8,
    kStateMain = 9,
    kStateGenerate = 10,
    kStateScene = 11,
    kStateCard = 12,
    kStateSettings = 13,
    kStateWorkshopWorlds = 18,
    kStateBack = SGameContext::kStateBack,
  };
  static constexpr int kFrameTimeSlots = 120;
  static constexpr uint32_t kFrameLimitMs = 30;
  static constexpr uint32_t kStandardTextColour = SGameContext::kStandardTextColour;

  // The process-wide pointer to the single instance (set while one exists).
  static SGame* instance;
  // The map-object table and the media store of the running game, for index lookups elsewhere.
  static SMapObjects* mapObjectTable;
  static SMediaStore* mediaStoreTable;

  static constexpr const char* kGameDatabase = "OrvaneData";
  // The entry every new game starts on, in the built-in world.
  static constexpr const char* kStartEntryName = "base_start";
  using StartUpOptions = SGameStartUpOptions;

  SGame();
  ~SGame();
  SGame(const SGame&) = delete;
  SGame& operator=(const SGame&) = delete;

  // Creates everything the game owns, loads the control pictures, builds the states, opens the built-in
  // packages and enters the main menu on the main window's platform window.
  void StartUp(int32_t screenLayoutCode, const int32_t* logicalSize, Platform::Window* window,
               const StartUpOptions& options = {});
  void Shutdown();
  // Binds the model to this game: the save manager, the summary player, the player and every table.
  // The start-up runs it; a game without a window, a display or states (a test, a fuzz target) runs
  // it alone.
  void AttachModel();

  // The states as the model calls them; null while the state does not exist.
  SExplorationHost* Exploration() const;
  SInventoryHost* Inventory() const;
  SConversationHost* Conversation() const;
  SCharacterCreationHost* CharacterCreation() const;

  void ResetClock();
  void TickClock();
  void ResumeClock();
  // Writes the automatic save when a game runs outside a conversation and a cut-scene with a living
  // player; false only when that save was due and could not be written.
  bool AutoSave();
  void SavePreferences();
  void RestoreDungeonViewRect();
  // The millisecond clock that controls and states time themselves by (low 32 bits of gameTime).
  uint32_t Milliseconds() const { return uint32_t(gameTime); }

  void Update();
  void Render();
  int32_t SwitchState(int32_t code);
  void OnChar(uint32_t codePoint);
  void LeaveSuspendedStates();
  void LeaveSuspendedStatesAboveBottom();
  void RelayoutStates();
  void DrawFrameStats();
  void DrawFpsText(float mean, float smallest, float largest);
  // Creates the frame counter and its ring (the start-up does it when fpsDisplayIsEnabled is set).
  void CreateFrameStatistics();

  // Empties all world data before another game is set up.
  void ResetGameData();
  // After world packages were opened: sound in-use marks, spell-effect and item pictures.
  void ReloadSoundsAndItems();
  // After world packages were opened: publishes the media tables and resolves picture indexes.
  void ResolveMedia();
  // Rebuilds the creature sprite table and adds its pictures to the media store.
  void LoadCreatureSprites();
  // The item table's lookups, for the many places that need no more of it.
  SItemType* FindItemType(const char* name) const;
  SItemClass* FindItemClass(const char* name) const;
  SItemAnimation* FindItemAnimation(const char* name) const;
  void GenerateLoot(const PointerArray<SLootSpec>& specs, SItemList& target) const;
  // Lets the display driver drop every texture it made of the pictures (nothing without a display).
  void ReleasePictureTextures();

  // The notes of a map; an empty table is made for a map without one.
  MapNoteTable& GetMapNotes(const std::string& mapName);
  // Record 3007 of a save.
  void SerializeMapNotes(SArchive& archive);
  void DeserializeMapNotes(SArchive& archive);
  // Reads record 3007 into the given notes (the save check reads into a scratch store).
  static void ReadMapNotes(SArchive& archive, std::unordered_map<std::string, MapNoteTable>& notes);
  // An upper bound of record 3007's size in bytes.
  uint32_t EstimateMapNotesSize() const;
  static constexpr uint8_t kMapNotesTag = 'g';
  static constexpr size_t kMapNoteBuckets = 8;

  // The last statistics text drawn.
  const char* fpsText() const { return fpsText_; }

  // ---- Message boxes (forwarding to SPanels, which the controls call) ----
  // Fills the body with the text and shows the box centred on the screen with the buttons of the
  // mask; the caller then makes the box its modal child and itself the box's parent.
  void ShowMessageBox(const char* text, int32_t mask, DialogText* body, SMessageBox* box);

  // Game clock, engine-clock milliseconds.
  uint64_t realTimeSample = 0;
  uint64_t gameTime = 0;
  uint64_t previousGameTime = 0;
  uint64_t lastFrameEnd = 0;
  bool paused = false;

  // Paths, UTF-8 with '/' separators.
  std::string executableFolder;
  std::string userDataFolder;

  std::vector<SState*> suspendedStates;  // top = last
  SState* currentState = nullptr;        // not owned
  int32_t logicalWidth = 0;
  int32_t logicalHeight = 0;
  int32_t screenLayoutCode = 0;
  // Neighbour directions by bit, from north clockwise: the map code joins a cell to every matching
  // neighbour and keeps a diagonal bit only when both straight bits of its mask are set. Fixed for
  // the whole run, so built at compile time.
  static constexpr int32_t neighbourDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
  static constexpr int32_t neighbourDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
  static constexpr int32_t neighbourBits[8] = {1, 2, 4, 8, 16, 32, 64, 128};
  static constexpr int32_t diagonalMasks[4] = {5, 20, 80, 65};
  static constexpr int32_t diagonalBits[4] = {2, 8, 32, 128};
  // 16-bit angles, 65,536 a full turn.
  static constexpr int32_t pairedAngles[7] = {0x2000, 0xA000, 0x6000, 0xE000, 0x4000, 0xC000, 0x8000};
  static constexpr int32_t ascendingAngles[7] = {0x2000, 0x4000, 0x6000, 0x8000, 0xA000, 0xC000, 0xE000};

  Preferences preferences;
  SWorldList worldList;
  SDungeonWorld* currentWorld = nullptr;  // not owned
  SSaveManager saveManager;
  SMediaStore mediaStore;

  SAttributes attributes;
  SSkills skills;
  SRaces races;
  SAlchemy alchemy;
  SFaces faces;
  SNpcTypes npcTypes;
  SClasses classes;
  SScripts scripts;
  SEnchantments enchantments;
  // Held apart so that a change to the item table rebuilds only the files that use it.
  std::unique_ptr<SItemTypes> itemTypesTable;
  SItemTypes& itemTypes;
  SSpellEffects spellEffects;
  SSpells spells;
  SDiseaseTypes diseaseTypes;
  SAbilities abilities;
  SMonsterTypes monsterTypes;
  SMapObjects mapObjects;
  SInteriorPictures interiorPictures;
  SSkies skies;
  SNpcConversations npcConversations;
  SScriptGlobals scriptGlobals;
  SQuests quests;
  SScenes scenes;
  SSounds sounds;

  SCards cards;
  // The deck the player chose for card matches: 0 warrior, 1 sorcerer, 2 necromancer, -1 random.
  int32_t cardDeckChoice = -1;
  SPlayer player;

  // Exploration timing (the start-up sets them). The tickers A to M of the exploration state's
  // update: the periods of A and L, and the instant of each one's last tick in the state's
  // accumulated milliseconds (64-bit, so that a game left running for weeks keeps ticking). The
  // tick counters of C to F are the animation counters below.
  static constexpr int kTickerCount = 13;
  int32_t tickPeriod = 0;  // ticker A
  int32_t monsterStepFactor = 0;
  int32_t townsfolkStepFactor = 0;
  int32_t secondTickPeriod = 0;  // ticker L
  int64_t tickerTimes[kTickerCount] = {};
  // Animation counters A..D the game advances while it runs; map objects take them modulo their
  // frame counts (A fires, B kind 9, C teleports and walls of force, D kind 40).
  uint32_t animationCounters[4] = {};
  // ---- The corner positions (x, y, cell fractions) of kind-27 corner pictures: north-west,
  // north-east, south-east, south-west.
  static constexpr uint16_t kCornerPositions[4][2] = {
      {0x2000, 0x2000}, {0xE000, 0x2000}, {0xE000, 0xE000}, {0x2000, 0xE000}};

  // Input, view and bookkeeping.
  SCtrl* pressedControl = nullptr;  // the one pressed control
  bool pointerHeld = false;
  int32_t pointerX = 0;
  int32_t pointerY = 0;
  std::unordered_multiset<int32_t> musicChannels;  // SSoundManager::MusicChannelSet
  int32_t viewRadius = 0;
  int32_t viewWindowSize = 0;
  std::unordered_map<std::string, MapNoteTable> mapNotes{kMapNoteBuckets};
  std::vector<float> frameTimes;  // seconds; kFrameTimeSlots once created
  int32_t frameTimeIndex = 0;
  std::mutex preferencesLock;
  SWindowHost* windowHost = nullptr;  // the main window; null without one
  std::string missingWorldName;
  StartUpOptions startUpOptions;
  std::unique_ptr<Daxo::Counter> frameCounter;

  // Owned from the start-up to the shutdown, null outside. Declared last so that, should any remain,
  // they go before the members they use.
  std::unique_ptr<Random> random;
  std::unique_ptr<Display> display;
  std::unique_ptr<SFont> font;
  std::unique_ptr<PdbFile> gameData;
  std::unique_ptr<SFileStore> fileStore;
  std::unique_ptr<SEngineRun> engineRun;
  std::unique_ptr<SEngineManager> engineManager;
  std::unique_ptr<SSoundManager> soundManager;
  std::unique_ptr<SStateGame> stateGame;
  std::unique_ptr<SStateDialog> stateDialog;
  std::unique_ptr<SStateDialogInterior> stateDialogInterior;
  std::unique_ptr<SStateInventory> stateInventory;
  std::unique_ptr<SStateShop> stateShop;
  std::unique_ptr<SStateDeath> stateDeath;
  std::unique_ptr<SStateLoadSave> stateLoadSave;
  std::unique_ptr<SStateMain> stateMain;
  std::unique_ptr<SStateGenerate> stateGenerate;
  std::unique_ptr<SStateScene> stateScene;
  std::unique_ptr<SStateCard> stateCard;
  std::unique_ptr<SStateSettings> stateSettings;
  std::unique_ptr<StateWorkshopWorlds> stateWorkshopWorlds;

 private:
  SState* StateForCode(int32_t code) const;
  template <class State>
  std::unique_ptr<State> Attached(std::unique_ptr<State> state);
  void NoteShutdownStep(const char* step);
  // Hands the statistics text to the font; the text drawer fills it in.
  void DrawStatisticsText(const char* text);

  char fpsText_[64] = {};

 public:
  // ---- Maps and journeys: set when the last spell cast was paid with the player's spell points.
  uint8_t lastCastPaidWithMana = 0;
};
