/*
 * Fills, checks and frees a catalogue of interface pictures and two click sounds. One table,
 * ForEachDatabaseSlot, pairs each database slot with its record number; loading and releasing both
 * walk it, so they cover the same slots. LoadControlPictures runs that walk, then fetches the
 * images the resource system keeps, stores the travel frames as ids and reads the sounds.
 * CheckGamePictureFiles stands apart: it needs no catalogue object and stops the program at the
 * first missing or damaged picture file. Releasing the pictures leaves the sounds alone; they have
 * a release of their own.
 */
#include "Game/SControlPictures.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "Core/GamePictures.h"
#include "Core/PdbFile.h"
#include "Core/ResourcePicture.h"
#include "Core/WorldPath.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/Memory/FatalError.h"
#include "Daxo/ResourceSystem/ResourceEntry.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/CreatureSprites.h"
#include "Game/SMediaObject.h"
#include "Objects/SSound.h"

namespace {

// Used twice: as the record of the second letterReadButton slot, and as the moment in the load at
// which the equip buttons are fetched. One constant keeps the two in step.
constexpr uint16_t kLetterReadPressedRecord = 3275;

// Fills consecutive slots from the first one on, in list order. No length is passed, so the array
// must have room for the whole list; slots after the last id keep what they held.
void Pictures(const Daxo::Image** slots, std::initializer_list<const char*> ids) {
  for (const char* id : ids) *slots++ = Picture(id);
}

}  // namespace

// Works in three passes: the files below the game's own folders, the ids named in code, and the
// creature frames. A missing file is fatal in the second pass, where the code asks for the id by
// name.
void SControlPictures::CheckGamePictureFiles() {
  Daxo::ResourceSystem& resources = Daxo::ResourceSystem::Instance();
  std::vector<std::string> ids;
  // CheckResource gives an empty text for a good picture; otherwise the text is the reason, and
  // `file` names the file for the message.
  auto check = [&](const std::string& id) {
    std::string file;
    const std::string fault = Daxo::Image::CheckResource(resources, id, file);
    if (!fault.empty())
      FATAL_ERROR_DETAIL("Game/SControlPictures", 214, "Damaged picture \"%s\": %s", file.c_str(),
                         fault.c_str());
  };
  // A file of another kind among them (a font, a text) is no picture the game asks for.
  for (const char* folder : {"controls", "fonts", "program"}) {
    resources.ListResourcesBelow(folder, ids);
    for (const std::string& id : ids) {
      const Daxo::ResourceEntry* entry = resources.FindEntry(id);
      // A picture file is recognised by its extension's factory being Daxo::Image::Create, so a
      // new picture format is covered as soon as it is registered with that factory.
      if (entry != nullptr && resources.FactoryOf(entry->GetExtension()) == &Daxo::Image::Create) check(id);
    }
  }
  // Each picture the code loads by id: one that no file holds would end the game where it is first
  // needed.
  std::unordered_set<std::string_view> seen;
  for (const char* id : GamePictures::Ids()) {
    // An id that several places load is checked once. The set holds views, not copies, so the id
    // texts must outlive the loop.
    if (!seen.insert(id).second) continue;
    // Tested before the header check, so that an absent file is reported with the places searched
    // and not as a damaged one.
    if (resources.FindEntry(id) == nullptr)
      FATAL_ERROR_DETAIL("Game/SControlPictures", 215,
                         "Missing picture \"%s\": no file holds it (searched: %s)", id,
                         resources.DescribeLocations().c_str());
    check(id);
  }
  // A creature's frame that no file holds is left out of its set.
  CreatureSprites::BuildTable();
  for (const auto& [setName, set] : CreatureSprites::GetTable())
    for (const std::string& frame : set->frames) {
      // The table holds frames as world paths; they are turned into resource ids before the
      // lookup.
      const std::string id = WorldPath::FromString(frame);
      if (resources.FindEntry(id) != nullptr) check(id);
    }
}

// Defined here, not in the header, because the header only declares SSound and the unique_ptr
// members need the complete type. The same holds for the destructor.
SControlPictures::SControlPictures() = default;

// The database pictures sit in raw pointers and must be freed by hand; the sounds go with their
// unique_ptrs, and the engine images are not ours to delete.
SControlPictures::~SControlPictures() {
  ReleaseControlPictures();
}

