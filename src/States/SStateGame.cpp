/*
 * Sets up, lays out and draws the play screen, and queues the messages and ship journeys that it
 * has to show. Attach sizes the tables and gives the player a default place; Enter then starts a
 * new game or takes up the existing one, and Resume brings the screen back after another state
 * ran. All three screen entry points, Enter, Resume and Relayout, go through BuildLayout, which
 * empties the window and adds the same member controls again. A layout first fills a Plan with
 * rectangles, FinishPlan derives the dependent ones, and ApplyPlan creates the controls and copies
 * the view rectangle to the 3D view.
 */
#include "States/SStateGame.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include <cstdio>
#include <iterator>

#include "Core/GamePictures.h"
#include "Core/Preferences.h"
#include "Core/ResourcePicture.h"
#include "Core/SArchive.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/Memory/FatalError.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Display/Display.h"
#include "Game/SControlPictures.h"
#include "Game/SDungeonMap.h"
#include "Game/SDungeonWorld.h"
#include "Game/SEngineManager.h"
#include "Game/SGameContext.h"
#include "Game/SMapEntry.h"
#include "Game/SPlayer.h"
#include "Game/SPlayerEffect.h"
#include "Objects/SNpcConversations.h"
#include "Objects/SNpcType.h"

SStateGame::SStateGame() = default;

// Input is released while the buttons still exist. ReleaseHeldInput passes false to
// ReleaseMoveButtons, so this path does not reach into the game for its pressed control.
SStateGame::~SStateGame() {
  ReleaseHeldInput();
  ClearChildren();
  FreeWindow();
}

// Gives the state its starting values, with or without a game: lacking an owner, the draw distance
// is 7 and the window keeps its present size. The position set here is only a placeholder, which a
// new game replaces when Enter moves the player to the start entry.
void SStateGame::Attach(SGame* owner) {
  SWindow::Attach(owner);
  const SGameContext context(owner);
  const int32_t drawDistance = owner != nullptr ? context.ViewRadius() : 7;
  // The counter makes this a one-time allocation, so attaching again keeps the three light tables
  // at the size they first got. For a clamped draw distance of 7 the side is 2 * 7 + 2 = 16, and
  // each table holds 256 entries.
  if (lightAllocations == 0) {
    // (2r + 2)^2 cannot overflow for the clamped draw distance, but the rule stays: too big fails.
    const uint64_t side = 2 * uint64_t(std::clamp(drawDistance, Preferences::kLeastDrawDistance,
                                                  Preferences::kLargestDrawDistance)) +
                          2;
    const uint64_t count = side * side;
    const size_t size =
        count > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<size_t>::max() : size_t(count);
    lightA.assign(size, 0);
    lightB.assign(size, 0);
    lightC.assign(size, 0);
    ++lightAllocations;
  }
  gameRunning = 0;
  BuildWindowTables(drawDistance, owner != nullptr ? context.ViewWindowSize() : windowSize);
  BuildTrapCorners();
  PaintSpecialPictures();
  std::fill(thumbnail.begin(), thumbnail.end(), 0);
  AllocateWindow();
  facing = 0;
  cellX = cellY = 0;
  // Positions inside a cell are fractions of 65536, so 0x8000 is the middle of the cell. DrawView
  // adds them to the cell number times 65536.
  subX = subY = 0x8000;
  stepping = bumping = turning = false;
  // Cell numbers start at 0 here, so -1 cannot match the cell just set and no earlier cell is
  // taken for the present one.
  previousCellX = previousCellY = -1;
  gameMinutes = 880;
  skyName.clear();
  rainStrength = rainTarget = rainCountdown = rainDirection = 0;
  playMode = 1;
  activeDialog = nullptr;
  tickTime = 0;
  // The view's grid takes its edge as 16 bits, and it is read only after BuildWindowTables has
  // been given the window size, so that both describe the same square.
  const uint16_t edge = static_cast<uint16_t>(windowSize);
  dungeonView.gridWidth = dungeonView.gridHeight = edge;
  viewRect = Rect{0, 0, viewWidth, viewHeight};
}

// A first parameter of 1 begins a new game at the world's start entry; any other value keeps the
// cell and facing the state already holds and only loads the surroundings again. The layout and
// the dialogs are set up before that choice, as both ways need them. A new game without its start
// entry ends in a fatal error.
int32_t SStateGame::Enter(int32_t p0, int32_t p1, int32_t p2, int32_t p3) {
  SState::Enter(p0, p1, p2, p3);
  ReleaseHeldInput();
  gameRunning = 1;
  BuildLayout();
  // These dialogs are members of the state and are attached anew on each entry. The parent is set
  // after Attach, so whatever Attach does to that field, they end up belonging to this window.
  SWindow* dialogs[] = {&spellbookDialog,  &lockpickDialog,   &potionDialog,      &restDialog,
                        &shipTravelDialog, &markRecallDialog, &enchantItemDialog, &gameMapDialog};
  for (SWindow* dialog : dialogs) {
    dialog->Attach(game);
    dialog->parent = this;
  }
  LayoutTargetPanels();
  // Rain is timed from this moment, so the first wet frame does not count the time that passed
  // before the screen was entered.
  lastRainStep = Now();
  UpdateRain(true);
  if (p0 == 1) {
    // A new game begins dry. These lines must follow UpdateRain(true), since they overrule
    // whatever weather it has just chosen, and a strength of 0 makes DrawView leave the rain out.
    rainStrength = rainTarget = 0;
    rainCountdown = 65535;
    rainChannel = -1;
    rainHeavy = 0;
    const char* start = SGameContext::StartEntryName();
    SDungeonWorld* current = game != nullptr ? SGameContext(game).CurrentWorld() : world;
    SDungeonMap* startMap = nullptr;
    // A world without its start entry leaves the new game nowhere to stand.
    if (current == nullptr || current->FindEntry(start, &startMap) == nullptr || startMap == nullptr) {
      // The world's id is read for at most four characters, so an id that fills all four without a
      // closing zero can still be put into the message.
      const std::string id = current != nullptr ? std::string(current->id, strnlen(current->id, 4)) : "";
      FATAL_ERROR_DETAIL("States/SStateGame", 1240, "The start entry \"%s\" is missing from the world \"%s\"",
                         start, id.c_str());
    }
    // The arrival of a new game is any other: facing, shelter and the start cell's arrive event.
    MoveToMapObject(start, 0);
    UpdateSky(true);
    SGameContext(game).RunStartProgram();
  } else {
    // The position is already known here, so the cells around it are loaded first and the explored
    // cells, townsfolk and sounds are then worked out for that place.
    LoadWindow();
    MarkExploredAround();
    RebuildTownsfolk();
    UpdateAmbientSounds(true);
  }
  // The layout dropped the target panels: the next tick finds what the player faces.
  viewRefreshRequest = true;
  UpdateHandSprites();
  return 0;
}

