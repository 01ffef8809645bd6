// Area music and the ambient sounds of the map objects around the player.
#include <algorithm>
#include <cstdlib>

#include "Game/SDungeonMap.h"
#include "Game/SGameContext.h"
#include "Game/SMapCell.h"
#include "Game/SMapCellLayer.h"
#include "Game/SSoundManager.h"
#include "MapObjects/SMapObject.h"
#include "Objects/SMonsterType.h"
#include "Objects/SSounds.h"
#include "States/SStateDialogInterior.h"
#include "States/SStateGame.h"
#include "States/SStateScene.h"
#include "hss/hssSpeaker.h"

namespace {

constexpr uint8_t kSoundWallKind = 5;
constexpr uint8_t kAmbientKind = 33;

// An empty name counts as no sound, just like a null one.
bool HasSound(const SMapObject* object) {
  return object != nullptr && object->sound1 != nullptr && object->sound1[0] != 0;
}

// ---- Random ambient sound (h64). A kind-43 object sounds by day when its first placement value is
// not 0 and by night when its second is not.
constexpr uint8_t kRandomSoundKind = 43;

bool IsRandomSoundSource(const SMapObject* object, bool day) {
  return HasSound(object) && object->kind == kRandomSoundKind && (day ? object->place0 : object->place1) != 0;
}
// ---- End of the random ambient sound.

}  // namespace

// ---- Music

std::string SStateGame::ChooseMusic() const {
  // The choice runs from the most specific state to the least: an open interior or scene brings
  // its own key, any other foreign state gets the main theme, and only while this state is current
  // do threat, map and time of day decide.
  const SGameContext context(game);
  const SState* current = context.CurrentState();
  const SStateDialogInterior* interior = context.InteriorState();
  const SStateScene* scene = context.SceneState();
  // The null tests matter: with no current state and no interior the two pointers would compare
  // equal and the null one would be read.
  if (current != nullptr && interior != nullptr && current == interior) return interior->musicKey;
  if (current != nullptr && scene != nullptr && current == scene) return scene->music;
  if (current != this) return "bmus_main";
  // A threat outranks the place, so the fight music plays on the surface and below alike.
  if (threatCounter > 0) return "bmus_fight";
  if (map == nullptr || !map->IsSurfaceTile()) return "bmus_dungeon";
  return IsDay() ? "bmus_surfaceday" : "bmus_surfacenight";
}

// Safe to call repeatedly: a piece that is already playing under the chosen name is left alone, or
// resumed if it was paused. Only a new name or an earlier StopMusic leads to a fresh start.
void SStateGame::UpdateMusic() {
  if (game == nullptr) return;
  const SGameContext context(game);
  SSoundManager* sound = context.Sound();
  // Without a mixer nothing plays and nothing is remembered as playing.
  if (sound == nullptr) return;
  const std::string name = ChooseMusic();
  if (name == musicName && musicStopped == 0) {
    if (musicPaused != 0) {
      if (musicChannel >= 0 && sound->GetSpeaker() != nullptr)
        sound->GetSpeaker()->ResumeChannel(musicChannel);
      musicPaused = 0;
    }
    return;
  }
  // Both flags go before the new start, otherwise the next call would resume or restart a piece
  // that has only just begun.
  musicPaused = musicStopped = 0;
  musicName = name;
  if (musicChannel >= 0) sound->StopChannel(musicChannel);
  const int channel = context.Sounds().PlayMusic(name.c_str());
  musicChannel = channel >= 0 ? channel : -1;
}

// The name is kept and musicStopped set instead, which makes the next UpdateMusic start the piece
// again even if the choice has not changed.
void SStateGame::StopMusic() {
  if (musicChannel < 0) return;
  musicStopped = 1;
  if (game != nullptr) {
    if (SSoundManager* sound = SGameContext(game).Sound()) sound->StopChannel(musicChannel);
  }
  musicChannel = -1;
}

// Only the music is really paused and can resume on its channel. The ambient voices are stopped
// and forgotten, so they return only when RefreshAmbientSounds scans the window again.
void SStateGame::PauseSounds(bool pauseMusic, bool stopRainLoop) {
  if (stopRainLoop) StopRainSound();
  SSoundManager* sound = game != nullptr ? SGameContext(game).Sound() : nullptr;
  if (pauseMusic && musicChannel >= 0) {
    musicPaused = 1;
    if (sound != nullptr && sound->GetSpeaker() != nullptr) sound->GetSpeaker()->PauseChannel(musicChannel);
  }
  for (auto voice = ambientVoices.rbegin(); voice != ambientVoices.rend(); ++voice) {
    if (sound != nullptr && voice->channel >= 0) sound->StopChannel(voice->channel);
  }
  ambientVoices.clear();
}

// ---- Ambient sounds

const SStateGame::AmbientVoice* SStateGame::FindAmbientVoice(const SSound* sound, int32_t level) const {
  for (const AmbientVoice& voice : ambientVoices) {
    if (voice.sound == sound && voice.level == level) return &voice;
  }
  return nullptr;
}

