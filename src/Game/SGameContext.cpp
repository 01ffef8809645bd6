/*
 * Gives windows, controls and dialogs a narrow view of the running game: a context holds one SGame
 * pointer, and its methods read a field of that game, hand out a reference to it or forward the
 * call. Apart from its pointer a context keeps no state, so contexts made on the same game all see
 * each other's changes at once. The methods are const because the pointer stays the same, yet many
 * of them let the caller change the game. Except where a method tests the pointer itself, the
 * context must hold a game before it is used; IsValid tells.
 */
#include "Game/SGameContext.h"

#include "Core/Random.h"
#include "Game/SEngineManager.h"
#include "Game/SGame.h"
#include "Game/SMediaStore.h"
#include "Objects/SItemTypes.h"

// Pointers taken with get(), here and below, stay owned by the game: callers must not delete them,
// and they are null while the game holds no such object.
Display* SGameContext::GetDisplay() const {
  return game_->display.get();
}

SFont* SGameContext::GetFont() const {
  return game_->font.get();
}

PdbFile* SGameContext::GetGameData() const {
  return game_->gameData.get();
}

uint32_t SGameContext::Milliseconds() const {
  return game_->Milliseconds();
}

const Preferences& SGameContext::GetPreferences() const {
  return game_->preferences;
}

int32_t SGameContext::LogicalWidth() const {
  return game_->logicalWidth;
}

int32_t SGameContext::LogicalHeight() const {
  return game_->logicalHeight;
}

int32_t SGameContext::ScreenLayoutCode() const {
  return game_->screenLayoutCode;
}

int32_t SGameContext::ViewRadius() const {
  return game_->viewRadius;
}

int32_t SGameContext::ViewWindowSize() const {
  return game_->viewWindowSize;
}

// The game object is itself the picture catalogue, so this reference lives exactly as long as the
// game.
SControlPictures& SGameContext::Pictures() const {
  return *game_;
}

SMediaStore& SGameContext::Media() const {
  return game_->mediaStore;
}

const SFace* SGameContext::FindFace(const char* name) const {
  return game_->faces.Find(name);
}

const SMonsterAppearance* SGameContext::FindMonsterAppearance(const char* name) const {
  return game_->monsterTypes.FindAppearance(name);
}

SDungeonWorld* SGameContext::CurrentWorld() const {
  return game_->currentWorld;
}

SExplorationHost* SGameContext::Exploration() const {
  return game_->Exploration();
}

SSoundManager* SGameContext::Sound() const {
  return game_->soundManager.get();
}

// A reference to the game's own pointer, so assigning through it changes the pressed control for
// everyone, and assigning null clears it.
SCtrl*& SGameContext::PressedControl() const {
  return game_->pressedControl;
}

// A multiset can hold the same channel number several times. Erasing by value removes every copy;
// erasing by iterator removes one.
std::unordered_multiset<int32_t>& SGameContext::MusicChannels() const {
  return game_->musicChannels;
}

const std::string& SGameContext::ExecutableFolder() const {
  return game_->executableFolder;
}

Random* SGameContext::GetRandom() const {
  return game_->random.get();
}

SFileStore* SGameContext::FileStore() const {
  return game_->fileStore.get();
}

// Only swaps the pointer: the world that was current before is not released here.
void SGameContext::SetCurrentWorld(SDungeonWorld* world) const {
  game_->currentWorld = world;
}

SSounds& SGameContext::Sounds() const {
  return game_->sounds;
}

SEngineRun* SGameContext::EngineRun() const {
  return game_->engineRun.get();
}

SEngineManager* SGameContext::EngineManager() const {
  return game_->engineManager.get();
}

void SGameContext::ReleasePictureTextures() const {
  game_->ReleasePictureTextures();
}

// The static overload needs no context and takes a const game, so it gives the store read-only,
// while the member Media() gives it for changing.
const SMediaStore& SGameContext::Media(const SGame& game) {
  return game.mediaStore;
}

const SSpells& SGameContext::Spells(const SGame& game) {
  return game.spells;
}

SPlayer& SGameContext::Player() const {
  return game_->player;
}

const SItemTypes& SGameContext::ItemTypes() const {
  return game_->itemTypes;
}

SItemClass* SGameContext::FindItemClass(const char* name) const {
  return game_->FindItemClass(name);
}

SMediaObject* SGameContext::FindItemPicture(const char* className) const {
  // Two lookups: the class name gives a picture name, and that name gives the image. A class
  // without a picture name ends here with null, so FindImage is not called with a null name.
  const char* name = ItemTypes().ClassPictureName(className);
  return name != nullptr ? Media().FindImage(name) : nullptr;
}

SItemAnimation* SGameContext::FindItemAnimation(const char* name) const {
  return game_->FindItemAnimation(name);
}

SRaces& SGameContext::Races() const {
  return game_->races;
}

SClasses& SGameContext::Classes() const {
  return game_->classes;
}

SSkills& SGameContext::Skills() const {
  return game_->skills;
}

SAbilities& SGameContext::Abilities() const {
  return game_->abilities;
}

SCards& SGameContext::Cards() const {
  return game_->cards;
}

SNpcTypes& SGameContext::NpcTypes() const {
  return game_->npcTypes;
}