// The controls are members and outlive this call; they are only taken out of the window, and the
// next Enter adds them again through BuildLayout. Clearing the suspended mark means that the state
// counts as left, not as waiting to be resumed.
void SStateGame::Leave() {
  ReleaseHeldInput();
  suspended = 0;
  ClearChildren();
}

// Comes back without touching the player's place or the rain, unlike Enter. Script context comes
// first, then input, then the layout, because the later steps work on the controls the layout has
// just added.
int32_t SStateGame::Resume() {
  SEngineManager* engine = game != nullptr ? SGameContext(game).EngineManager() : nullptr;
  // Whatever ran while the state was away (a conversation, a scene), scripts are the game's again.
  if (engine != nullptr) engine->callContextKind = SEngineManager::kContextGame;
  ReleaseHeldInput();
  // The named conversations held by the scratch NPC are dropped here, so those of one talk are not
  // found again in the next.
  if (scratchNpc != nullptr && scratchNpc->conversations != nullptr) scratchNpc->conversations->named.clear();
  BuildLayout();
  // ReleaseHeldInput has already cleared the pressed marks, but without touching the game's own
  // pressed control. This second call, made with true, also clears that pointer if it names one of
  // the movement buttons.
  ReleaseMoveButtons(true);
  // The occupants are laid out again and the target panels, which the layout dropped, found anew.
  occupantsMoved = true;
  // The cells that scripts changed while another state ran are drawn anew now.
  FlushCellRefreshes();
  UpdateAmbientSounds(true);
  UpdateHandSprites();
  return 0;
}

// The state's own window is laid out first, then the active dialog, then the modal child. The
// target is looked up at once instead of being left to the next tick, since the layout has just
// dropped its panels.
void SStateGame::Relayout() {
  BuildLayout();
  if (activeDialog != nullptr) activeDialog->Relayout();
  UpdateTargetInfo();
  UpdateHandSprites();
  if (modalChild != nullptr) modalChild->Relayout();
}

// Empties the window before choosing a layout, so no control is added twice. The screen layout
// code selects one of five families: 24, for example, leads to Layout3x4, which puts the panel
// along the bottom. A code outside 19 to 30 is a fatal error, so a new screen shape needs its own
// case here.
void SStateGame::BuildLayout() {
  ClearChildren();
  drawBackground = 0;
  // Only the first family gives tooltips: none stays behind from an earlier layout.
  SCtrl* panel[] = {&panelPicture, &compassFrame,   &mapFrame,       &portraitFrame,  &healthFrame,
                    &manaFrame,    &arrowsPicture,  &compass,        &portrait,       &healthGauge,
                    &manaGauge,    &statusIcons[0], &statusIcons[1], &statusIcons[2], &statusIcons[3]};
  auto forget = [](SCtrl& control) {
    control.tooltipText.clear();
    control.minTooltipWidth = 0;
    control.alwaysShowTooltip = 0;
  };
  for (SCtrl* control : panel) forget(*control);
  for (SButtonCtrl& button : buttons) forget(button);
  // The automap has no control of its own in the panel list, so its tooltip is a separate string
  // and has to be emptied separately.
  automapTooltip.clear();
  const int32_t code = game != nullptr ? SGameContext(game).ScreenLayoutCode() : 19;
  switch (code) {
    case 19:
    case 20:
      Layout16x9();
      break;
    case 21:
    case 24:
    case 26:
      Layout3x4();
      break;
    case 22:
    case 23:
    case 25:
      Layout4x3();
      break;
    case 27:
    case 29:
      LayoutI9x16();
      break;
    case 28:
    case 30:
      LayoutI16x9();
      break;
    default:
      FATAL_ERROR("States/SStateGame", 4091);
  }
  LayoutTargetPanels();
  // Must follow the layout: ApplyPlan sets the two weapon buttons up from scratch, and only this
  // call marks which of them belongs to the weapons in hand.
  UpdateWeaponSetButtons();
}

// Draws from back to front: view, panel controls, target panels, then the active dialog on top. In
// play modes 12 and 16 the dialog is drawn alone, without the view or the panel. The status icons
// are brought up to date before SWindow::Draw, so a change of the player's condition shows in the
// same frame.
void SStateGame::Draw() {
  if (playMode == 12 || playMode == 16) {
    if (activeDialog != nullptr) activeDialog->Draw();
    return;
  }
  DrawView();
  UpdateStatusIcons();
  SWindow::Draw();
  // A turn shows no target panels: what is faced changes as the view swings.
  if (!turning) DrawTargetPanels();
  if (activeDialog != nullptr) activeDialog->Draw();
}

// Hands the camera to the 3D view in fixed point, 65536 to a cell, and then moves the rain. The
// shake offsets are added to the position for drawing only and do not change where the player
// stands.
void SStateGame::DrawView() {
  // A sub-position of a whole cell stays in its cell.
  auto sub = [](int32_t value) { return (value & 0x10000) != 0 ? 0xFFFF : value; };
  dungeonView.outdoor = surfaceWindow;
  dungeonView.playerX = cellX * 65536 + shakeX + sub(subX);
  dungeonView.playerY = cellY * 65536 + shakeY + sub(subY);
  dungeonView.facing = facing * 65536;
  dungeonView.gameMinutes = gameMinutes;
  RenderView();
  // On these early returns lastRainStep stays as it was. When the player comes back to the open
  // after a while, the gap is therefore long and the limit below turns it into one short frame.
  if (rainStrength == 0 || map == nullptr || !map->IsSurfaceTile()) return;
  Display* display = game != nullptr ? SGameContext(game).GetDisplay() : nullptr;
  if (display == nullptr) return;
  // The drops fall by the time since the last frame; after a pause they move as one short frame.
  const uint32_t now = Now();
  // Unsigned subtraction gives the right span even when the millisecond clock has wrapped past
  // zero between two frames.
  uint32_t elapsed = now - lastRainStep;
  if (elapsed > 200) elapsed = 50;
  // Turns milliseconds into seconds in 16.16 fixed point, taking whole seconds and the rest apart.
  // A frame of 50 ms gives 50 * 65536 / 1000 = 3276, about a twentieth of 65536.
  display->UpdateRain(int32_t((elapsed / 1000) * 65536 + (elapsed % 1000) * 65536 / 1000));
  lastRainStep = now;
}

