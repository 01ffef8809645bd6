#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

// Every user option; read once at start-up from config.ini and written back after every change.
class Preferences {
 public:
  // The draw distances the options give, in cells each side of the player.
  static constexpr int32_t kLeastDrawDistance = 7;
  static constexpr int32_t kLargestDrawDistance = 21;
  // The sound and music volumes run from silent to loudest.
  static constexpr int32_t kLoudestVolume = 10;

  // A Windows virtual-key code and the one the binding returns to.
  struct KeyBinding {
    int32_t current;
    int32_t defaultCode;

    // The name the key-binding screens show for the current key, empty for one that cannot be bound.
    const char* Name() const;
  };

  Preferences();

  void ResetToDefaults();
  void ResetKeys();

  // config.ini in the program's folder under Saved Games. A missing file gives the defaults, and a
  // damaged line costs only its own key; an INI writer error is fatal, a file that cannot be written
  // is not reported. Every value the game does not take as the file gives it (a key it does not know,
  // a value it cannot read, one out of range, a key bound twice, a font it lacks) is named in a line
  // of the error log, and the options hold what the game uses, which the next save writes.
  void Load();
  void Save();

  // The same from and to any file or stream (the tools read a given config.ini). Loading answers the
  // values it did not take as given, in words ("soundVolume=1000 is taken as 10: ...").
  std::vector<std::string> LoadFromFile(const std::string& path);
  std::vector<std::string> LoadFromStream(std::istream& in);
  // The whole file as Save writes it.
  std::string ToIniText() const;

  // Saved Games/"Orvane"/"config.ini"; false when the folder cannot be determined.
  static bool GetConfigPath(std::string& out);

  KeyBinding keyForward;
  KeyBinding keyBack;
  KeyBinding keyTurnLeft;
  KeyBinding keyTurnRight;
  KeyBinding keyUse;
  KeyBinding keyCast;
  KeyBinding keyHit;
  KeyBinding keyLeft;
  KeyBinding keyRight;
  KeyBinding keyInventory;
  KeyBinding keyCharacter;
  KeyBinding keyQuests;
  KeyBinding keySpells;
  KeyBinding keyDrink;
  KeyBinding keyMap;
  KeyBinding keyCancel;
  KeyBinding keyQuickSave;
  KeyBinding keyQuickLoad;
  KeyBinding keySwitchWeapons;
  KeyBinding keyDropItem;

  int32_t soundVolume;
  int32_t musicVolume;
  bool soundIsStereo;
  int32_t videoMode;
  int32_t windowWidth;
  int32_t windowHeight;
  int32_t fullscreenWidth;
  int32_t fullscreenHeight;
  int32_t fullscreenRefreshRate;
  std::string font;
  int32_t drawDistance;
  int32_t extraViewSize;
  bool viewSizeOverride;
  int32_t controlsPosition;
  bool autosaveIsEnabled;
  bool buySellConfirmationIsEnabled;
  bool compassIsEnabled;
  int32_t compassPosition;

  bool sharper2D;
  bool vsyncIsEnabled;
  bool occlusionTestIsEnabled;
  bool fpsDisplayIsEnabled;
  bool clickSoundIsEnabled;
  bool touchActionIsEnabled;
  bool showStatusIcons;
  bool extendedUseKeyAttackMode;
  bool fastMovementIsEnabled;
  bool fastMonsterAttackAnimIsEnabled;
  bool inputQueuingIsEnabled;
  bool fastMonsterMovementIsEnabled;
  bool spellsAreSorted;
  bool potionsAreSorted;
  bool questsAreSorted;
  bool showTooltips;
  bool mapNotificationWasShown;
  bool pauseOnFocusLoss;
  bool showMonstersOnMap;
  bool fpsLimitIsEnabled;
  bool canSelectNPCFaces;
  bool saveOverwriteConfirmationIsEnabled;
  bool dontDrawRain;
  bool crashedInSaveLoad;
};
