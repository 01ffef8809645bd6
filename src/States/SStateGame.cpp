#include "States/SStateGame.h"

#include "Core/SArchive.h"
#include "Game/SGameContext.h"

SStateGame::SStateGame() = default;

SStateGame::~SStateGame() = default;

void SStateGame::Attach(SGame* owner) {
  SWindow::Attach(owner);
}

void SStateGame::Reset() {
  gameRunning = 0;
  facing = 0;
  cellX = cellY = previousCellX = previousCellY = 0;
  lastStepDirection = 0;
  gameMinutes = 0;
  cloudLevel = 0;
  skyName.clear();
  rainStrength = rainTarget = rainCountdown = rainDirection = 0;
  playMode = 1;
  jailFlag = jailStart = 0;
  jailMapName.clear();
  surfaceWindowOffset = 0;
  world = nullptr;
  map = nullptr;
  events.clear();
}

// ---- The event queue and the gauges

void SStateGame::QueueMessage(const char* text, int32_t buttonMask, const char* sound) {
  SGameEvent event;
  event.kind = SGameEvent::kMessage;
  event.text = text != nullptr ? text : "";
  event.buttonMask = buttonMask;
  event.sound = sound != nullptr ? sound : "bsnd_click";
  events.push_back(std::move(event));
}

void SStateGame::AppendToLastMessage(const char* text, int32_t colourIndex) {
  if (events.empty() || events.back().kind != SGameEvent::kMessage) QueueMessage("", 0, nullptr);
  SGameEvent& last = events.back();
  if (text != nullptr) last.text += text;
  last.textColour = colourIndex;
}

void SStateGame::QueueShipTravel(const char* target, const char* text) {
  SGameEvent event;
  event.kind = SGameEvent::kShipTravel;
  event.target = target != nullptr ? target : "";
  event.text = text != nullptr ? text : "";
  events.push_back(std::move(event));
}

void SStateGame::QueueEvent(const SGameEvent& event) {
  events.push_back(event);
}

void SStateGame::SetHealthGauge(int32_t percent, const std::string& label) {
  healthPercent = percent;
  healthLabel = label;
}

void SStateGame::SetManaGauge(int32_t percent, const std::string& label) {
  manaPercent = percent;
  manaLabel = label;
}

void SStateGame::UpdateHandSprites() {
  ++handSpriteUpdates;
}

bool SStateGame::IsBusy() const {
  return busy || modalChild != nullptr;
}

void SStateGame::ReleaseHeldInput() {}

Rect SStateGame::GetViewRect() const {
  return Rect{viewX, viewY, viewWidth, viewHeight};
}

void SStateGame::ReceiveMediaTables(const SMediaTables& tables) {
  dungeonView.images = tables.pictures;
  dungeonView.rawBitmaps = tables.rawPictures;
  dungeonView.variants = tables.variants;
  dungeonView.variantPalettes = tables.variantData;
  pictureFlags = tables.pictureFlags;
  pictureFlagCount = tables.pictureFlags != nullptr ? tables.pictureCount : 0;
}

void SStateGame::ClearHandSprites() {
  dungeonView.offHandImage = 0;
  dungeonView.offHandVariant = 0;
  dungeonView.mainHandImage = 0;
  dungeonView.mainHandVariant = 0;
}

void SStateGame::LookUpSpecialPictures() {}

void SStateGame::SaveState(SArchive& archive, int) {
  SaveBlock block;
  block.facing = facing;
  block.cellX = cellX;
  block.cellY = cellY;
  block.previousCellX = previousCellX;
  block.previousCellY = previousCellY;
  block.drawDistance = game != nullptr ? SGameContext(game).ViewRadius() : 7;
  block.lastStepDirection = lastStepDirection;
  block.gameMinutes = gameMinutes;
  block.cloudLevel = cloudLevel;
  block.skyName = skyName;
  block.rainStrength = rainStrength;
  block.rainTarget = rainTarget;
  block.rainCountdown = rainCountdown;
  block.rainDirection = rainDirection;
  block.playMode = playMode;
  block.jailFlag = jailFlag;
  block.jailStart = jailStart;
  block.jailMapName = jailMapName;
  WriteBlock(archive, block);
}

void SStateGame::LoadState(SArchive& archive, int version) {
  SaveBlock block;
  ReadBlock(archive, version, block);
  if (archive.HasFailed()) return;
  facing = block.facing;
  cellX = block.cellX;
  cellY = block.cellY;
  previousCellX = block.previousCellX;
  previousCellY = block.previousCellY;
  lastStepDirection = block.lastStepDirection;
  gameMinutes = block.gameMinutes;
  cloudLevel = block.cloudLevel;
  skyName = block.skyName;
  rainStrength = block.rainStrength;
  rainTarget = block.rainTarget;
  rainCountdown = block.rainCountdown;
  rainDirection = block.rainDirection;
  playMode = block.playMode;
  jailFlag = block.jailFlag;
  jailStart = block.jailStart;
  jailMapName = block.jailMapName;
  surfaceWindowOffset = (game != nullptr ? SGameContext(game).ViewRadius() : 7) - block.drawDistance;
}

void SStateGame::ApplySurfaceWindowOffset() {
  cellX += surfaceWindowOffset;
  cellY += surfaceWindowOffset;
  previousCellX += surfaceWindowOffset;
  previousCellY += surfaceWindowOffset;
}

void SStateGame::AdvanceHours(int32_t hours) {
  gameMinutes += uint32_t(hours) * 60u;
}

int32_t SStateGame::GetMessageWidth() const {
  // Before the view is laid out (a box over the front end), the screen stands in for it.
  const SGameContext context(game);
  return MessageWidth(viewWidth > 0 ? viewWidth : context.LogicalWidth(), context.ScreenLayoutCode());
}