// Sets the visible bit of the four icons from the player's present effects each time the screen is
// drawn. With the preference off all four are hidden and their texts are left alone; otherwise the
// texts are rewritten even for icons that stay hidden.
void SStateGame::UpdateStatusIcons() {
  if (game == nullptr) return;
  const SGameContext context(game);
  if (!context.GetPreferences().showStatusIcons) {
    for (SImageCtrl& icon : statusIcons) icon.state &= static_cast<uint16_t>(~SCtrl::kVisible);
    return;
  }
  const SPlayer& player = context.Player();
  auto show = [](SImageCtrl& icon, bool shown) {
    if (shown)
      icon.state |= SCtrl::kVisible;
    else
      icon.state &= static_cast<uint16_t>(~SCtrl::kVisible);
  };
  // Effects of one category run side by side, so the time shown is that of the one that lasts
  // longest. An empty list gives 0.
  auto longest = [&](int category) {
    uint32_t most = 0;
    for (const auto& effect : player.effects[category]) most = std::max(most, effect->minutes);
    return most;
  };
  // Poison adds up over all its effects, in 64 bits so that many large values do not overflow. The
  // icon follows the sum and not the length of the list: effects whose values come to less than 1
  // in total show nothing.
  int64_t poison = 0;
  for (const auto& effect : player.effects[SPlayer::kCategoryPoison]) poison += effect->value;
  char text[160];
  show(statusIcons[0], poison >= 1);
  std::snprintf(text, sizeof(text), "Empoisonn$: %lld", static_cast<long long>(poison));
  statusIcons[0].tooltipText = text;
  show(statusIcons[1], !player.diseases.empty());
  statusIcons[1].tooltipText =
      "Diseased: you'll suffer negative effects until cured.\rSee Active effects on the Character screen for "
      "details.";
  show(statusIcons[2], !player.effects[SPlayer::kCategoryCurse].empty());
  std::snprintf(text, sizeof(text), "Cursed: your attack power has been reduced.\r%i turns left.",
                int(longest(SPlayer::kCategoryCurse)));
  statusIcons[2].tooltipText = text;
  show(statusIcons[3], !player.effects[SPlayer::kCategoryParalysis].empty());
  std::snprintf(text, sizeof(text), "Paralys$: %u", unsigned(longest(SPlayer::kCategoryParalysis)));
  statusIcons[3].tooltipText = text;
}

// ---- The event queue and the gauges

void SStateGame::QueueMessage(const char* text, int32_t buttonMask, const char* sound) {
  // Builds a message with its text stored twice, once whole and once as a list of coloured pieces
  // that begins with colour 1. A null text becomes an empty one and a null sound becomes the usual
  // click. The question context is captured now, at queueing time, because the message may be
  // shown only after the situation has changed.
  SGameEvent event;
  event.kind = SGameEvent::kMessage;
  event.text = text != nullptr ? text : "";
  event.pieces.emplace_back(event.text, 1);
  event.buttonMask = buttonMask;
  event.sound = sound != nullptr ? sound : "bsnd_click";
  CaptureQuestionContext(event);
  events.push_back(std::move(event));
}

// Extends the newest message, provided it is the last event in the queue. If the queue is empty or
// ends in something else, an empty message is queued first: after a ship journey, adding "x" in
// colour 3 gives a new message with the text "x" and the pieces "" in colour 1 and "x" in colour
// 3.
void SStateGame::AppendToLastMessage(const char* text, int32_t colourIndex) {
  if (events.empty() || events.back().kind != SGameEvent::kMessage) QueueMessage("", 0, nullptr);
  SGameEvent& last = events.back();
  if (text != nullptr) last.text += text;
  if (text != nullptr) last.pieces.emplace_back(text, colourIndex);
  // The colour of the whole message is that of the latest call, and it is set even when the text
  // is null.
  last.textColour = colourIndex;
}

// The journey waits in the same queue as the messages, so it keeps its place among them. Text
// appended after it starts a message of its own, since AppendToLastMessage extends messages only.
void SStateGame::QueueShipTravel(const char* target, const char* text) {
  SGameEvent event;
  event.kind = SGameEvent::kShipTravel;
  event.target = target != nullptr ? target : "";
  event.text = text != nullptr ? text : "";
  events.push_back(std::move(event));
}

// The event is copied as it stands. None of QueueMessage's defaults are applied and no question
// context is captured, so the caller has to fill in whatever the event needs.
void SStateGame::QueueEvent(const SGameEvent& event) {
  events.push_back(event);
}

// Only stores the values. The gauge control is not touched here, and ApplyPlan sets its percentage
// from the player's health when the screen is laid out.
void SStateGame::SetHealthGauge(int32_t percent, const std::string& label) {
  healthPercent = percent;
  healthLabel = label;
}

void SStateGame::SetManaGauge(int32_t percent, const std::string& label) {
  manaPercent = percent;
  manaLabel = label;
}

// Tells whether anything is still under way: a dialog, a movement, a queued event, pending actions
// or the monsters' turn. Monsters that are acting do not count by themselves during an early turn,
// but active monsters or a pending monster turn still do. Play mode 1, the one Attach sets, is the
// only mode that can be idle.
bool SStateGame::IsBusy() const {
  if (busy || modalChild != nullptr) return true;
  if (turning || stepping || bumping || activeDialog != nullptr) return true;
  if (pendingActions != 0 || !events.empty()) return true;
  if (monstersActing && !earlyTurn) return true;
  if (activeMonsters != 0 || monsterTurnPending) return true;
  return playMode != 1;
}

// Forgets keys, the pressed arrow and the blocked key together, so that nothing held before a
// change of screen goes on acting after it.
void SStateGame::ReleaseHeldInput() {
  std::fill(std::begin(heldKeys), std::end(heldKeys), uint8_t(0));
  pressedArrow = 0;
  ReleaseMoveButtons(false);
  blockedKey = 0;
  blockedUntil = 0;
}

// Lets go of the attack button and the six arrows. The weapon set buttons must stay out of the
// list, because their pressed bit shows which set is in use. The game's pressed control is cleared
// only if it is one of these seven; a press on another control is left as it is.
void SStateGame::ReleaseMoveButtons(bool dropPressedControl) {
  const Button moves[] = {kAttack, kTurnLeft, kForward, kTurnRight, kStrafeLeft, kBack, kStrafeRight};
  SCtrl** pressed = dropPressedControl && game != nullptr ? &SGameContext(game).PressedControl() : nullptr;
  for (Button b : moves) {
    buttons[b].state &= static_cast<uint16_t>(~SCtrl::kPressed);
    if (pressed != nullptr && *pressed == &buttons[b]) *pressed = nullptr;
  }
}

Rect SStateGame::GetViewRect() const {
  return Rect{viewX, viewY, viewWidth, viewHeight};
}

