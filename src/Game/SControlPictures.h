#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Game/SBorderSet.h"
#include "Game/SNinePatch.h"
#include "Game/SThreePatch.h"

class PdbFile;
class SMediaObject;
class SSound;
namespace Daxo {
class Image;
}

// The catalogue of pictures that windows, controls and states draw their frames, buttons, icons and
// marks from, and the two interface sounds. The game object holds it; the start-up fills it once and
// the shutdown releases it. Database pictures are owned here; engine images belong to the resource
// system.
class SControlPictures {
 public:
  SControlPictures();
  ~SControlPictures();
  SControlPictures(const SControlPictures&) = delete;
  SControlPictures& operator=(const SControlPictures&) = delete;

  // Every picture file the game names itself (those below the folders of its own pictures, those its
  // code loads by id, and the creature sprites' frames), checked by the readers' header rule without
  // decoding one: the first that would not load is fatal, naming the file and why, and so is an id the
  // code loads that no file holds. Run at start, so that none ends the game in play.
  static void CheckGamePictureFiles();
  // The database pictures (records of `gameData`, or the override files that replace them), then the
  // engine images, then the two sounds. Missing records and pictures are fatal.
  void LoadControlPictures(PdbFile& gameData);
  // Frees every database picture and its record and clears its slot; engine images stay with the
  // resource system.
  void ReleaseControlPictures();
  void ReleaseInterfaceSounds();

  // Calls `visit` with every database picture slot in member order and its record id; the empty
  // centres of piece sets are not visited.
  void ForEachDatabaseSlot(const std::function<void(SMediaObject*& slot, uint16_t record)>& visit);

  static constexpr uint32_t kMessageButtonTextColour = 0xFF95C8E5;
  static constexpr uint32_t kMessageButtonPressedTextColour = 0xFF4294C6;
  static constexpr uint16_t kClickSoundRecord = 4031;
  static constexpr uint16_t kResultClickSoundRecord = 4032;
  static constexpr int kMapIconCount = 69;
  static constexpr uint16_t kFirstMapIconRecord = 4160;