// Sources with the same sound at the same level share one voice; the same sound at another level
// gets a voice of its own.
void SStateGame::PlayAmbient(const char* name, int32_t x, int32_t y, int32_t levelCut) {
  if (name == nullptr || game == nullptr) return;
  SSounds& sounds = SGameContext(game).Sounds();
  SSound* sound = sounds.Find(name);
  if (sound == nullptr) return;
  // The cut lowers the volume but keeps it at 1 or more: a proximity volume of 40 with a cut of 5
  // plays at 35, and one of 3 with a cut of 6 plays at 1.
  const int32_t level = std::max(GetProximityVolume(x, y) - levelCut, 1);
  if (FindAmbientVoice(sound, level) != nullptr) return;
  const int channel = sounds.PlayEntry(sound, level, true, false);
  ambientVoices.push_back(AmbientVoice{channel, level, sound});
}

// Rebuilds the voices from nothing after PauseSounds has emptied the list. Rain and music come
// before the cell test, so they are updated even when the window holds no cells.
void SStateGame::RefreshAmbientSounds(bool restartRainLoop) {
  PauseSounds(false, restartRainLoop);
  UpdateRainSound();
  UpdateMusic();
  randomSoundObject = nullptr;
  if (GetCell(0, 0) == nullptr) return;
  // The scan covers up to 15 by 15 cells, cut at the window's edges: with cellY at 3 it starts at
  // row 0 rather than -4. The cell reads below rely on this clamp.
  const int32_t top = std::max(cellY - 7, 0), bottom = std::min(cellY + 7, windowSize - 1);
  const int32_t left = std::max(cellX - 7, 0), right = std::min(cellX + 7, windowSize - 1);
  for (int32_t y = top; y <= bottom; ++y) {
    for (int32_t x = left; x <= right; ++x) {
      const SMapCell& cell = *GetCell(x, y);
      SDungeonMap* holder = GetMapAt(x, y);
      auto entryOf = [&](uint8_t id) -> const SMapEntry* {
        return holder != nullptr && id != 0 ? holder->FindEntryById(id) : nullptr;
      };
      // A kind-33 object is asked for its sound even without a sound1 of its own; PlayAmbient
      // ignores a null answer.
      const SMapObject* centre = cell.GetSection3Object();
      if (centre != nullptr && (HasSound(centre) || centre->kind == kAmbientKind))
        PlayAmbient(centre->GetAmbientSound(entryOf(cell.section3Entry), &cell), x, y, 5);
      // The first source found is taken without a roll. Each later one replaces the current choice
      // on a roll of 51 or more, so one object at most is left at the end.
      if (IsRandomSoundSource(centre, IsDay()) && (randomSoundObject == nullptr || CombatRandom(100) >= 51)) {
        randomSoundObject = centre;
        randomSoundX = x;
        randomSoundY = y;
      }
      if (centre != nullptr && centre->kind == kSoundWallKind) {
        for (int side = 0; side < 4; ++side) {
          const SMapObject* wall = cell.GetSideObject(side);
          if (HasSound(wall))
            PlayAmbient(wall->GetAmbientSound(entryOf(cell.sideEntry[side]), &cell), x, y, 5);
        }
      }
      // The layer's objects are cut by 6 instead of 5. Here the centre object must have a sound
      // itself, or the cell's layer walls are skipped as well.
      const SMapCellLayer* layer = GetLayerCell(x, y);
      const SMapObject* upper = layer != nullptr ? layer->GetSection3Object() : nullptr;
      if (!HasSound(upper)) continue;
      PlayAmbient(upper->GetAmbientSound2(entryOf(layer->section3Entry), &cell), x, y, 6);
      if (upper->kind != kSoundWallKind) continue;
      for (int side = 0; side < 4; ++side) {
        const SMapObject* wall = layer->GetSideObject(side);
        if (HasSound(wall))
          PlayAmbient(wall->GetAmbientSound2(entryOf(layer->sideEntry[side]), &cell), x, y, 6);
      }
    }
  }
}

// ---- Random ambient sound (h64)

void SStateGame::PlayRandomAmbientSound() {
  // With both a creature and an object at hand a roll above 50 picks the creature; with only one
  // of them that one plays without a roll. The volume is worked out now, so it follows the party's
  // present distance from the stored cell.
  if (game == nullptr) return;
  const bool creature = creatureSoundType != nullptr;
  const bool object = randomSoundObject != nullptr;
  if (creature && (!object || CombatRandom(100) > 50)) {
    creatureSoundType->PlayVoice(GetProximityVolume(creatureSoundX, creatureSoundY));
  } else if (object) {
    SGameContext(game).Sounds().Play(randomSoundObject->sound1,
                                     GetProximityVolume(randomSoundX, randomSoundY), false);
  }
}