void SStateGame::ReceiveMediaTables(const SMediaTables& tables) {
  dungeonView.images = tables.pictures;
  dungeonView.rawBitmaps = tables.rawPictures;
  dungeonView.variants = tables.variants;
  dungeonView.variantPalettes = tables.variantData;
  // The flag table is kept by pointer, not copied, so it has to outlive its use here. Without a
  // table the count becomes 0, whatever number of pictures was reported.
  pictureFlags = tables.pictureFlags;
  pictureFlagCount = tables.pictureFlags != nullptr ? tables.pictureCount : 0;
  // A picture's flags are its foot offset in view units: the looks of the monsters write them for
  // the pictures they show, every other picture stands on its bottom edge.
  dungeonView.footOffsets = reinterpret_cast<const int16_t*>(tables.pictureFlags);
}

void SStateGame::ClearHandSprites() {
  dungeonView.offHandImage = 0;
  dungeonView.offHandVariant = 0;
  dungeonView.mainHandImage = 0;
  dungeonView.mainHandVariant = 0;
  // The next game's weapons are drawn anew and rise from the start.
  std::fill(std::begin(restingHandImages), std::end(restingHandImages), uint16_t{0});
  std::fill(std::begin(restingHandVariants), std::end(restingHandVariants), uint16_t{0});
  dungeonView.mainRaise = dungeonView.offRaise = SDungeonView::kRaiseStart;
  dungeonView.forceFullSize = 0;
}

int32_t SStateGame::GetMessageWidth() const {
  // Before the view is laid out (a box over the front end), the screen stands in for it.
  const SGameContext context(game);
  return MessageWidth(viewWidth > 0 ? viewWidth : context.LogicalWidth(), context.ScreenLayoutCode());
}

// ---- Layouts

namespace {

// Indexed by button number, so the order has to match the Button enumeration. The last command,
// 758, is also written out where ApplyPlan sets up the menu button, and both must change together.
constexpr int32_t kCommands[SStateGame::kButtonCount] = {542, 543, 546, 547, 884, 885, 536,
                                                         537, 538, 539, 540, 541, 758};
// Normal and pressed pictures of the four round buttons, then of the six arrows.
constexpr const char* kButtonPictures[10][2] = {
    {"controls/game/button1a"_picture, "controls/game/button1b"_picture},
    {"controls/game/button2a"_picture, "controls/game/button2b"_picture},
    {"controls/game/button3a"_picture, "controls/game/button3b"_picture},
    {"controls/game/button4a"_picture, "controls/game/button4b"_picture},
    {"controls/game/turnlefta"_picture, "controls/game/turnleftb"_picture},
    {"controls/game/forwarda"_picture, "controls/game/forwardb"_picture},
    {"controls/game/turnrighta"_picture, "controls/game/turnrightb"_picture},
    {"controls/game/lefta"_picture, "controls/game/leftb"_picture},
    {"controls/game/backa"_picture, "controls/game/backb"_picture},
    {"controls/game/righta"_picture, "controls/game/rightb"_picture},
};
// Corners of the six arrow buttons, measured from the corner of the arrows picture: three columns
// 107 apart and two rows 87 apart. The order is that of the button numbers from kTurnLeft and of
// the picture rows from 4.
constexpr int32_t kArrowOffsets[6][2] = {{8, 9}, {115, 9}, {222, 9}, {8, 96}, {115, 96}, {222, 96}};

// Where every control of the side panel goes, worked out before any is added.
constexpr int kPanel = 0, kCompassFrame = 1, kCompass = 2, kMapFrame = 3, kAutomap = 4,
              kGamePortraitFrame = 5, kPortrait = 6, kHealthFrame = 7, kManaFrame = 8, kHealthGauge = 9,
              kManaGauge = 10, kGameArrows = 11, kFirstButton = 12,
              kFirstIcon = kFirstButton + int(SStateGame::kButtonCount), kItemCount = kFirstIcon + 4;
// One rectangle per panel item, plus the view. Buttons follow the fixed items and status icons
// follow the buttons, so a button number is turned into an item by adding kFirstButton. Rectangles
// that no layout fills stay at zero size.
struct Plan {
  Rect at[kItemCount] = {};
  Rect view{};
  Rect& operator[](int item) { return at[item]; }
  Rect& Button(int button) { return at[kFirstButton + button]; }
};

// Places a picture at its natural size, read from the loaded image, so replacing the artwork
// changes the plan without new numbers here.
Rect Own(const char* name, int32_t x, int32_t y) {
  const Daxo::Image* image = Picture(name);
  return Rect{x, y, image->width, image->height};
}

// Gauges, weapon sets, arrows, menu, status icons and the compass strip follow what the family placed.
void FinishPlan(Plan& plan, const SControlPictures& pictures) {
  // Needs the health and mana frames, attack button, arrows, compass frame and view to be in their
  // final places. It must therefore run after any mirroring, as everything below is measured from
  // them.
  const Rect& health = plan[kHealthFrame];
  const Rect& mana = plan[kManaFrame];
  plan[kHealthGauge] = Own("controls/game/hp"_picture, health.x + 23, health.y + 8);
  plan[kManaGauge] = Own("controls/game/sp"_picture, mana.x + 23, mana.y + 8);
  const Rect attack = plan.Button(SStateGame::kAttack);
  // Both weapon sets hang from the attack button, starting 20 to its left. The second is 78 lower;
  // with a height of 60 that leaves a gap of 18.
  plan.Button(SStateGame::kWeaponSet1) = Rect{attack.x - 20, attack.y, 84, 60};
  plan.Button(SStateGame::kWeaponSet2) = Rect{attack.x - 20, attack.y + 78, 84, 60};
  const Rect& arrows = plan[kGameArrows];
  for (int i = 0; i < 6; ++i)
    plan.Button(SStateGame::kTurnLeft + i) =
        Own(kButtonPictures[4 + i][0], arrows.x + kArrowOffsets[i][0], arrows.y + kArrowOffsets[i][1]);
  // Keeps the menu button 10 away from the view's right edge. With a view 1552 wide at x 0 the
  // button starts at 1446 and, being 96 wide, ends at 1542.
  plan.Button(SStateGame::kMenu) = Rect{plan.view.x + plan.view.width - 106, plan.view.y + 10, 96, 76};
  for (int i = 0; i < 4; ++i) {
    // A status icon without a picture still gets a rectangle, 32 by 32. The icons start 79 apart:
    // 15, 94, 173 and 252 from the view's left edge.
    const Daxo::Image* icon = pictures.statusIcons[i];
    plan[kFirstIcon + i] = Rect{plan.view.x + 15 + 79 * i, 15, icon != nullptr ? icon->width : 32,
                                icon != nullptr ? icon->height : 32};
  }
  const Rect& frame = plan[kCompassFrame];
  plan[kCompass] = Rect{frame.x + 8, frame.y + 11, SCompassCtrl::kWidth, SCompassCtrl::kHeight};
}

// Takes a pattern with up to two %s places. An argument the pattern does not use is ignored, so
// "Carte (%s)" works with one name, and longer results are cut at 255 characters.
std::string FormatTooltip(const char* pattern, const std::string& a, const std::string& b = std::string()) {
  char text[256];
  std::snprintf(text, sizeof(text), pattern, a.c_str(), b.c_str());
  return text;
}

// Indexed by family, as is the panel list below: 0 for Layout16x9, 1 for Layout4x3, 2 for
// Layout3x4, 3 for LayoutI9x16 and 4 for LayoutI16x9. Families 1 and 2 share the small map frame.
const char* const kMapFrames[5] = {"controls/game/mapframe"_picture, "controls/game/mapframe-small"_picture,
                                   "controls/game/mapframe-small"_picture,
                                   "controls/game/mapframeI9x16"_picture,
                                   "controls/game/mapframeI16x9"_picture};
const char* const kPanels[5] = {"controls/game/panel"_picture, "controls/game/panel4x3"_picture,
                                "controls/game/panel3x4"_picture, "controls/game/panelI9x16"_picture,
                                "controls/game/panelI16x9"_picture};

// The placement order, which is the drawing order, by family (A, B and C share one).
const int kOrderABC[] = {kPanel,
                         kCompassFrame,
                         kCompass,
                         kMapFrame,
                         kAutomap,
                         kGamePortraitFrame,
                         kPortrait,
                         kHealthFrame,
                         kManaFrame,
                         kHealthGauge,
                         kManaGauge,
                         kFirstButton + SStateGame::kWeaponSet1,
                         kFirstButton + SStateGame::kWeaponSet2,
                         kFirstButton + SStateGame::kAttack,
                         kFirstButton + SStateGame::kSpellbook,
                         kFirstButton + SStateGame::kPotion,
                         kFirstButton + SStateGame::kRest,
                         kGameArrows};
// Differs from the shared order in that the weapon sets and round buttons come before the portrait
// and gauges, which are therefore drawn over them where they overlap.
const int kOrderD[] = {kPanel,
                       kCompassFrame,
                       kCompass,
                       kMapFrame,
                       kAutomap,
                       kFirstButton + SStateGame::kWeaponSet1,
                       kFirstButton + SStateGame::kWeaponSet2,
                       kFirstButton + SStateGame::kAttack,
                       kFirstButton + SStateGame::kSpellbook,
                       kFirstButton + SStateGame::kPotion,
                       kFirstButton + SStateGame::kRest,
                       kGamePortraitFrame,
                       kPortrait,
                       kHealthFrame,
                       kManaFrame,
                       kHealthGauge,
                       kManaGauge,
                       kGameArrows};
// The compass is left out on purpose: ApplyPlan adds it for family 4 after everything else. In
// each order a frame comes before the gauge or portrait inside it, or it would cover them.
const int kOrderE[] = {kPanel,
                       kMapFrame,
                       kAutomap,
                       kGamePortraitFrame,
                       kPortrait,
                       kHealthFrame,
                       kManaFrame,
                       kHealthGauge,
                       kManaGauge,
                       kFirstButton + SStateGame::kWeaponSet1,
                       kFirstButton + SStateGame::kWeaponSet2,
                       kFirstButton + SStateGame::kAttack,
                       kFirstButton + SStateGame::kSpellbook,
                       kFirstButton + SStateGame::kPotion,
                       kFirstButton + SStateGame::kRest,
                       kGameArrows};

}  // namespace