// The one list of which record belongs in which slot. A database picture added to the class needs
// a line here, or it is neither loaded nor freed. The slot is passed by reference so that the
// visitor can fill or clear it.
void SControlPictures::ForEachDatabaseSlot(
    const std::function<void(SMediaObject*& slot, uint16_t record)>& visit) {
  auto one = [&](SMediaObject*& slot, int id) { visit(slot, uint16_t(id)); };
  // Record ids in slot order; -1 leaves a slot (the centre of a frame) out.
  auto group = [&](SMediaObject** slots, std::initializer_list<int> ids) {
    for (int id : ids) {
      // The slot pointer moves on for -1 as well, so the ids behind a gap still land on their own
      // pieces.
      if (id >= 0) visit(*slots, uint16_t(id));
      ++slots;
    }
  };
  // Eight consecutive records around an empty centre: for 3090, pieces 0 to 3 take 3090 to 3093,
  // piece 4 is skipped and pieces 5 to 8 take 3094 to 3097.
  auto frame = [&](SNinePatch& patch, int first) {
    group(patch.pieces,
          {first, first + 1, first + 2, first + 3, -1, first + 4, first + 5, first + 6, first + 7});
  };
  // Nine consecutive records with the centre among them: for 3015, pieces 0 to 8 take 3015 to
  // 3023.
  auto panel = [&](SNinePatch& patch, int first) {
    for (int i = 0; i < 9; ++i) visit(patch.pieces[i], uint16_t(first + i));
  };

  one(background, 3200);
  panel(scrollFrame, 3015);
  // The records of the normal and the pressed button alternate, so each of the two takes every
  // second number: 4069, 4071, 4073 here and 4070, 4072, 4074 for the pressed one.
  group(messageButton.pieces, {4069, 4071, 4073});
  group(messageButtonPressed.pieces, {4070, 4072, 4074});
  frame(frame3090, 3090);
  frame(frame3100, 3100);
  frame(frame3120, 3120);
  group(buttonPieces4075.pieces, {4075, 4077, 4079});
  group(buttonPiecesPressed4076.pieces, {4076, 4078, 4080});
  group(stoneButton, {4143, 4144});
  frame(frame3150, 3150);
  group(pair3160, {3160, 3161});
  group(pair3162, {3162, 3163});
  group(pair3170, {3170, 3171});
  group(pair3172, {3172, 3173});
  frame(frame3190, 3190);
  frame(frame3500, 3500);
  frame(frame3510, 3510);
  panel(frame3140, 3140);
  frame(frame3210, 3210);
  group(moreUpButton, {3220, 3221});
  group(moreDownButton, {3222, 3223});
  group(spellMoreUpButton, {3330, 3331});
  group(spellMoreDownButton, {3332, 3333});
  group(arrowUp10Button, {3334, 3335});
  group(arrowDown10Button, {3336, 3337});
  group(exitButton, {3224, 3225});
  group(okButton, {3324, 3325});
  group(pair3326, {3326, 3327});
  group(pair3287, {3287, 3288});
  group(buyButton, {3226, 3227});
  group(sellButton, {3228, 3229});
  group(pickUpButton, {3236, 3237});
  group(dropButton, {3238, 3239});
  // Each tab takes two neighbouring records; the last, i = 4, takes 3248 and 3249.
  for (int i = 0; i < 5; ++i) group(inventoryModeTabs[i], {3240 + 2 * i, 3241 + 2 * i});
  group(buttonPieces4145.pieces, {4145, 4147, 4149});
  group(buttonPiecesPressed4146.pieces, {4146, 4148, 4150});
  // Written out because the numbers follow no single formula: the seventh row takes 3264, 3265 and
  // 3298, and the eighth goes back to 3262, 3263 and 3297.
  static const int categories[9][3] = {{3250, 3251, 3291}, {3252, 3253, 3292}, {3254, 3255, 3293},
                                       {3256, 3257, 3294}, {3258, 3259, 3295}, {3260, 3261, 3296},
                                       {3264, 3265, 3298}, {3262, 3263, 3297}, {3266, 3267, 3299}};
  for (int i = 0; i < 9; ++i)
    group(itemCategoryButtons[i], {categories[i][0], categories[i][1], categories[i][2]});
  group(pair3284, {3284, 3285});
  group(pair3282, {3282, 3283});
  one(picture3286, 3286);
  group(plusButton, {4112, 4113});
  group(plusBlockedButton, {4114, 4115});
  group(questStateIcons, {3300, 3301, 3302});
  // Two adjoining runs of nine, 3030 to 3038 and 3039 to 3047; a frame with another number of
  // pieces would run into its neighbour.
  panel(frame3030, 3030);
  panel(frame3039, 3039);
  for (int i = 0; i < 7; ++i) group(spellCategoryButtons[i], {3310 + 2 * i, 3311 + 2 * i});
  group(pieces4082.pieces, {4082, 4083, 4084});
  group(pieces4085.pieces, {4085, 4086, 4087});
  one(picture3346, 3346);
  group(alchemyButton, {3270, 3271});
  group(bookReadButton, {3272, 3273});
  group(letterReadButton, {3274, kLetterReadPressedRecord});
  group(repairButton, {3280, 3281});
  group(bookOkButton, {3347, 3348});
  one(noItemPicture, 3349);
  one(questSolvedMark, 3352);
  group(pair3350, {3350, 3351});
  // Twenty records in ten pairs, from 4092 and 4093 up to 4110 and 4111.
  for (int i = 0; i < 10; ++i) group(pairs4092[i], {4092 + 2 * i, 4093 + 2 * i});
  group(triple3378, {3378, 3379, 3380});
  group(triple3381, {3381, 3382, 3383});
  group(triple3823, {3823, 3824, 3825});
  group(triple3826, {3826, 3827, 3828});
  one(itemEquippedMark, 4151);
  one(itemEquippableMark, 4152);
  one(itemCannotEquipMark, 4153);
  group(spellbookCancelButton, {3390, 3391});
  group(spellbookCastButton, {3392, 3393});
  // One record per icon without gaps, 4160 to 4228 for the 69 icons. A larger kMapIconCount needs
  // further records right behind these.
  for (int i = 0; i < kMapIconCount; ++i) one(mapIcons[i], kFirstMapIconRecord + i);
  group(mapCancelButton, {3470, 3471});
  group(mapWorldButton, {3472, 3473});
  group(mapLocalButton, {3474, 3475});
  group(worldMapMarkers, {3478, 3479});
  group(potionCancelButton, {3480, 3481});
  group(potionDrinkButton, {3482, 3483});
  one(picture3484, 3484);
  one(picture3485, 3485);
  one(damagedOverlay, 3486);
  one(poisonedOverlay, 3487);
  one(playerEquipPicture, 4088);
  one(picture4089, 4089);
  one(picture4090, 4090);
  one(picture4091, 4091);
  group(lockpickButton, {3489, 3490});
  group(itemsModeDescButton, {3491, 3492});
  group(itemsModePicButton, {3493, 3494});
  one(picture3495, 3495);
  one(picture3496, 3496);
  one(picture3497, 3497);
  one(picture3498, 3498);
  one(defaultPicture, 3530);
  one(picture3081, 3081);
  one(picture3080, 3080);
  one(picture3082, 3082);
  one(picture4081, 4081);
  group(itemDescUpButton, {4134, 4135});
  group(itemDescDownButton, {4136, 4137});
  one(targetPicture, 4140);
  one(targetPanel, 4141);
  group(pair4154, {4154, 4155});
  group(pair4156, {4156, 4157});
  frame(frame3550, 3550);
  one(picture3657, 3657);
  for (int i = 0; i < 8; ++i) one(campfireFrames[i], 3062 + i);
  group(triple3518, {3518, 3519, 3520});
  one(cardBackground, 3051);
  group(cardBacks, {3048, 3049, 3050});
  // The higher record comes first here: slot 0 takes 3055 and slot 1 takes 3054.
  group(cardPictures, {3055, 3054});
  one(cardEmpty, 3052);
  one(markEmpty, 3053);
  one(markDamage, 3056);
  one(markAttack, 3057);
  group(cancelButton, {3655, 3656});
  panel(frame3540, 3540);
}

