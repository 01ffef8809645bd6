// The exploration state's event queue: events run one at a time when the player is idle; message
// boxes and questions wait for their answer before the next one runs.
#include <bit>
#include <cstring>
#include <utility>

#include "Daxo/Memory/FatalError.h"
#include "Game/SControlPictures.h"
#include "Game/SDungeonWorld.h"
#include "Game/SEngineManager.h"
#include "Game/SGame.h"
#include "Game/SGameContext.h"
#include "MapObjects/SMapObjectDoor.h"
#include "Objects/SSounds.h"
#include "States/SStateGame.h"
#include "States/SStateScene.h"

namespace {

constexpr int32_t kEventsYesNo = SMessageBox::kYes | SMessageBox::kNo;

// Must copy the same fields as RestoreContext: one saved here but not restored there, or the
// reverse, would leave a script running with a mixed context after an answer.
void SaveContext(const SEngineManager& engine, SScriptCallContext& into) {
  into.kind = engine.callContextKind;
  into.x = engine.callContextX;
  into.y = engine.callContextY;
  into.side = engine.callContextSide;
  into.layer = engine.callContextLayer;
  into.eventCode = engine.eventCode;
  into.words[0] = engine.callContext[0];
  into.words[1] = engine.callContext[1];
  into.entry = engine.contextEntry;
  into.monster = engine.contextMonster;
  into.map = engine.contextMap;
  into.object = engine.contextObject;
  into.cell = engine.contextCell;
  into.npc = engine.contextNpc;
}

// Puts back the context saved with a question, so that the entry script run by OnDialogResult sees
// the state it was asked in, whatever ran in between.
void RestoreContext(const SScriptCallContext& from, SEngineManager& engine) {
  engine.callContextKind = from.kind;
  engine.callContextX = from.x;
  engine.callContextY = from.y;
  engine.callContextSide = from.side;
  engine.callContextLayer = from.layer;
  engine.eventCode = from.eventCode;
  engine.callContext[0] = from.words[0];
  engine.callContext[1] = from.words[1];
  engine.contextEntry = from.entry;
  engine.contextMonster = from.monster;
  engine.contextMap = from.map;
  engine.contextObject = from.object;
  engine.contextCell = from.cell;
  engine.contextNpc = from.npc;
}

}  // namespace

void SStateGame::CaptureQuestionContext(SGameEvent& event) const {
  // Only a box with two or more buttons is a question whose answer goes back to a script. The
  // count is of set bits in the low 16: a mask of 0x6 has two and is captured, 0x4 has one and is
  // not.
  if (std::popcount(uint32_t(event.buttonMask) & 0xFFFFu) < 2 || game == nullptr) return;
  const SEngineManager* engine = SGameContext(game).EngineManager();
  if (engine == nullptr) return;
  // The copy travels inside the event, because the engine's context may change while the event
  // waits in the queue.
  SaveContext(*engine, event.scriptContext);
  event.hasScriptContext = true;
}

bool SStateGame::IsCurrentWorldId(const char* id) const {
  const SDungeonWorld* current = game != nullptr ? SGameContext(game).CurrentWorld() : world;
  if (current == nullptr || id == nullptr) return false;
  // The world's id holds at most four characters and need not end in a zero, hence the bounded
  // length. Only that many characters are compared, so a world "AB" accepts "ABC1"; an empty world
  // id matches nothing.
  const size_t length = strnlen(current->id, 4);
  return length > 0 && std::strncmp(id, current->id, length) == 0;
}

// ---- Queueing

void SStateGame::QueueMoveToMapObject(const char* target, int mode) {
  // A target outside the current world is dropped without a message. A null target is refused here
  // as well, which the string assignment below depends on.
  if (!IsCurrentWorldId(target)) return;
  SGameEvent event;
  event.kind = SGameEvent::kMoveToObject;
  event.target = target;
  event.moveMode = mode;
  events.push_back(std::move(event));
}

void SStateGame::QueueMoveQuestion(const char* target, const char* question, int mode, int flag) {
  if (!IsCurrentWorldId(target)) return;
  SGameEvent event;
  event.kind = SGameEvent::kMoveQuestion;
  event.target = target;
  event.text = question != nullptr ? question : "";
  event.moveMode = mode;
  // Stored for the answer: when set, any reply but yes makes the player step back.
  event.stepBack = flag != 0 ? 1 : 0;
  events.push_back(std::move(event));
}

void SStateGame::QueueTravel(const char* target, int mode) {
  SGameEvent event;
  event.kind = SGameEvent::kTravel;
  // A null target becomes an empty string, and an empty target sends ProcessEvent to TeleportTo
  // instead of StartTransition.
  event.target = target != nullptr ? target : "";
  event.moveMode = mode;
  events.push_back(std::move(event));
}

void SStateGame::QueueTravelFirst(const char* target, int32_t mode) {
  SGameEvent event;
  event.kind = SGameEvent::kTravel;
  event.target = target != nullptr ? target : "";
  event.moveMode = mode;
  // Goes ahead of everything waiting, so that a move the player has just agreed to runs before
  // older events.
  events.insert(events.begin(), std::move(event));
}