// Adds the planned controls in the family's order; the arrows, menu and icons always come after the
// list, and family E's compass last of all, over the view.
static void ApplyPlan(SStateGame& s, Plan& plan, int family, const int* order, size_t count) {
  // Expects a finished plan and creates the controls from it without moving anything. The order
  // list decides only what lies over what.
  const SGameContext context(s.game);
  const SControlPictures& pictures = context.Pictures();
  auto image = [&](SImageCtrl& control, const char* name, const Rect& r) {
    // The planned size is written over the one the picture brings, because some families stretch
    // or shrink pictures: family 3 widens the panel to the screen, and family 4 gives the panel
    // the screen's height.
    control.CreateSized(&s, name, r.x, r.y);
    control.width = r.width;
    control.height = r.height;
  };
  auto add = [&](int item) {
    const Rect& r = plan[item];
    switch (item) {
      case kPanel:
        image(s.panelPicture, kPanels[family], r);
        break;
      case kCompassFrame:
        image(s.compassFrame, "controls/game/compassframe"_picture, r);
        break;
      case kCompass:
        s.compass.Create(&s, "controls/game/compassletters"_picture, r.x, r.y);
        s.compass.SetLeftOverlay("controls/game/compassleft"_picture);
        s.compass.SetRightOverlay("controls/game/compassright"_picture);
        s.compass.leftOffsetX = -1;
        s.compass.leftOffsetY = -3;
        s.compass.rightOffsetX = 121;
        s.compass.rightOffsetY = -3;
        break;
      case kMapFrame:
        image(s.mapFrame, kMapFrames[family], r);
        break;
      case kAutomap:
        // The rectangle is also kept in the state, as the automap is placed by PlaceAutomap and
        // not created like the controls around it.
        s.automapRect = r;
        s.PlaceAutomap(r);
        break;
      case kGamePortraitFrame:
        image(s.portraitFrame, "controls/game/portraitframe"_picture, r);
        break;
      case kPortrait:
        s.portrait.AddToWindowAt(&s, r.x, r.y, 128, 128, 36);
        s.portrait.ShowByName(context.Player().portrait.c_str(), 0xff000000);
        break;
      case kHealthFrame:
        image(s.healthFrame, "controls/game/hpspframe"_picture, r);
        break;
      case kManaFrame:
        image(s.manaFrame, "controls/game/hpspframe"_picture, r);
        break;
      case kHealthGauge:
        s.healthGauge.Create(&s, "controls/game/hp"_picture, r.x, r.y, 544);
        // The percentages are read from the player here, so a newly created gauge shows the right
        // level at once.
        s.healthGauge.SetPercent(
            SGaugeCtrl::PercentOf(context.Player().health, context.Player().GetMaxHealth()));
        break;
      case kManaGauge:
        s.manaGauge.Create(&s, "controls/game/sp"_picture, r.x, r.y, 545);
        s.manaGauge.SetPercent(SGaugeCtrl::PercentOf(context.Player().mana, context.Player().GetMaxMana()));
        break;
      case kGameArrows:
        // The arrows picture and its six buttons form one item, which keeps the buttons above
        // their background wherever the item stands in the order.
        image(s.arrowsPicture, "controls/game/arrows"_picture, r);
        for (int i = 0; i < 6; ++i) {
          const Rect& a = plan.Button(SStateGame::kTurnLeft + i);
          SButtonCtrl& arrow = s.buttons[SStateGame::kTurnLeft + i];
          arrow.Create(&s, Picture(kButtonPictures[4 + i][0]), Picture(kButtonPictures[4 + i][1]), a.x, a.y,
                       a.width, a.height, kCommands[SStateGame::kTurnLeft + i]);
          arrow.fireOnPress = 1;
        }
        break;
      default: {
        // Only the two weapon sets and the four round buttons may reach this branch from an order
        // list. Arrows, menu and status icons are added elsewhere, and their numbers do not fit
        // the picture rows used below.
        const int button = item - kFirstButton;
        SButtonCtrl& control = s.buttons[button];
        if (button == SStateGame::kWeaponSet1 || button == SStateGame::kWeaponSet2) {
          const int set = button - SStateGame::kWeaponSet1;
          control.AddToWindowAt(&s, r.x, r.y, r.width, r.height, 0);
          control.SetupIconPair(pictures.weaponSetButtons[set][0], pictures.weaponSetButtons[set][1],
                                kCommands[button], 0);
        } else {
          control.Create(&s, Picture(kButtonPictures[button][0]), Picture(kButtonPictures[button][1]), r.x,
                         r.y, r.width, r.height, kCommands[button]);
          control.circularHitArea = 1;
          // Attack shares this setting with the six arrows, while spellbook, potion and rest do
          // not have it. These are the same seven buttons that ReleaseMoveButtons lets go.
          control.fireOnPress = button == SStateGame::kAttack ? 1 : 0;
        }
      }
    }
  };
  for (size_t i = 0; i < count; ++i) add(order[i]);
  // The view rectangle is kept in several forms: as a whole, as the view's own fields, as those of
  // the view control and inside the 3D view. They have to agree, so they are written together, and
  // the display is told only once all are set.
  s.viewRect = plan.view;
  s.viewX = s.viewControlX = plan.view.x;
  s.viewY = s.viewControlY = plan.view.y;
  s.viewWidth = s.viewControlWidth = plan.view.width;
  s.viewHeight = s.viewControlHeight = plan.view.height;
  s.dungeonView.viewX = s.viewX;
  s.dungeonView.viewY = s.viewY;
  s.dungeonView.viewWidth = s.viewWidth;
  s.dungeonView.viewHeight = s.viewHeight;
  if (Display* display = context.GetDisplay()) display->UpdateViewRect();
  const Rect& menu = plan.Button(SStateGame::kMenu);
  s.buttons[SStateGame::kMenu].AddToWindowAt(&s, menu.x, menu.y, menu.width, menu.height, 0);
  s.buttons[SStateGame::kMenu].SetupIconPair(pictures.menuButton[0], pictures.menuButton[1], 758, 10);
  for (int i = 0; i < 4; ++i) {
    const Rect& r = plan[kFirstIcon + i];
    s.statusIcons[i].AddToWindowAt(&s, r.x, r.y, r.width, r.height, 0);
    s.statusIcons[i].image = pictures.statusIcons[i];
  }
  if (family == 4) {
    add(kCompassFrame);
    add(kCompass);
  }
  // Only families 3 and 4 can hide the compass; the others show it whatever the preference says.
  // It is created first and then made invisible, so the controls exist in either case.
  if (family >= 3 && !context.GetPreferences().compassIsEnabled) {
    s.compassFrame.state &= static_cast<uint16_t>(~SCtrl::kVisible);
    s.compass.state &= static_cast<uint16_t>(~SCtrl::kVisible);
  }
}