// Each visited slot gets a new object without a look at what it held, so a second load must come
// after ReleaseControlPictures.
void SControlPictures::LoadControlPictures(PdbFile& gameData) {
  ForEachDatabaseSlot([&](SMediaObject*& slot, uint16_t record) {
    slot = new SMediaObject();
    slot->LoadFromRecord(gameData, record);
    // The equip buttons are engine images, yet they are fetched in the middle of the database
    // walk, when this record comes by. Were the record dropped from the walk, they would stay
    // null.
    if (record == kLetterReadPressedRecord) {
      Pictures(equipButtons[0], {"controls/inventory/equip"_picture, "controls/inventory/equipp"_picture});
      Pictures(equipButtons[1],
               {"controls/inventory/unequip"_picture, "controls/inventory/unequipp"_picture});
    }
    // Record 4074 is the last piece of messageButtonPressed. Both label colours are set when it is
    // reached; before that they are 0.
    if (record == 4074) {
      messageButtonTextColour = kMessageButtonTextColour;
      messageButtonPressedTextColour = kMessageButtonPressedTextColour;
    }
  });
  LoadEngineImages();
  static const char* const travelPictures[16] = {
      "controls/travel/travel01"_picture, "controls/travel/travel02"_picture,
      "controls/travel/travel03"_picture, "controls/travel/travel04"_picture,
      "controls/travel/travel05"_picture, "controls/travel/travel06"_picture,
      "controls/travel/travel07"_picture, "controls/travel/travel08"_picture,
      "controls/travel/travel09"_picture, "controls/travel/travel10"_picture,
      "controls/travel/travel11"_picture, "controls/travel/travel12"_picture,
      "controls/travel/travel13"_picture, "controls/travel/travel14"_picture,
      "controls/travel/travel15"_picture, "controls/travel/travel16"_picture};
  // Only the ids are kept, so the sixteen travel pictures are not loaded at this point.
  for (int i = 0; i < 16; ++i) travelPictureIds[i] = travelPictures[i];
  LoadInterfaceSounds(gameData);
}