  SMediaObject* background = nullptr;
  SNinePatch scrollFrame;
  SThreePatch messageButton;
  SThreePatch messageButtonPressed;
  uint32_t messageButtonTextColour = 0;
  uint32_t messageButtonPressedTextColour = 0;
  SNinePatch frame3090;
  SNinePatch frame3100;
  SNinePatch frame3120;
  SThreePatch buttonPieces4075;
  SThreePatch buttonPiecesPressed4076;
  SMediaObject* stoneButton[2] = {};
  SNinePatch frame3150;
  SMediaObject* pair3160[2] = {};
  SMediaObject* pair3162[2] = {};
  SMediaObject* pair3170[2] = {};
  SMediaObject* pair3172[2] = {};
  SNinePatch frame3190;
  SNinePatch frame3500;
  SNinePatch frame3510;
  SNinePatch frame3140;
  SNinePatch frame3210;
  SMediaObject* moreUpButton[2] = {};
  SMediaObject* moreDownButton[2] = {};
  SMediaObject* spellMoreUpButton[2] = {};
  SMediaObject* spellMoreDownButton[2] = {};
  SMediaObject* arrowUp10Button[2] = {};
  SMediaObject* arrowDown10Button[2] = {};
  SMediaObject* exitButton[2] = {};
  SMediaObject* okButton[2] = {};
  SMediaObject* pair3326[2] = {};
  SMediaObject* pair3287[2] = {};
  SMediaObject* buyButton[2] = {};
  SMediaObject* sellButton[2] = {};
  SMediaObject* pickUpButton[2] = {};
  SMediaObject* dropButton[2] = {};
  SMediaObject* inventoryModeTabs[5][2] = {};
  SThreePatch buttonPieces4145;
  SThreePatch buttonPiecesPressed4146;
  SMediaObject* itemCategoryButtons[9][3] = {};
  SMediaObject* pair3284[2] = {};
  SMediaObject* pair3282[2] = {};
  SMediaObject* picture3286 = nullptr;
  SMediaObject* plusButton[2] = {};
  SMediaObject* plusBlockedButton[2] = {};
  SMediaObject* questStateIcons[3] = {};
  SNinePatch frame3030;
  SNinePatch frame3039;
  SMediaObject* spellCategoryButtons[7][2] = {};
  SThreePatch pieces4082;
  SThreePatch pieces4085;
  SMediaObject* picture3346 = nullptr;
  SMediaObject* alchemyButton[2] = {};
  SMediaObject* bookReadButton[2] = {};
  SMediaObject* letterReadButton[2] = {};
  SMediaObject* repairButton[2] = {};
  const Daxo::Image* equipButtons[2][2] = {};
  SMediaObject* bookOkButton[2] = {};
  SMediaObject* noItemPicture = nullptr;
  SMediaObject* questSolvedMark = nullptr;
  SMediaObject* pair3350[2] = {};
  SMediaObject* pairs4092[10][2] = {};
  SMediaObject* triple3378[3] = {};
  SMediaObject* triple3381[3] = {};
  SMediaObject* triple3823[3] = {};
  SMediaObject* triple3826[3] = {};
  SMediaObject* itemEquippedMark = nullptr;
  SMediaObject* itemEquippableMark = nullptr;
  SMediaObject* itemCannotEquipMark = nullptr;
  SMediaObject* spellbookCancelButton[2] = {};
  SMediaObject* spellbookCastButton[2] = {};
  SMediaObject* mapIcons[kMapIconCount] = {};
  SMediaObject* mapCancelButton[2] = {};
  SMediaObject* mapWorldButton[2] = {};
  SMediaObject* mapLocalButton[2] = {};
  SMediaObject* worldMapMarkers[2] = {};
  SMediaObject* potionCancelButton[2] = {};
  SMediaObject* potionDrinkButton[2] = {};
  SMediaObject* picture3484 = nullptr;
  SMediaObject* picture3485 = nullptr;
  SMediaObject* damagedOverlay = nullptr;
  SMediaObject* poisonedOverlay = nullptr;
  SMediaObject* playerEquipPicture = nullptr;
  SMediaObject* picture4089 = nullptr;
  SMediaObject* picture4090 = nullptr;
  SMediaObject* picture4091 = nullptr;
  SMediaObject* lockpickButton[2] = {};
  SMediaObject* itemsModeDescButton[2] = {};
  SMediaObject* itemsModePicButton[2] = {};
  SMediaObject* picture3495 = nullptr;
  SMediaObject* picture3496 = nullptr;
  SMediaObject* picture3497 = nullptr;
  SMediaObject* picture3498 = nullptr;
  SMediaObject* defaultPicture = nullptr;  // shown where a control has no picture of its own
  SMediaObject* picture3081 = nullptr;
  SMediaObject* picture3080 = nullptr;
  SMediaObject* picture3082 = nullptr;
  SMediaObject* picture4081 = nullptr;
  SMediaObject* itemDescUpButton[2] = {};
  SMediaObject* itemDescDownButton[2] = {};
  SMediaObject* targetPicture = nullptr;
  // The ground the target panels tile under their names: light, where `background` is dark under the
  // light texts of the dialogs, since a friendly name's dark green reads on no dark ground.
  SMediaObject* targetPanel = nullptr;
  SMediaObject* pair4154[2] = {};
  SMediaObject* pair4156[2] = {};
  SNinePatch frame3550;
  SMediaObject* picture3657 = nullptr;
  SMediaObject* campfireFrames[8] = {};
  SMediaObject* triple3518[3] = {};
  SMediaObject* cardBackground = nullptr;
  SMediaObject* cardBacks[3] = {};
  SMediaObject* cardPictures[2] = {};
  SMediaObject* cardEmpty = nullptr;
  SMediaObject* markEmpty = nullptr;
  SMediaObject* markDamage = nullptr;
  SMediaObject* markAttack = nullptr;
  SMediaObject* cancelButton[2] = {};
  SNinePatch frame3540;
  SBorderSet borderSet8;
  SBorderSet selectBorder;
  SBorderSet interiorLargeBorder;
  const Daxo::Image* interiorButton[2] = {};
  SBorderSet travelLargeBorder;
  SBorderSet stoneBorder;
  SBorderSet stone2Border;
  SBorderSet patternBorder;
  const Daxo::Image* spellMoreButtons2[2][2] = {};
  const Daxo::Image* raceHeads[6] = {};
  const Daxo::Image* potionMoreButtons[2][2] = {};
  const Daxo::Image* menuButton[2] = {};
  const Daxo::Image* statusIcons[4] = {};
  const Daxo::Image* checkBoxPictures[4] = {};
  const Daxo::Image* potionCategoryButtons[5][2] = {};
  const Daxo::Image* scrollCategoryButton[2] = {};
  const Daxo::Image* playerEquip2Picture = nullptr;
  const Daxo::Image* transparentButton[2] = {};
  const Daxo::Image* itemEquipped2Mark = nullptr;
  const Daxo::Image* weaponSetButtons[2][2] = {};
  const Daxo::Image* monsterMapIcon = nullptr;

  // Resource ids of the ship-travel animation's frames; the dialog loads the pictures itself.
  std::string travelPictureIds[16];

  std::unique_ptr<SSound> clickSound;
  std::unique_ptr<SSound> resultClickSound;

 private:
  void LoadEngineImages();
  void LoadInterfaceSounds(PdbFile& gameData);
};