// Puts the panel at the right edge, with the view to its left. Compass and map share the upper
// part: with compass position 1 the compass is at 11 and the map at 54, otherwise the map is at 11
// and the compass at 352 below it.
void SStateGame::Layout16x9() {
  const SGameContext context(game);
  const Preferences& prefs = context.GetPreferences();
  const int32_t W = context.LogicalWidth(), H = context.LogicalHeight();
  Plan plan;
  Rect& P = plan[kPanel] = Own(kPanels[0], 0, 0);
  P.x = W - P.width;
  const bool compassAbove = prefs.compassPosition == 1;
  Rect& frame = plan[kCompassFrame] = Own("controls/game/compassframe"_picture, 0, 0);
  frame.x = P.x + (P.width - frame.width) / 2;
  frame.y = P.y + (compassAbove ? 11 : 352);
  Rect& map = plan[kMapFrame] = Own(kMapFrames[0], P.x + 5, P.y + (compassAbove ? 54 : 11));
  plan[kAutomap] = Rect{map.x + 25, map.y + 19, 308, 308};
  Rect& portraitAt = plan[kGamePortraitFrame] =
      Own("controls/game/portraitframe"_picture, P.x + 30, P.y + 408);
  plan[kPortrait] = Rect{portraitAt.x + 21, portraitAt.y + 17, 128, 128};
  plan[kHealthFrame] = Own("controls/game/hpspframe"_picture, P.x + 211, P.y + 417);
  plan[kManaFrame] = Own("controls/game/hpspframe"_picture, P.x + 269, P.y + 417);
  plan.Button(kAttack) = Own(kButtonPictures[0][0], P.x + 35, P.y + 573);
  plan.Button(kSpellbook) = Own(kButtonPictures[1][0], P.x + 181, P.y + 573);
  plan.Button(kPotion) = Own(kButtonPictures[2][0], P.x + 35, P.y + 719);
  plan.Button(kRest) = Own(kButtonPictures[3][0], P.x + 181, P.y + 719);
  plan[kGameArrows] = Own("controls/game/arrows"_picture, P.x + 23, P.y + 864);
  // The view leaves a fixed 368 for the panel, so a screen 1920 wide gives a view of 1552. The
  // panel itself is placed by the width of its picture, and the two numbers have to fit each
  // other.
  plan.view = Rect{0, 0, W - 368, H};
  FinishPlan(plan, context.Pictures());
  ApplyPlan(*this, plan, 0, kOrderABC, std::size(kOrderABC));

  // Only this family has tooltips.
  automapTooltip = FormatTooltip("Carte (%s)", prefs.keyMap.Name());
  portrait.tooltipText =
      FormatTooltip("Inventaire/Caract*re %s/%s", prefs.keyInventory.Name(), prefs.keyCharacter.Name());
  portrait.minTooltipWidth = 520;
  const SPlayer& player = context.Player();
  char text[64];
  std::snprintf(text, sizeof(text), "Sant$ %u/%u", unsigned(player.health), unsigned(player.GetMaxHealth()));
  healthGauge.tooltipText = text;
  healthGauge.alwaysShowTooltip = 1;
  std::snprintf(text, sizeof(text), "Mana %u/%u", unsigned(player.mana), unsigned(player.GetMaxMana()));
  manaGauge.tooltipText = text;
  manaGauge.alwaysShowTooltip = 1;
  const std::string switchKey = prefs.keySwitchWeapons.Name();
  buttons[kWeaponSet1].tooltipText = FormatTooltip("Armes primaires (%s)", switchKey);
  buttons[kWeaponSet1].minTooltipWidth = 505;
  buttons[kWeaponSet2].tooltipText = FormatTooltip("Armes secondaires (%s)", switchKey);
  buttons[kWeaponSet2].minTooltipWidth = 540;
  buttons[kAttack].tooltipText = FormatTooltip("Attaquer (%s)", prefs.keyHit.Name());
  buttons[kSpellbook].tooltipText = FormatTooltip("Lancer un sort (%s)", prefs.keyCast.Name());
  buttons[kPotion].tooltipText = FormatTooltip("Boire une potion (%s)", prefs.keyDrink.Name());
  buttons[kRest].tooltipText = "Camp";
  buttons[kMenu].tooltipText = "Menu principal";
  for (SImageCtrl& icon : statusIcons) icon.alwaysShowTooltip = 1;
}