void SStateGame::QueueTeleport(SDungeonWorld* destinationWorld, SDungeonMap* destinationMap, int32_t x,
                               int32_t y, int32_t facingCode, int32_t mode) {
  SGameEvent event;
  // Shares its kind with QueueTravel; target is left unset, which makes ProcessEvent use the
  // world, map, position and facing given here.
  event.kind = SGameEvent::kTravel;
  event.world = destinationWorld;
  event.map = destinationMap;
  event.x = x;
  event.y = y;
  event.facing = facingCode;
  event.moveMode = mode;
  events.push_back(std::move(event));
}

void SStateGame::QueueMoveToJail(const char* prison) {
  SGameEvent event;
  event.kind = SGameEvent::kJail;
  event.target = prison != nullptr ? prison : "";
  events.push_back(std::move(event));
}

void SStateGame::QueuePlayScene(const char* scene) {
  SGameEvent event;
  event.kind = SGameEvent::kPlayScene;
  event.target = scene != nullptr ? scene : "";
  events.push_back(std::move(event));
}

// ---- Processing

void SStateGame::ProcessEvent(bool newest) {
  if (events.empty()) return;
  // The normal order is oldest first. Passing newest runs the event just added at the back, which
  // is how the question handlers show their box at once while others still wait.
  const size_t index = newest ? events.size() - 1 : 0;
  // The event is taken out before it runs, because handlers may add events or call ProcessEvent
  // again; a reference into the queue could dangle, and the erase could hit the wrong entry.
  SGameEvent event = std::move(events[index]);
  events.erase(events.begin() + std::ptrdiff_t(index));
  switch (event.kind) {
    case SGameEvent::kMoveToObject:
      MoveToMapObject(event.target.c_str(), event.moveMode);
      break;
    case SGameEvent::kMoveQuestion:
      AskMoveQuestion(event);
      break;
    case SGameEvent::kTurn:
      TurnTo(event.facing);
      break;
    case SGameEvent::kMoveTo:
      MoveToPosition(event.x, event.y);
      break;
    case SGameEvent::kTravel:
      // Mode 1 is announced by the teleport sound, unless the event is marked as having played it.
      if (event.moveMode == 1 && event.teleportSoundPlayed == 0) {
        if (game != nullptr) SGameContext(game).Sounds().Play("bsnd_spellteleport", 10, false);
        event.teleportSoundPlayed = 1;
      }
      if (!event.target.empty())
        StartTransition(event.target.c_str(), event.moveMode);
      else
        TeleportTo(event.world, event.map, event.x, event.y, event.facing, event.moveMode);
      break;
    case SGameEvent::kJail:
      SendToJail(event.target.c_str());
      break;
    case SGameEvent::kStepBack:
      StepBack();
      break;
    case SGameEvent::kMessage:
      ShowQueuedMessage(event);
      break;
    case SGameEvent::kCampQuestion:
      QueueMessage(event.text.c_str(), kEventsYesNo, "");
      ProcessEvent(true);
      // Has to follow ProcessEvent, because showing the box sets playMode to 2. Mode 11 routes the
      // answer to Camp in OnDialogResult.
      playMode = 11;
      break;
    case SGameEvent::kTalk:
      StartConversation(event.target.c_str());
      break;
    case SGameEvent::kLockQuestion:
      // A door passes itself as map object and door.
      AskLockQuestion(event.text.c_str(), event.entry, event.object,
                      dynamic_cast<SMapObjectDoor*>(event.object), event.offerDisarm != 0,
                      event.offerForce != 0, event.offerOpen != 0);
      break;
    case SGameEvent::kPlayScene:
      PlayScene(event);
      break;
    case SGameEvent::kPickpocket:
      AskPickpocketQuestion(event);
      break;
    case SGameEvent::kShipTravel:
      OpenShipTravel(event.target.c_str(), event.text.c_str());
      break;
    default:
      // The spell events have their own handler; other kinds are taken out so that the queue never
      // stalls.
      ProcessSpellEvent(event);
      break;
  }
}

void SStateGame::PlayScene(const SGameEvent& event) {
  if (game == nullptr) return;
  const int32_t scene = SStateScene::SceneParam(game->scenes, event.target.c_str());
  // A scene name that gives 0 is ignored, and the state is neither suspended nor switched.
  if (scene == 0) return;
  // The parameters and the suspended mark are set before the switch, since the scene state may
  // already run while SwitchState is being called.
  entryParams[0] = 1;
  entryParams[1] = scene;
  entryParams[2] = entryParams[3] = 0;
  SState::suspended = 1;
  // A scene that ends as it is entered hands back at once.
  const int32_t next = SGameContext(game).SwitchState(SGame::kStateScene);
  if (next != 0) SGameContext(game).SwitchState(next);
}