SNpcConversations& SGameContext::NpcConversations() const {
  return game_->npcConversations;
}

int32_t SGameContext::CardDeckChoice() const {
  return game_->cardDeckChoice;
}

uint64_t SGameContext::FrameTime() const {
  // With the clock at 1040 and the previous frame at 1000 this gives 40. The subtraction is
  // unsigned, so previousGameTime must not be later than gameTime, or the result wraps to a huge
  // number.
  return game_->gameTime - game_->previousGameTime;
}

// The same object that GetPreferences shows read-only: a change is visible there at once, while
// storing it takes a separate SavePreferences call.
Preferences& SGameContext::EditPreferences() const {
  return game_->preferences;
}

void SGameContext::SavePreferences() const {
  game_->SavePreferences();
}

SWindowHost* SGameContext::WindowHost() const {
  return game_->windowHost;
}

SStateGame* SGameContext::GameState() const {
  return game_->stateGame.get();
}

MapNoteTable& SGameContext::MapNotes(const std::string& mapName) const {
  return game_->GetMapNotes(mapName);
}

const char* SGameContext::StartEntryName() {
  return SGame::kStartEntryName;
}

void SGameContext::RunStartProgram() const {
  // Tolerates a context without a game, and does nothing for a player with no start program.
  if (game_ == nullptr || game_->player.startGameProgram.empty()) return;
  // The program is the game's own, whatever context the front end's scenes left: its messages reach
  // the exploration state, and no object of an earlier game stands for "(this)".
  if (SEngineManager* engine = game_->engineManager.get()) {
    engine->SetSceneContext();
    // Set after SetSceneContext, so that the game kind is the one in force when the script starts.
    // Without an engine manager both steps are skipped and the program still runs.
    engine->callContextKind = SEngineManager::kContextGame;
  }
  game_->scripts.Run(game_->player.startGameProgram.c_str());
}

// ---- The first-person view.
const SSkies& SGameContext::Skies() const {
  return game_->skies;
}

const SMapObjects* SGameContext::MapObjects() const {
  return &game_->mapObjects;
}

// ---- Maps and journeys
SWorldList& SGameContext::Worlds() const {
  return game_->worldList;
}

uint8_t& SGameContext::LastCastPaidWithMana() const {
  return game_->lastCastPaidWithMana;
}

// ---- Training

const char* SGameContext::GoverningAttributeName(int skill) const {
  // Attribute 1 is the fallback for a skill outside 1 to kSkillCount, which must not index the
  // rows, and for a row whose attribute is outside 1 to kAttributeCount. Skill 0 thus gives the
  // name of attribute 1, and so does a valid skill whose row holds 0.
  int attribute = 1;
  if (skill >= 1 && skill <= SPlayer::kSkillCount) attribute = game_->skills.rows[skill].attribute;
  if (attribute < 1 || attribute > SPlayer::kAttributeCount) attribute = 1;
  const char* name = game_->attributes.GetName(attribute);
  // Callers get a string they can draw or copy without a null test, even when the attribute has no
  // name.
  return name != nullptr ? name : "";
}

// ---- Alchemy (h51)
const SAlchemy& SGameContext::Alchemy() const {
  return game_->alchemy;
}

// ---- Magic and actions (h44)
int32_t SGameContext::SwitchState(int32_t code) const {
  return game_->SwitchState(code);
}

bool SGameContext::SaveToSlot(uint32_t slot) const {
  return game_->saveManager.SaveToSlot(slot);
}

const SSpellEffects& SGameContext::SpellEffects() const {
  return game_->spellEffects;
}

// ---- Living world and saves (h45)

bool SGameContext::WriteSaveFile(const char* fileName) const {
  return game_->saveManager.WriteSave(fileName);
}

bool SGameContext::LoadSaveFile(const char* fileName) const {
  return game_->saveManager.LoadSave(fileName);
}

void SGameContext::ShowMessageBox(const char* text, int32_t mask, DialogText* body, SMessageBox* box) const {
  game_->ShowMessageBox(text, mask, body, box);
}

void SGameContext::RenderFrame() const {
  game_->Render();
}

SState* SGameContext::CurrentState() const {
  return game_->currentState;
}

SStateDialogInterior* SGameContext::InteriorState() const {
  return game_->stateDialogInterior.get();
}

SStateScene* SGameContext::SceneState() const {
  return game_->stateScene.get();
}

// ---- Character sheet (h47)

SAttributes& SGameContext::Attributes() const {
  return game_->attributes;
}

const SQuests* SGameContext::Quests() const {
  // Tests the pointer first, so this one can be asked before there is a game.
  return game_ != nullptr ? &game_->quests : nullptr;
}

const SFaces& SGameContext::Faces() const {
  return game_->faces;
}

// ---- Combat (h43)
int32_t SGameContext::MoveSpeedUnit() const {
  // Zero and negative factors count as not set: 0 gives 4, while 6 gives 6. The result is
  // therefore always above zero and can serve as a divisor.
  return game_->monsterStepFactor > 0 ? game_->monsterStepFactor : 4;
}

// ---- Events and travel (h42)
SItemTypes& SGameContext::EditItemTypes() const {
  return game_->itemTypes;
}