// Plans the panel for the right side and then adjusts it if the controls belong on the left. The
// view takes the rest of the width, so on the left it begins where the panel ends.
void SStateGame::Layout4x3() {
  const SGameContext context(game);
  const int32_t W = context.LogicalWidth(), H = context.LogicalHeight();
  const bool left = context.GetPreferences().controlsPosition == 1;
  Plan plan;
  Rect& P = plan[kPanel] = Own(kPanels[1], 0, 0);
  if (!left) P.x = W - P.width;
  plan.view = left ? Rect{P.width, 0, W - P.width, H} : Rect{0, 0, W - P.width, H};
  Rect& frame = plan[kCompassFrame] = Own("controls/game/compassframe"_picture, 0, P.y + 26);
  frame.x = P.x + (P.width - frame.width) / 2;
  Rect& map = plan[kMapFrame] = Own(kMapFrames[1], P.x + 28, P.y + 69);
  plan[kGamePortraitFrame] = Own("controls/game/portraitframe"_picture, P.x + 168, P.y + 398);
  plan[kHealthFrame] = Own("controls/game/hpspframe"_picture, P.x + 29, P.y + 407);
  plan.Button(kAttack) = Own(kButtonPictures[0][0], P.x + 186, P.y + 729);
  plan.Button(kSpellbook) = Own(kButtonPictures[1][0], P.x + 10, P.y + 729);
  plan.Button(kPotion) = Own(kButtonPictures[2][0], P.x + 186, P.y + 575);
  plan.Button(kRest) = Own(kButtonPictures[3][0], P.x + 10, P.y + 575);
  plan[kGameArrows] = Own("controls/game/arrows"_picture, P.x + 12, P.y + 872);
  if (left) {
    map.x -= 2;
    plan[kGamePortraitFrame].x = P.x + 12;
    plan[kHealthFrame].x = P.x + 192;
    // On the left the round buttons trade columns, which brings attack and potion to the outer
    // edge. Attack goes from 186 to 10 and is then moved to 30, because FinishPlan starts the
    // weapon sets 20 further left: they begin at 10, where without the shift they would begin at
    // -10, off the screen.
    std::swap(plan.Button(kPotion).x, plan.Button(kRest).x);
    std::swap(plan.Button(kAttack).x, plan.Button(kSpellbook).x);
    plan.Button(kAttack).x += 20;
  }
  // Copied only after the health frame has its final place, so mana is 59 to its right on either
  // side: 192 and 251 when the panel is on the left.
  plan[kManaFrame] = plan[kHealthFrame];
  plan[kManaFrame].x += 59;
  plan[kAutomap] = Rect{map.x + 22, map.y + 16, 252, 252};
  plan[kPortrait] = Rect{plan[kGamePortraitFrame].x + 21, plan[kGamePortraitFrame].y + 17, 128, 128};
  FinishPlan(plan, context.Pictures());
  ApplyPlan(*this, plan, 1, kOrderABC, std::size(kOrderABC));
}