// Within each border the ids must follow the piece order of SBorderSet, left column from top to
// bottom, then top and bottom, then the right column, because Pictures assigns by position alone.
void SControlPictures::LoadEngineImages() {
  Pictures(borderSet8.pieces, {"controls/general/border8tl"_picture, "controls/general/border8l"_picture,
                               "controls/general/border8bl"_picture, "controls/general/border8t"_picture,
                               "controls/general/border8b"_picture, "controls/general/border8tr"_picture,
                               "controls/general/border8r"_picture, "controls/general/border8br"_picture,
                               "controls/general/border8tt"_picture, "controls/general/border8lt"_picture,
                               "controls/general/border8bt"_picture, "controls/general/border8rt"_picture,
                               "controls/general/border8x"_picture});
  // Eight ids for thirteen pieces: pieces 8 to 12, the tees and the cross, stay null, as in the
  // other borders below.
  Pictures(selectBorder.pieces,
           {"controls/inventory/selectbordertl"_picture, "controls/inventory/selectborderl"_picture,
            "controls/inventory/selectborderbl"_picture, "controls/inventory/selectbordert"_picture,
            "controls/inventory/selectborderb"_picture, "controls/inventory/selectbordertr"_picture,
            "controls/inventory/selectborderr"_picture, "controls/inventory/selectborderbr"_picture});
  Pictures(interiorLargeBorder.pieces,
           {"controls/interior/largebordertl"_picture, "controls/interior/largeborderl"_picture,
            "controls/interior/largeborderbl"_picture, "controls/interior/largebordert"_picture,
            "controls/interior/largeborderb"_picture, "controls/interior/largebordertr"_picture,
            "controls/interior/largeborderr"_picture, "controls/interior/largeborderbr"_picture});
  Pictures(interiorButton, {"controls/interior/button"_picture, "controls/interior/buttonp"_picture});
  Pictures(travelLargeBorder.pieces,
           {"controls/travel/largebordertl"_picture, "controls/travel/largeborderl"_picture,
            "controls/travel/largeborderbl"_picture, "controls/travel/largebordert"_picture,
            "controls/travel/largeborderb"_picture, "controls/travel/largebordertr"_picture,
            "controls/travel/largeborderr"_picture, "controls/travel/largeborderbr"_picture});
  Pictures(stoneBorder.pieces,
           {"controls/general/border-stone-tl"_picture, "controls/general/border-stone-l"_picture,
            "controls/general/border-stone-bl"_picture, "controls/general/border-stone-t"_picture,
            "controls/general/border-stone-b"_picture, "controls/general/border-stone-tr"_picture,
            "controls/general/border-stone-r"_picture, "controls/general/border-stone-br"_picture});
  Pictures(stone2Border.pieces,
           {"controls/general/border-stone2-tl"_picture, "controls/general/border-stone2-l"_picture,
            "controls/general/border-stone2-bl"_picture, "controls/general/border-stone2-t"_picture,
            "controls/general/border-stone2-b"_picture, "controls/general/border-stone2-tr"_picture,
            "controls/general/border-stone2-r"_picture, "controls/general/border-stone2-br"_picture});
  // Three pictures serve all eight pieces: corners, sides and top and bottom.
  const char* corner = "controls/general/border-pattern-tl"_picture;
  const char* side = "controls/general/border-pattern-l"_picture;
  const char* edge = "controls/general/border-pattern-t"_picture;
  // Pieces 0, 2, 5 and 7 share the corner, 1 and 6 the side, 3 and 4 the edge.
  Pictures(patternBorder.pieces, {corner, side, corner, edge, edge, corner, side, corner});
  Pictures(spellMoreButtons2[0],
           {"controls/inventory/spellmoreup2"_picture, "controls/inventory/spellmoreup2p"_picture});
  Pictures(spellMoreButtons2[1],
           {"controls/inventory/spellmoredown2"_picture, "controls/inventory/spellmoredown2p"_picture});
  // The array is indexed by race number, which starts at 1 for the undead, so index 0 stays empty
  // and the list is stored from index 1 on. Race 2 thus finds the etherim head.
  raceHeads[0] = nullptr;
  Pictures(raceHeads + 1, {"worlds/bres/head00_raceundead"_picture, "worlds/bres/head00_raceetherim"_picture,
                           "worlds/bres/head00_raceseiry"_picture, "worlds/bres/head00_racederth"_picture,
                           "worlds/bres/head00_racenogur"_picture});
  Pictures(potionMoreButtons[0],
           {"controls/inventory/potionmoreup"_picture, "controls/inventory/potionmoreupp"_picture});
  Pictures(potionMoreButtons[1],
           {"controls/inventory/potionmoredown"_picture, "controls/inventory/potionmoredownp"_picture});
  Pictures(menuButton, {"controls/game/menu"_picture, "controls/game/menup"_picture});
  Pictures(statusIcons, {"controls/game/icon-poisoned"_picture, "controls/game/icon-diseased"_picture,
                         "controls/game/icon-cursed"_picture, "controls/game/icon-paralyzed"_picture});
  Pictures(checkBoxPictures,
           {"controls/general/checkbox-off"_picture, "controls/general/checkbox-on"_picture,
            "controls/general/checkbox-off2"_picture, "controls/general/checkbox-on2"_picture});
  static const char* const potionCategories[5][2] = {
      {"controls/potioncats/healing"_picture, "controls/potioncats/healingb"_picture},
      {"controls/potioncats/curing"_picture, "controls/potioncats/curingb"_picture},
      {"controls/potioncats/protection"_picture, "controls/potioncats/protectionb"_picture},
      {"controls/potioncats/boost"_picture, "controls/potioncats/boostb"_picture},
      {"controls/potioncats/others"_picture, "controls/potioncats/othersb"_picture}};
  for (int i = 0; i < 5; ++i)
    Pictures(potionCategoryButtons[i], {potionCategories[i][0], potionCategories[i][1]});
  Pictures(scrollCategoryButton, {"controls/spellcats/scroll"_picture, "controls/spellcats/scrollp"_picture});
  playerEquip2Picture = Picture("controls/inventory/playerequip2"_picture);
  // Both states share one picture, so this button looks the same pressed and released.
  transparentButton[0] = transparentButton[1] = Picture("controls/inventory/transparentbutton"_picture);
  itemEquipped2Mark = Picture("controls/inventory/itemequipped2"_picture);
  Pictures(weaponSetButtons[0], {"controls/game/weaponset1"_picture, "controls/game/weaponset1p"_picture});
  Pictures(weaponSetButtons[1], {"controls/game/weaponset2"_picture, "controls/game/weaponset2p"_picture});
  monsterMapIcon = Picture("controls/mapicons/monster"_picture);
}