void SStateGame::ShowQueuedMessage(SGameEvent& event) {
  // Done before the box opens and even when there is no game to show it in.
  ReleaseHeldInput();
  if (game == nullptr) return;
  // The box's font is the body's: a box never attached to the game has none.
  if (messageBox.game != game) messageBox.Attach(game);
  // Answers come back as the box's results, which the input routing hands to OnDialogResult.
  messageBox.parent = nullptr;
  constexpr uint32_t kDark = 0xFF151C34u;
  constexpr uint32_t kBlue = 0xFF2E3D6Eu;
  constexpr uint32_t kLight = 0xFF94D6E7u;
  const SGameContext context(game);
  messageText.width = GetMessageWidth();
  messageText.Attach(&messageBox);
  messageText.Clear();
  // The texts are shown as they are: scripts and world data never give them a format.
  for (const auto& [text, colour] : event.pieces) messageText.AddText(text.c_str(), colour, false);
  SMediaObject* background = context.Pictures().scrollFrame.pieces[4];
  messageText.Setup(kDark, kDark, kBlue, kLight, background, true);
  messageText.bulletWidth = 0;
  // A message without buttons gets an OK button, so that it can be closed.
  messageBox.Show(&messageText, event.buttonMask == 0 ? SMessageBox::kOk : event.buttonMask, false);
  messageText.Setup(kDark, kDark, kBlue, kLight, background, true);
  messageText.bulletWidth = 0;
  messageBox.modalChild = nullptr;
  messageBox.hoveredControl = nullptr;
  messageText.Start();
  // Copied to the state because the event is local to ProcessEvent and is gone by the time the
  // player answers.
  questionHasScriptContext = event.hasScriptContext;
  questionContext = event.scriptContext;
  activeDialog = &messageBox;
  // Mode 2 is the plain message or script question. Handlers asking something else overwrite it
  // after this method returns.
  playMode = 2;
  if (!event.sound.empty())
    context.Sounds().Play(event.sound.c_str(), event.sound == "bsnd_click" ? 8 : 10, false);
}

void SStateGame::AskMoveQuestion(const SGameEvent& event) {
  // The question is queued and shown at once through the newest event; the mode and the move's
  // details are set afterwards, so that showing the box cannot replace them.
  QueueMessage(event.text.c_str(), kEventsYesNo, "");
  ProcessEvent(true);
  playMode = 3;
  transitionTarget = event.target;
  moveMode = event.moveMode;
  questionStepBack = event.stepBack != 0;
}

int32_t SStateGame::OnDialogResult(int32_t result) {
  // Runs before the answer is acted on, so that an action which opens another box or sets its own
  // playMode is not undone by the reset to 1.
  auto closeBox = [this] {
    activeDialog = nullptr;
    messageText.Clear();
    playMode = 1;
  };
  // The playMode left by whoever opened the box decides what the result means.
  switch (playMode) {
    case 2: {
      // A box with a single button is only a notice: it closes and no script runs.
      const bool question = messageBox.buttonCount >= 2;
      closeBox();
      if (!question || game == nullptr) break;
      SEngineManager* engine = SGameContext(game).EngineManager();
      if (engine == nullptr) break;
      // Must come before RunEntryScript, which would otherwise run with whatever context the
      // engine was last given.
      if (questionHasScriptContext) RestoreContext(questionContext, *engine);
      // The script sees 1 for OK or yes and 2 for every other result.
      engine->currentAnswer = result == SMessageBox::kOk || result == SMessageBox::kYes ? 1 : 2;
      engine->RunEntryScript();
      break;
    }
    case 3:
      closeBox();
      if (result == SMessageBox::kYes) {
        // A move with a mode goes through the front of the queue as a travel event; mode 0 moves
        // at once.
        if (moveMode != 0)
          QueueTravelFirst(transitionTarget.c_str(), moveMode);
        else
          MoveToMapObject(transitionTarget.c_str(), 0);
      } else if (questionStepBack) {
        StepBack();
      }
      break;
    case 9:
      closeBox();
      // Any result other than these three just closes the box and leaves the lock alone.
      if (result == SMessageBox::kOpen)
        OpenLock();
      else if (result == SMessageBox::kDisarm)
        TryDisarm();
      else if (result == SMessageBox::kForce)
        OpenLockpick();
      break;
    case 11:
      closeBox();
      if (result == SMessageBox::kYes) Camp();
      break;
    case 13:
      closeBox();
      // Every answer but yes hands the target, if there is one, to StopTownsperson.
      if (result == SMessageBox::kYes)
        Pickpocket();
      else if (pickpocketTarget != nullptr)
        StopTownsperson(*pickpocketTarget);
      break;
    case 14:
    case 15:
    case 16:
      // These modes drop the dialog without clearing messageText.
      activeDialog = nullptr;
      playMode = 1;
      break;
    default:
      // A result in any other mode means that no known dialog was open, which is treated as fatal.
      FATAL_ERROR("States/SStateGame", 3240);
  }
  return 0;
}