// Families C and D lay the panel along the bottom; the second position mirrors it across the screen.
static void PanelAlongTheBottom(SStateGame& s, Plan& plan, int family) {
  // Plans families 2 and 3 together, with tall standing for family 2. All places are first worked
  // out for the normal position, then mirrored if asked, and FinishPlan runs last, so the callers
  // only have to apply the plan.
  const SGameContext context(s.game);
  const int32_t W = context.LogicalWidth(), H = context.LogicalHeight();
  const bool tall = family == 2;
  Rect& P = plan[kPanel] = Own(kPanels[family], 0, 0);
  P.y = H - P.height;
  // The panel of family 3 is stretched to the full width of the screen, while family 2 keeps the
  // width of its picture. Both leave the view the height above the panel.
  if (!tall) P.width = W;
  plan.view = Rect{0, 0, W, H - P.height};
  plan[kCompassFrame] = Own("controls/game/compassframe"_picture, P.x + (tall ? 113 : 2), P.y + 5);
  Rect& map = plan[kMapFrame] = Own(kMapFrames[family], P.x + (tall ? 55 : 3), P.y + (tall ? 48 : 63));
  Rect& portraitAt = plan[kGamePortraitFrame] =
      Own("controls/game/portraitframe"_picture, P.x + (tall ? 390 : 141), P.y + 174);
  if (!tall) {
    portraitAt.width = 173;
    portraitAt.height = 164;
  }
  plan[kHealthFrame] = Own("controls/game/hpspframe"_picture, tall ? P.x + 410 : portraitAt.x + 20, P.y + 25);
  Rect& attack = plan.Button(SStateGame::kAttack) =
      Own(kButtonPictures[0][0], P.x + (tall ? 924 : 600), P.y + 5);
  plan.Button(SStateGame::kSpellbook) = Own(kButtonPictures[1][0], P.x + (tall ? 748 : 424), P.y + 5);
  Rect& potion = plan.Button(SStateGame::kPotion) =
      Own(kButtonPictures[2][0], P.x + (tall ? 590 : 288), P.y + (tall ? 185 : 190));
  // Family 3 uses smaller round buttons here than the pictures' own size. The rest button below
  // takes over the same width and height, and its column, from the potion button.
  if (!tall) {
    potion.width = 140;
    potion.height = 125;
  }
  Rect& rest = plan.Button(SStateGame::kRest) =
      Own(kButtonPictures[3][0], potion.x, attack.y + (tall ? 20 : 25));
  if (!tall) {
    rest.width = potion.width;
    rest.height = potion.height;
  }
  plan[kGameArrows] = Own("controls/game/arrows"_picture, P.x + (tall ? 750 : 426), P.y + 146);
  plan[kManaFrame] = plan[kHealthFrame];
  plan[kManaFrame].x += 59;
  int32_t automapOffset = tall ? 22 : 6;
  int32_t portraitOffset = tall ? 21 : 19;
  if (context.GetPreferences().controlsPosition == 1) {
    // Reflects a rectangle across the screen. On a screen 1000 wide, an item at 288 with a width
    // of 140 goes to 1000 - 288 - 140 = 572, as far from the right edge as it was from the left.
    auto mirror = [&](Rect& r) { r.x = W - r.x - r.width; };
    for (Rect* r : {&plan[kCompassFrame], &map, &plan.Button(SStateGame::kSpellbook), &potion, &rest,
                    &plan[kGameArrows]})
      mirror(*r);
    automapOffset = tall ? 22 : 7;
    portraitOffset = 21;
    portraitAt.x = W - portraitAt.x - portraitAt.width + (tall ? 10 : 5);
    Rect& health = plan[kHealthFrame];
    Rect& mana = plan[kManaFrame];
    health.x = W - health.x - health.width - (tall ? 8 : 16);
    mana.x = W - mana.x - mana.width - (tall ? 8 : 16);
    // Mirroring alone would put mana to the left of health. Exchanging the two positions keeps
    // health first, still 59 before mana.
    std::swap(health.x, mana.x);
    // The weapon sets are not mirrored: FinishPlan still starts them 20 to the left of attack. The
    // extra 21 or 25 moves the button and both sets to the right together.
    attack.x = W - attack.x - attack.width + (tall ? 21 : 25);
  }
  // Measured from the map frame after mirroring. Family 3 has a narrow map, 140 wide and 252 high,
  // where family 2 has a square one.
  plan[kAutomap] = Rect{map.x + automapOffset, map.y + (tall ? 16 : 6), tall ? 252 : 140, 252};
  plan[kPortrait] = Rect{portraitAt.x + portraitOffset, portraitAt.y + 17, 128, 128};
  FinishPlan(plan, context.Pictures());
}

void SStateGame::Layout3x4() {
  Plan plan;
  PanelAlongTheBottom(*this, plan, 2);
  ApplyPlan(*this, plan, 2, kOrderABC, std::size(kOrderABC));
}

void SStateGame::LayoutI9x16() {
  Plan plan;
  PanelAlongTheBottom(*this, plan, 3);
  ApplyPlan(*this, plan, 3, kOrderD, std::size(kOrderD));
}

// Plans a side panel like Layout4x3, but stretched to the screen's height, with the compass
// centred over the view instead of the panel. The compass frame is placed after the view for that
// reason.
void SStateGame::LayoutI16x9() {
  const SGameContext context(game);
  const int32_t W = context.LogicalWidth(), H = context.LogicalHeight();
  const bool left = context.GetPreferences().controlsPosition == 1;
  Plan plan;
  Rect& P = plan[kPanel] = Own(kPanels[4], 0, 0);
  if (!left) P.x = W - P.width;
  P.height = H;
  plan.view = left ? Rect{P.width, 0, W - P.width, H} : Rect{0, 0, W - P.width, H};
  Rect& frame = plan[kCompassFrame] = Own("controls/game/compassframe"_picture, 0, 3);
  frame.x = plan.view.x + (plan.view.width - frame.width) / 2;
  Rect& map = plan[kMapFrame] = Own(kMapFrames[4], P.x + 40, P.y + 2);
  plan[kGamePortraitFrame] = Rect{P.x + 158, P.y + 143, 176, 162};
  Rect& health = plan[kHealthFrame] =
      Own("controls/game/hpspframe"_picture, P.x + 19, plan[kGamePortraitFrame].y + 9);
  // The frame is made 2 shorter before it is copied for mana, so both get the same height.
  health.height -= 2;
  plan.Button(kAttack) = Own(kButtonPictures[0][0], P.x + 180, P.y + 411);
  plan.Button(kSpellbook) = Own(kButtonPictures[1][0], P.x + 4, P.y + 411);
  Rect& potion = plan.Button(kPotion) = Rect{P.x + 180, P.y + 293, 130, 116};
  plan.Button(kRest) = Rect{plan.Button(kSpellbook).x + 10, potion.y, potion.width, potion.height};
  plan[kGameArrows] = Own("controls/game/arrows"_picture, P.x + 6, P.y + 550);
  // Adjusts the right-hand plan for the left side. After the exchange potion goes from 14 to 29,
  // attack from 4 to 24 and spellbook from 180 to 170. The shift of attack lets the weapon sets
  // begin at 4, not at -16.
  if (left) {
    map.x -= 12;
    plan[kGamePortraitFrame].x = P.x + 10;
    health.x = P.x + 182;
    std::swap(potion.x, plan.Button(kRest).x);
    potion.x += 15;
    std::swap(plan.Button(kAttack).x, plan.Button(kSpellbook).x);
    plan.Button(kAttack).x += 20;
    plan.Button(kSpellbook).x -= 10;
    plan[kGameArrows].x = P.x + 4;
  }
  plan[kManaFrame] = health;
  plan[kManaFrame].x += 59;
  plan[kAutomap] = Rect{map.x + 6, map.y + 6, 252, 140};
  plan[kPortrait] = Rect{plan[kGamePortraitFrame].x + 21, plan[kGamePortraitFrame].y + 16, 128, 128};
  FinishPlan(plan, context.Pictures());
  ApplyPlan(*this, plan, 4, kOrderE, std::size(kOrderE));
}

// Makes the two weapon buttons act as a pair: the set in use is pressed and disabled, the other is
// released and enabled, so only a change can be chosen. Active set 0 is the first button, and any
// other value is the second. It has to run again after each layout.
void SStateGame::UpdateWeaponSetButtons() {
  if (game == nullptr) return;
  const bool first = SGameContext(game).Player().activeWeaponSet == 0;
  SButtonCtrl& active = buttons[first ? kWeaponSet1 : kWeaponSet2];
  SButtonCtrl& other = buttons[first ? kWeaponSet2 : kWeaponSet1];
  active.Press();
  active.state &= static_cast<uint16_t>(~SCtrl::kEnabled);
  other.state &= static_cast<uint16_t>(~SCtrl::kPressed);
  other.state |= SCtrl::kEnabled;
}