// Reads a record for each sound and hands its ownership to the SSound, which keeps the data as
// long as it lives.
void SControlPictures::LoadInterfaceSounds(PdbFile& gameData) {
  auto load = [&](std::unique_ptr<SSound>& sound, uint16_t record) {
    std::unique_ptr<PdbRecord> data = gameData.ReadRecord(record);
    // The sounds are read without a test by design; a game database without them cannot be right.
    if (data == nullptr)
      FATAL_ERROR_DETAIL("Game/SControlPictures", 212, "Record %u is missing from \"%s\"", unsigned(record),
                         gameData.GetName().c_str());
    sound = std::make_unique<SSound>();
    sound->record = std::move(data);
  };
  load(clickSound, kClickSoundRecord);
  load(resultClickSound, kResultClickSoundRecord);
}

// Null slots are passed over and freed ones set to null, so a call at shutdown followed by the
// destructor's frees nothing twice.
void SControlPictures::ReleaseControlPictures() {
  ForEachDatabaseSlot([](SMediaObject*& slot, uint16_t) {
    if (slot == nullptr) return;
    // The record is deleted apart from the picture object, and first, since the pointer to it is
    // lost with the object.
    delete slot->record;
    delete slot;
    slot = nullptr;
  });
}

// Resetting an empty pointer does nothing, so this may run before a load or more than once.
void SControlPictures::ReleaseInterfaceSounds() {
  clickSound.reset();
  resultClickSound.reset();
}
