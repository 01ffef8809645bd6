/*
 * Plays one card match against an NPC for a gold stake. Enter builds the decks and the table and
 * deals; from then on Update moves the flying cards, and a played card that lands is resolved by
 * the card rules, which act on the match through this object. A landing starts a pause, after
 * which the feedback is cleared, spent markers go and the turn passes or repeats. Win or Lose
 * settles the gold once and sets gameOver, which halts play until the message is confirmed. The
 * controls mirror the sides' card data and can be rebuilt from it at any time.
 */
#include "States/SStateCard.h"

#include <algorithm>
#include <memory>

#include "Controls/CtrlStateBits.h"
#include "Controls/GameKey.h"
#include "Controls/SPanels.h"
#include "Core/GamePictures.h"
#include "Core/NumberText.h"
#include "Core/Preferences.h"
#include "Core/Random.h"
#include "Core/SFont.h"
#include "Core/String.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/Memory/FatalError.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/SControlPictures.h"
#include "Game/SGameContext.h"
#include "Game/SMediaObject.h"
#include "Game/SPlayer.h"
#include "Game/SSoundManager.h"
#include "Objects/SCards.h"
#include "Objects/SNpcType.h"
#include "Objects/SNpcTypes.h"
#include "Objects/SSounds.h"
#include "States/SStateGame.h"
#include "Steam/StatsAndAchievements.h"

namespace {

constexpr int32_t kCardWidth = 116;
constexpr int32_t kCardHeight = 144;
constexpr int32_t kPortraitSize = 128;
constexpr int32_t kMarkerSize = 72;
// A 72-pixel marker set in by 2 pixels on each side takes 76, and a gap of 6 makes the pitch 82.
constexpr int32_t kMarkerPitch = 82;
constexpr int32_t kHealthWidth = 300;
// Ceiling for the player's gold after a win; it fits the signed 32-bit integer that OnGoldChanged
// is given.
constexpr uint32_t kCardGoldCap = 1000000000u;
constexpr char kCardGoldGlyph = 9;

constexpr const char* kFrame = "controls/cards/frame"_picture;
constexpr const char* kMarkerBackground = "controls/cards/mark-background"_picture;
// Screen layout codes 19 to 30.
constexpr const char* kCardBackgrounds[12] = {
    "controls/interior/background16x9"_picture,  "controls/interior/background16x10"_picture,
    "controls/interior/background3x4"_picture,   "controls/interior/background4x3"_picture,
    "controls/interior/background16x9"_picture,  "controls/interior/background9x16"_picture,
    "controls/interior/background16x10"_picture, "controls/interior/background10x16"_picture,
    "controls/interior/backgroundI9x16"_picture, "controls/interior/backgroundI16x9"_picture,
    "controls/interior/backgroundI9x16"_picture, "controls/interior/backgroundI16x9"_picture,
};
// Indexed by deckKind, so the order must match the deck numbers.
constexpr const char* kDeckNames[3] = {"guerrier", "sorcier", "n$cromancien"};

// Gives the slot, 0 to 4, that a command belongs to. The -1 for a foreign command lets OnCommand
// use this as its test for a hand card.
int32_t IndexOf(const int32_t (&commands)[5], int32_t command) {
  for (int32_t i = 0; i < 5; ++i)
    if (commands[i] == command) return i;
  return -1;
}

// The marker backgrounds around a frame: for the opponent above its right edge and beside it, for the
// player above it and to its left.
std::array<Point, 3> OpponentMarkersAround(Point frame, int32_t frameWidth) {
  // The first starts 76 pixels left of the frame's right edge, the second one pitch further (-76 +
  // 82 = 6 past the edge), and the third below the second, level with the frame's top. This order
  // is the slot order.
  return {Point{frame.x + frameWidth - 76, frame.y - kMarkerPitch},
          Point{frame.x + frameWidth + 6, frame.y - kMarkerPitch}, Point{frame.x + frameWidth + 6, frame.y}};
}
std::array<Point, 3> PlayerMarkersAround(Point frame) {
  // With the frame at (900, 600) the three lie at (900, 518), (818, 518) and (818, 600).
  return {Point{frame.x, frame.y - kMarkerPitch}, Point{frame.x - kMarkerPitch, frame.y - kMarkerPitch},
          Point{frame.x - kMarkerPitch, frame.y}};
}

}  // namespace

SStateCard::SStateCard() = default;

SStateCard::~SStateCard() {
  // The children are hidden before the controls go.
  SState::Leave();
}

void SStateCard::Attach(SGame* owner) {
  SWindow::Attach(owner);
  // Attach has to come before Enter, which loads the card pictures and builds the decks through
  // this pointer.
  rules = &Context().Cards();
}

// ---------------------------------------------------------------------------------------------------
// Entering a match

int32_t SStateCard::Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) {
  SState::Enter(p1, p2, p3, p4);
  // p2 is the index of the opponent's NPC type and p1 the stake. The stake is just noted here;
  // gold changes hands in Win or Lose.
  opponent = Context().NpcTypes().records[p2];
  stake = uint32_t(p1);
  selectedHandCard = -1;
  gameOver = false;
  waiting = false;
  comboFlag = false;
  comboMultiplier = 1;
  damageShown = false;
  markerTicked = false;

  for (SCard& card : rules->cards) card.picture->LoadFromRecord(*rules->gameData, card.pictureId);
  // Flights of an earlier match would otherwise go on and land in this one.
  flyingCards.DeleteNamedItems();
  messageBox.Attach(game);
  playerSide.cards = SCardSide{};
  opponentSide.cards = SCardSide{};

  Random& random = *Context().GetRandom();
  const int32_t opponentDeck = random.Next(3);
  int32_t playerDeck = Context().CardDeckChoice();
  if (playerDeck < 0 || playerDeck >= SCards::kDeckCount) {
    // A choice outside the deck range means a random deck, drawn again until it differs from the
    // opponent's. A deck the player chose may equal it, which is why the announcement below has
    // two wordings.
    do {
      playerDeck = random.Next(3);
    } while (playerDeck == opponentDeck);
  }
  opponentSide.cards.deckKind = opponentDeck;
  playerSide.cards.deckKind = playerDeck;
  // The piles must be filled before Layout, which copies their sizes into the draw pile controls:
  // TakeFromPile stops the game when that count is 0.
  rules->BuildDeck(opponentDeck, opponentSide.cards.pile);
  rules->BuildDeck(playerDeck, playerSide.cards.pile);
  for (Side* side : {&opponentSide, &playerSide})
    side->cards.health = side->cards.maximumHealth = kStartHealth;

  // Layout blanks the health and message lines, so their texts are set after it. Dealing also
  // needs the pile and slot positions that it stores.
  Layout();
  ShowPlayerHealth();
  ShowOpponentHealth();
  DealHands();

  std::string announcement;
  if (playerDeck != opponentDeck)
    String::Format(announcement, "Vous jouez un %s et votre adversaire joue le %s.", kDeckNames[playerDeck],
                   kDeckNames[opponentDeck]);
  else
    String::Format(announcement, "Vous et votre adversaire jouez un %s.", kDeckNames[playerDeck]);
  messageLine.SetLabel("");
  messageLine.SetValue(announcement.c_str());
  turn = 1;
  return 0;
}

// ---------------------------------------------------------------------------------------------------
// Dealing and flying

void SStateCard::DealHands() {
  // Empty slots alone are filled, so the same call deals the first hands and refills them after a
  // round. The delays grow by one flight time per card, so the cards leave one after another: the
  // player's slot 0 at once, the opponent's slot 0 one flight later, then the player's slot 1.
  int32_t delay = 0;
  for (int32_t slot = 0; slot < 5; ++slot) {
    if (playerSide.cards.hand[size_t(slot)] == nullptr) {
      DrawForPlayer(slot, delay);
      delay += kFlightMs;
    }
    if (opponentSide.cards.hand[size_t(slot)] == nullptr) {
      DrawForOpponent(slot, delay);
      delay += kFlightMs;
    }
  }
}

void SStateCard::DrawForPlayer(int32_t slot, int32_t delay) {
  DealTo(true, slot, delay);
}

void SStateCard::DrawForOpponent(int32_t slot, int32_t delay) {
  DealTo(false, slot, delay);
}

const SCard* SStateCard::TakeFromPile(Side& side) {
  std::vector<int32_t>& pile = side.cards.pile;
  if (side.drawPile.count <= 0 || pile.empty()) FATAL_ERROR("States/SStateCard", 612);
  const int32_t index = pile.front();
  pile.erase(pile.begin());
  // Rebuilding as soon as the last card is taken leaves cards for the next draw. The index was
  // copied out before the erase, so the new pile does not change which card is returned.
  if (pile.empty()) rules->BuildDeck(side.cards.deckKind, pile);
  side.drawPile.count = int32_t(pile.size());
  return &rules->GetCard(side.cards.deckKind, index);
}

void SStateCard::DealTo(bool player, int32_t slot, int32_t delay) {
  Side& side = SideOf(player);
  // The hand holds the card from now on although it is still under way, so a full hand does not
  // mean that dealing is over; SelectHandCard checks the flights as well.
  side.cards.hand[size_t(slot)] = TakeFromPile(side);
  ShowHandCard(player, slot);
  SCardCtrl& control = side.hand[size_t(slot)];
  control.raised = false;
  // The control waits hidden on the draw pile until AdvanceFlights finds its delay used up and
  // shows it.
  control.x = side.drawPilePosition.x;
  control.y = side.drawPilePosition.y;
  Show(control, false);
  StartFlight(player, slot, false, delay);
}

// Queues a flight for the control of one hand slot. The slot must already hold its card, and a
// played card stays in the hand until LandCard removes it, so its control and card remain
// available on the way.
void SStateCard::StartFlight(bool player, int32_t slot, bool resolve, int32_t delay) {
  Side& side = SideOf(player);
  auto flying = std::make_unique<SFlyingCard>();
  flying->control = &side.hand[size_t(slot)];
  flying->card = side.cards.hand[size_t(slot)];
  flying->playerSide = player;
  flying->handSlot = slot;
  flying->resolve = resolve;
  flying->duration = kFlightMs;
  flying->delay = delay;
  if (resolve) {
    // A played card leaves from where it is, raised or not.
    flying->fromX = float(flying->control->x);
    flying->fromY = float(flying->control->y);
    flying->toX = playedPile.x;
    flying->toY = playedPile.y;
  } else {
    AimFlight(*flying);
  }
  flying->x = flying->fromX;
  flying->y = flying->fromY;
  flyingCards.Add(std::move(flying));
}

// Works out both ends from the table's current positions and leaves the elapsed time alone, so
// Relayout can use it on a card that is already under way.
void SStateCard::AimFlight(SFlyingCard& flying) {
  const Side& side = SideOf(flying.playerSide);
  const Point hand = side.handPositions[size_t(flying.handSlot)];
  if (flying.resolve) {
    // The control may be halfway along its flight here, so the start is rebuilt from the slot: a
    // slot at y 800 and a raise of 20 give 780.
    const int32_t raise = flying.control->raised ? flying.control->raiseHeight : 0;
    flying.fromX = float(hand.x);
    flying.fromY = float(hand.y - raise);
    flying.toX = playedPile.x;
    flying.toY = playedPile.y;
  } else {
    flying.fromX = float(side.drawPilePosition.x);
    flying.fromY = float(side.drawPilePosition.y);
    flying.toX = hand.x;
    flying.toY = hand.y;
  }
}

// Where a card is after `elapsed` of its flight.
static void PlaceInFlight(SFlyingCard& flying) {
  // StartFlight gives each flight the same duration, kFlightMs, which is the divisor here. A card
  // going from 100 to 300 is at 150 after a quarter of that time.
  const float t = float(flying.elapsed) / float(flying.duration);
  flying.x = flying.fromX + (float(flying.toX) - flying.fromX) * t;
  flying.y = flying.fromY + (float(flying.toY) - flying.fromY) * t;
  flying.control->x = int32_t(flying.x);
  flying.control->y = int32_t(flying.y);
}

void SStateCard::AdvanceFlights() {
  const int32_t frame = int32_t(uint32_t(Context().FrameTime()));
  // Walked from the end, so taking out a landed card does not disturb the entries still to be
  // visited.
  for (int32_t i = flyingCards.Size() - 1; i >= 0; --i) {
    SFlyingCard& flying = *flyingCards[i];
    if (flying.delay > 0) {
      // Time beyond the end of a delay is not carried into the flight: a delay of 10 ms and a
      // frame of 16 leave 0, and the card starts to move in the next frame. The sound plays once,
      // at that crossing, so a card queued without a delay skips it.
      flying.delay = std::max(0, flying.delay - frame);
      if (flying.delay == 0) PlaySound("bsnd_card");
      continue;
    }
    Show(*flying.control, true);
    flying.elapsed = std::min(flying.duration, flying.elapsed + frame);
    PlaceInFlight(flying);
    if (flying.elapsed < flying.duration) continue;
    // Sets the exact target, whatever the float interpolation rounded to.
    flying.control->x = flying.toX;
    flying.control->y = flying.toY;
    // The flight leaves the list before its card is resolved, so the effects run on a list without
    // it.
    std::unique_ptr<SFlyingCard> landed = flyingCards.TakeAt(i);
    LandCard(*landed);
  }
}

void SStateCard::LandCard(const SFlyingCard& flying) {
  // A dealt card has been in its hand slot since DealTo, so arriving changes nothing more.
  if (!flying.resolve) return;
  const bool player = flying.playerSide;
  // The flag is cleared before the card is resolved, so if it is set afterwards, this play has set
  // it. The combo multiplier counts for the card only when the flag was already set on landing;
  // otherwise 1 is passed.
  const bool wasCombo = comboFlag;
  comboFlag = false;
  rules->reflectionCounter = 0;
  int32_t value = 0;
  rules->Resolve(*this, *flying.card, player, SCards::kPlay, value, nullptr, wasCombo ? comboMultiplier : 1);
  rules->reflectionCounter = 0;
  // Just the side that played ticks its markers, and a marker this card has placed on that side
  // ticks along with them.
  if (player)
    TickPlayerMarkers();
  else
    TickOpponentMarkers();

  Side& side = SideOf(player);
  Show(*flying.control, false);
  ShowPlayedPile(flying.card);
  side.cards.hand[size_t(flying.handSlot)] = nullptr;
  flying.control->card = nullptr;
  if (player) selectedHandCard = -1;

  // Update holds the match for 1000 ms so that the damage and marker overlays can be seen; whose
  // turn comes next is decided after that.
  waiting = true;
  pauseStart = Context().Milliseconds();
  pauseLength = 1000;
}

// ---------------------------------------------------------------------------------------------------
// Turns

int32_t SStateCard::Update() {
  // After the end just the message box is updated: flights, pauses and turns stand still.
  if (gameOver) return modalChild != nullptr ? modalChild->Update() : 0;
  if (waiting) {
    if (int32_t(Context().Milliseconds() - pauseStart) < pauseLength) return 0;
    waiting = false;
    ClearFeedback();
    // Markers go after the pause, so a guard that was used up is still seen with its overlay
    // during it.
    ExpirePlayerMarkers();
    ExpireOpponentMarkers();
    // A side that played its whole hand through combo cards has nothing left to play again.
    if (comboFlag && HandEmpty(turn == 1)) comboFlag = false;
    // Turn 1 is the player's, any other the opponent's. With a combo the player's turn simply
    // stays open for another card, while the opponent has to choose again here. Once the
    // opponent's play ends without a combo, the round is over and both hands are refilled.
    if (turn == 1) {
      if (!comboFlag) {
        turn = 2;
        ChooseOpponentCard();
      }
    } else if (comboFlag) {
      ChooseOpponentCard();
    } else {
      turn = 1;
      selectedHandCard = -1;
      DealHands();
    }
  } else {
    AdvanceFlights();
  }
  return SWindow::Update();
}

// Has the rules score each card held, in their evaluating phase, then plays the one with the
// highest value after a random shift. That shift keeps the opponent from being fully predictable.
void SStateCard::ChooseOpponentCard() {
  int32_t best = 0;
  int32_t chosen = -1;
  for (int32_t slot = 0; slot < 5; ++slot) {
    const SCard* card = opponentSide.cards.hand[size_t(slot)];
    if (card == nullptr) continue;
    int32_t unused = 0;
    const int32_t score = rules->Resolve(*this, *card, false, SCards::kEvaluate, unused, nullptr, 1);
    // Spreads the score by about a tenth either way: 100 becomes 90 to 109 and 95 becomes 85 to
    // 103, so the slightly weaker card sometimes wins. On equal values the lower slot stays
    // chosen.
    const int32_t value = Context().GetRandom()->Next(2 * score / 10) + 9 * score / 10;
    if (value > best) {
      best = value;
      chosen = slot;
    }
  }
  if (chosen >= 0) PlayOpponentCard(chosen);
}

void SStateCard::PlayOpponentCard(int32_t slot) {
  const SCard* card = opponentSide.cards.hand[size_t(slot)];
  SCardCtrl& control = opponentSide.hand[size_t(slot)];
  // Turns the card face up before it leaves; until now the control showed the back of the
  // opponent's deck.
  control.background =
      card->HasPlainFace() ? Context().Pictures().cardPictures[1] : Context().Pictures().cardPictures[0];
  control.face = card->picture.get();
  ShowCardText(*card, -1);
  StartFlight(false, slot, true, 0);
}

// Playing takes two presses: the first raises the card, lowers the others and shows its text, the
// second on the same slot plays it. A press on another slot moves the selection there.
void SStateCard::SelectHandCard(int32_t command) {
  const int32_t slot = IndexOf(kPlayerHand, command);
  if (slot < 0) FATAL_ERROR("States/SStateCard", 884);
  if (turn != 1 || !flyingCards.Empty()) return;
  // Outside a combo both hands must be full, which stops a second card during the pause after the
  // first has landed. In a combo the slots already played are empty, so the test is waived.
  if (!HandsFull() && !comboFlag) return;
  const SCard* card = playerSide.cards.hand[size_t(slot)];
  if (card == nullptr) return;
  if (slot == selectedHandCard) {
    PlayPlayerCard(slot);
    return;
  }
  selectedHandCard = slot;
  for (int32_t i = 0; i < 5; ++i) playerSide.hand[size_t(i)].SetRaised(i == slot);
  ShowCardText(*card, -1);
}

void SStateCard::PlayPlayerCard(int32_t slot) {
  StartFlight(true, slot, true, 0);
}

bool SStateCard::HandEmpty(bool player) const {
  const SCardSide& side = player ? playerSide.cards : opponentSide.cards;
  return std::all_of(side.hand.begin(), side.hand.end(), [](const SCard* card) { return card == nullptr; });
}

bool SStateCard::HandsFull() const {
  for (const Side* side : {&playerSide, &opponentSide})
    for (const SCard* card : side->cards.hand)
      if (card == nullptr) return false;
  return true;
}

// ---------------------------------------------------------------------------------------------------
// What the rules call

void SStateCard::ApplyMarkers(bool player, int32_t phase, int32_t& value) {
  // The value runs through the markers in slot order, so each one works on what the one before it
  // left.
  for (SCardSide::Marker& marker : CardSide(player).markers)
    if (marker.card != nullptr) rules->Resolve(*this, *marker.card, player, phase, value, &marker, 1);
}

// The attacker's markers change the amount first, then the defender's guards take their share, and
// what is left wounds. Wound gets false because the outgoing phase has already run here; with true
// the attacker's markers would act twice.
void SStateCard::Attack(bool byPlayer, int32_t amount) {
  ApplyMarkers(byPlayer, SCards::kOutgoing, amount);
  amount = AbsorbByGuards(!byPlayer, amount);
  if (amount > 0) Wound(!byPlayer, amount, false);
}

// Guards are used up in slot order. An attack of 10 against guards of 4 and 8 empties the first,
// takes 6 from the second, leaving it 2, and returns 0. Against the guard of 4 alone it returns 6.
// An emptied guard keeps its slot until ExpireMarkers runs.
int32_t SStateCard::AbsorbByGuards(bool player, int32_t amount) {
  for (SCardSide::Marker& marker : CardSide(player).markers) {
    if (marker.card == nullptr || marker.card->kind != SCard::kGuard) continue;
    FlagMarkerHit(marker);
    if (marker.number >= amount) {
      marker.number -= amount;
      return 0;
    }
    amount -= marker.number;
    marker.number = 0;
  }
  return amount;
}

// With `outgoingPhase` the other side's markers act on the amount before those of the wounded
// side. Guards play no part here; Attack consults them before it calls this.
void SStateCard::Wound(bool toPlayer, int32_t amount, bool outgoingPhase) {
  if (outgoingPhase) ApplyMarkers(!toPlayer, SCards::kOutgoing, amount);
  ApplyMarkers(toPlayer, SCards::kIncoming, amount);
  Side& side = SideOf(toPlayer);
  const int32_t before = side.cards.health;
  // A negative amount counts as 0, so markers can cancel a wound but not turn it into healing, and
  // health stops at 0: 5 health and a wound of 8 leave 0.
  side.cards.health = std::max(0, before - std::max(0, amount));
  // A wound that changes nothing gives no sound and no overlay and cannot end the match.
  if (side.cards.health == before) return;
  PlaySound("bsnd_carddamage");
  damageShown = true;
  side.portrait.overlay = Context().Pictures().damagedOverlay;
  side.portrait.overlayVariant = nullptr;
  side.portrait.overlayKeyed = 0;
  ShowHealth(toPlayer);
  if (side.cards.health > 0) return;
  if (toPlayer)
    Lose();
  else
    Win();
}

void SStateCard::Heal(bool player, int32_t amount) {
  if (comboFlag) amount *= comboMultiplier;
  SCardSide& side = CardSide(player);
  // std::clamp needs an upper bound that is not below the lower one, hence the floor of 0 under
  // the maximum. Healing 95 of 100 by 10 gives 100.
  side.health = std::clamp(side.health + amount, 0, std::max(0, side.maximumHealth));
  ShowHealth(player);
}

void SStateCard::RaiseMaxHealth(bool player, int32_t amount) {
  if (comboFlag) amount *= comboMultiplier;
  // The ceiling moves and the health stays: 40 of 50 raised by 10 reads 40 of 60.
  CardSide(player).maximumHealth += amount;
  ShowHealth(player);
}

void SStateCard::PlaceMarker(bool player, const SCard& card, int32_t multiplier) {
  std::array<SCardSide::Marker, 3>& markers = CardSide(player).markers;
  int32_t slot = 0;
  while (slot < 3 && markers[size_t(slot)].card != nullptr) ++slot;
  // With all three slots taken a random marker is replaced, and what was left of its number is
  // lost.
  if (slot == 3) slot = Context().GetRandom()->Next(3);
  // Any multiplier other than 1 doubles the starting number, whatever its size.
  markers[size_t(slot)] = {&card, multiplier != 1 ? 2 * card.z : card.z};
  ShowMarker(player, slot);
}

void SStateCard::RemoveRandomMarker(bool player) {
  std::array<SCardSide::Marker, 3>& markers = CardSide(player).markers;
  // Without a marker on this side the drawing loop below would never end.
  if (std::none_of(markers.begin(), markers.end(), [](const auto& m) { return m.card != nullptr; })) return;
  int32_t slot = 0;
  do {
    // Drawing again until a filled slot comes up treats the markers present alike, wherever the
    // gaps are.
    slot = Context().GetRandom()->Next(3);
  } while (markers[size_t(slot)].card == nullptr);
  markers[size_t(slot)] = {};
  ShowMarker(player, slot);
}

void SStateCard::RemoveAllMarkers(bool player) {
  for (int32_t slot = 0; slot < 3; ++slot) {
    CardSide(player).markers[size_t(slot)] = {};
    ShowMarker(player, slot);
  }
}

// Finds the control by comparing addresses, so the argument must be the element in a side's own
// array; a copy would match nothing and show no overlay.
void SStateCard::FlagMarkerHit(const SCardSide::Marker& marker) {
  for (bool player : {true, false}) {
    for (int32_t slot = 0; slot < 3; ++slot) {
      if (&CardSide(player).markers[size_t(slot)] != &marker) continue;
      SOverlayPictureCtrl& control = SideOf(player).markers[size_t(slot)];
      // One overlay replaces the other, here and in TickMarkers, so the later event is the one
      // seen.
      control.firstOverlayShown = 1;
      control.secondOverlayShown = 0;
      markerTicked = true;
    }
  }
}

void SStateCard::TickPlayerMarkers() {
  TickMarkers(true);
}

void SStateCard::TickOpponentMarkers() {
  TickMarkers(false);
}

void SStateCard::TickMarkers(bool player) {
  for (int32_t slot = 0; slot < 3; ++slot) {
    SCardSide::Marker& marker = CardSide(player).markers[size_t(slot)];
    // Lasting and guard markers act once per play of their side; other kinds are passed over and
    // get no overlay here.
    if (marker.card == nullptr ||
        (marker.card->kind != SCard::kLasting && marker.card->kind != SCard::kGuard))
      continue;
    int32_t unused = 0;
    rules->Resolve(*this, *marker.card, player, SCards::kTick, unused, &marker, 1);
    SOverlayPictureCtrl& control = SideOf(player).markers[size_t(slot)];
    control.secondOverlayShown = 1;
    control.firstOverlayShown = 0;
    markerTicked = true;
    // The card is checked again because Resolve received the marker and may have emptied it.
    // Lasting markers alone count down here; a guard's number falls in AbsorbByGuards. Unless
    // something else changes it, a lasting marker placed with 3 reaches 0 on its side's third
    // play, counting the one that placed it.
    if (marker.card != nullptr && marker.card->kind == SCard::kLasting && marker.number > 0) --marker.number;
  }
}

void SStateCard::ExpirePlayerMarkers() {
  ExpireMarkers(true);
}

void SStateCard::ExpireOpponentMarkers() {
  ExpireMarkers(false);
}

void SStateCard::ExpireMarkers(bool player) {
  for (int32_t slot = 0; slot < 3; ++slot) {
    SCardSide::Marker& marker = CardSide(player).markers[size_t(slot)];
    // The same rule holds for each kind of marker: it goes once its number is 0 or less.
    if (marker.card == nullptr || marker.number > 0) continue;
    marker = {};
    ShowMarker(player, slot);
  }
}

// Takes down the overlays that Wound, FlagMarkerHit and TickMarkers put up, for both sides, since
// one play can leave traces on either.
void SStateCard::ClearFeedback() {
  for (Side* side : {&playerSide, &opponentSide}) {
    side->portrait.overlay = nullptr;
    side->portrait.overlayVariant = nullptr;
    for (SOverlayPictureCtrl& marker : side->markers)
      marker.firstOverlayShown = marker.secondOverlayShown = 0;
  }
  damageShown = false;
  markerTicked = false;
}

// ---------------------------------------------------------------------------------------------------
// Commands and texts

int32_t SStateCard::OnCommand(int32_t command) {
  // While a card is flying no command is taken, so the hands and markers cannot be acted on
  // halfway through a play.
  if (!flyingCards.Empty()) return 0;
  switch (command) {
    // The messages of Win and Lose carry this button, so confirming one leaves the match.
    case SMessageBox::kOk:
      CloseMessage();
      return SGameContext::kStateBack;
    case SMessageBox::kYes:
      // The question is closed before Lose opens its result in the same box; in the other order
      // the result would be closed at once.
      CloseMessage();
      Lose();
      return 0;
    case SMessageBox::kNo:
      CloseMessage();
      return 0;
    case kPlayedPile:
      if (playedPile.card == nullptr) return 0;
      PlaySound("bsnd_cardselect");
      // Looking at the played card drops the selection, so the hand card that was raised needs two
      // presses again.
      LowerHand();
      selectedHandCard = -1;
      ShowCardText(*playedPile.card, -1);
      return 0;
    case kAbandon:
      if (Context().GetPreferences().clickSoundIsEnabled && Context().Sound() != nullptr &&
          Context().Pictures().clickSound != nullptr)
        Context().Sound()->PlaySound(Context().Pictures().clickSound.get(), 8, false, false);
      AskYesNo("Abandonner la partie}?");
      return 0;
    default:
      break;
  }
  if (IndexOf(kPlayerHand, command) >= 0) {
    PlaySound("bsnd_cardselect");
    SelectHandCard(command);
  } else if (command >= kPlayerMarkers[0] && command <= kOpponentMarkers[2] && command != 124) {
    PlaySound("bsnd_cardselect");
    // Commands up to the player's last marker count as the player's, so they have to lie below the
    // opponent's.
    ShowMarkerText(command <= kPlayerMarkers[2], command);
  }
  return 0;
}

void SStateCard::ShowMarkerText(bool player, int32_t command) {
  // The three marker commands of a side must be consecutive for this subtraction to give slots 0
  // to 2.
  const int32_t slot = command - (player ? kPlayerMarkers[0] : kOpponentMarkers[0]);
  if (slot < 0 || slot > 2) FATAL_ERROR("States/SStateCard", 1031);
  const SCardSide::Marker& marker = CardSide(player).markers[size_t(slot)];
  if (turn != 1 || marker.card == nullptr) return;
  LowerHand();
  selectedHandCard = -1;
  // A weapon may have spent more uses than it had within one card's play.
  ShowCardText(*marker.card, std::max(0, marker.number));
}

void SStateCard::LowerHand() {
  for (SCardCtrl& control : playerSide.hand) control.SetRaised(false);
}

// `value` is what a marker has left, or -1 when the card is shown for itself, from the hand or the
// played pile.
void SStateCard::ShowCardText(const SCard& card, int32_t value) {
  std::string text;
  card.FormatText(text, value);
  NumberText::UseNumberGlyphs(text);
  messageLine.SetLabel(card.name);
  messageLine.SetValue(text.c_str());
}

void SStateCard::ShowHealth(bool player) {
  const SCardSide& side = CardSide(player);
  std::string text;
  String::Format(text, "Sant$ %u/%u", uint32_t(side.health), uint32_t(side.maximumHealth));
  NumberText::UseNumberGlyphs(text);
  SideOf(player).healthLine.SetTextString(text);
}

void SStateCard::ShowPlayerHealth() {
  ShowHealth(true);
}

void SStateCard::ShowOpponentHealth() {
  ShowHealth(false);
}

void SStateCard::Win() {
  // The effects and the marker ticks of one play can bring down both sides; the first result
  // stands and gold moves once.
  if (gameOver) return;
  std::string text;
  // The pot shown is twice the stake, yet the gold grows by one stake, because the player's own
  // was not taken when the match began: a stake of 50 shows 100 and adds 50.
  String::Format(text, "Partie gagn$e}! Cagnotte}: %u%c.", 2 * stake, kCardGoldGlyph);
  SPlayer& player = Context().Player();
  // Summed in 64 bits, so the cap is compared with the true sum and not with one that wrapped.
  player.gold = uint32_t(std::min<uint64_t>(uint64_t(player.gold) + stake, kCardGoldCap));
  StatsAndAchievements::OnGoldChanged(int32_t(player.gold));
  OpenMessage(text.c_str(), SMessageBox::kOk);
  gameOver = true;
  Context().GameState()->AdvanceHours(1);
  StatsAndAchievements::OnCardGameWon();
}

void SStateCard::Lose() {
  if (gameOver) return;
  std::string text;
  String::Format(text, "Vous perdez votre mise de %u%c.", stake, kCardGoldGlyph);
  SPlayer& player = Context().Player();
  // Gold is unsigned: a stake above what the player holds leaves 0 instead of wrapping to a huge
  // sum.
  player.gold = player.gold > stake ? player.gold - stake : 0;
  OpenMessage(text.c_str(), SMessageBox::kOk);
  gameOver = true;
  Context().GameState()->AdvanceHours(1);
}

void SStateCard::AskYesNo(const char* text) {
  OpenMessage(text, SMessageBox::kYes | SMessageBox::kNo);
}

// One box object serves the question and the results, so opening a message replaces the one before
// it. As the modal child it is also what Update still runs once the match is over.
void SStateCard::OpenMessage(const char* text, int32_t buttons) {
  SPanels::ShowMessageBox(Context(), text, buttons, &messageText, &messageBox);
  messageBox.parent = this;
  modalChild = &messageBox;
  // The hovered control belongs to the table behind the box, so it is forgotten; CloseMessage does
  // the same for the box's own controls.
  hoveredControl = nullptr;
}

void SStateCard::CloseMessage() {
  modalChild = nullptr;
  hoveredControl = nullptr;
}

void SStateCard::PlaySound(const char* name) {
  Context().Sounds().Play(name, 10, false);
}

// ---------------------------------------------------------------------------------------------------
// Pictures of the table

void SStateCard::ShowHandCard(bool player, int32_t slot) {
  // Sets the control from the hand data alone, so it can be called again after a rebuild. The
  // opponent's cards get the back of their deck and no face, which keeps them hidden until
  // PlayOpponentCard.
  Side& side = SideOf(player);
  SCardCtrl& control = side.hand[size_t(slot)];
  const SCard* card = side.cards.hand[size_t(slot)];
  control.card = card;
  if (card == nullptr) {
    control.background = nullptr;
    control.face = nullptr;
  } else if (player) {
    control.background =
        card->HasPlainFace() ? Context().Pictures().cardPictures[1] : Context().Pictures().cardPictures[0];
    control.face = card->picture.get();
  } else {
    control.background = Context().Pictures().cardBacks[side.cards.deckKind];
    control.face = nullptr;
  }
}

void SStateCard::ShowMarker(bool player, int32_t slot) {
  const SCardSide::Marker& marker = CardSide(player).markers[size_t(slot)];
  SideOf(player).markers[size_t(slot)].picture =
      marker.card != nullptr ? marker.card->picture.get() : nullptr;
}

void SStateCard::ShowPlayedPile(const SCard* card) {
  playedPile.card = card;
  playedPile.cardBack = nullptr;
  playedPile.face = nullptr;
  playedPile.count = 1;
  if (card == nullptr) return;
  // The cardBack field takes a front background here, because the top card of this pile lies face
  // up.
  playedPile.cardBack =
      card->HasPlainFace() ? Context().Pictures().cardPictures[1] : Context().Pictures().cardPictures[0];
  playedPile.face = card->picture.get();
}

// ---------------------------------------------------------------------------------------------------
// Layouts

void SStateCard::Layout() {
  // The controls are members that the layouts add again, so the window's child list is emptied
  // first.
  ClearChildren();
  const int32_t code = ScreenLayoutCode({"States/SStateCard", 1412});
  // The backgrounds start at code 19, so code 19 takes index 0 and code 30 index 11.
  backgroundImage = Daxo::ResourceSystem::Instance().GetOrFail<Daxo::Image>(kCardBackgrounds[code - 19]);
  switch (code) {
    case 21:
    case 24:
    case 26:
      LayoutPortrait();
      break;
    case 27:
      Layout27();
      break;
    case 28:
      Layout28();
      break;
    case 29:
      Layout29();
      break;
    case 30:
      Layout30();
      break;
    // Codes 19, 20, 22, 23 and 25 come here.
    default:
      LayoutLandscape();
      break;
  }
}

// The base of all the layouts: the others start from these places and overwrite what differs, so a
// change here shows in them wherever they do not.
SStateCard::TablePlaces SStateCard::LandscapePlaces() const {
  const int32_t w = Context().LogicalWidth();
  const int32_t h = Context().LogicalHeight();
  const int32_t lineHeight = font->GetLineHeight();
  const int32_t textHeight = font->GetTextHeight();
  const int32_t frameWidth = Daxo::ResourceSystem::Instance().GetOrFail<Daxo::Image>(kFrame)->width;
  // The band is one message line high plus 8 pixels above and 8 below it.
  const int32_t bandTop = h - lineHeight - textHeight - 16;
  // 680 is the width of five cards at a pitch of 141: 4 * 141 + 116. So c is the left edge of a
  // centred hand, 620 on a width of 1920, and the piles and frames are measured from it.
  const int32_t c = (w - 680) / 2;

  TablePlaces p{};
  p.frameWidth = frameWidth;
  // Centred across the screen and, in height, in the space above the band.
  p.playedPile = {(w - kCardWidth) / 2, (bandTop - kCardHeight) / 2, kCardWidth, kCardHeight};
  p.abandon = {w - 126, bandTop - 106};
  p.opponent.drawPile = {c + 725, 197};
  p.opponent.frame = {c - 275, 259};
  p.opponent.markerBackgrounds = OpponentMarkersAround(p.opponent.frame, frameWidth);
  p.opponent.healthOffsetX = -5;
  p.player.drawPile = {c - 161, bandTop - 341};
  p.player.frame = {c + 807, bandTop - 380};
  p.player.markerBackgrounds = PlayerMarkersAround(p.player.frame);
  p.player.healthOffsetX = -80;
  for (int32_t i = 0; i < 5; ++i) {
    p.opponent.hand[size_t(i)] = {c + 141 * i, 8};
    p.player.hand[size_t(i)] = {c + 141 * i, bandTop - 152};
  }
  p.bandTop = bandTop;
  p.bandHeight = lineHeight + textHeight + 16;
  p.messageLine = {(w - 1230) / 2, bandTop + 8, 1230, lineHeight + textHeight};
  p.portraitsFirst = false;
  return p;
}

void SStateCard::LayoutLandscape() {
  BuildTable(LandscapePlaces());
}

void SStateCard::LayoutPortrait() {
  // Compared with the landscape places, the frames move 80 pixels towards the middle. Hands move
  // 22 pixels and piles and frames 52 away from the top edge or the band. On a width of 1200, c is
  // 260, so the opponent's frame starts at 65 where the landscape place would be -15.
  TablePlaces p = LandscapePlaces();
  const int32_t w = Context().LogicalWidth();
  const int32_t c = (w - 680) / 2;
  const int32_t b = p.bandTop;
  const int32_t frameWidth = p.frameWidth;
  for (int32_t i = 0; i < 5; ++i) {
    p.opponent.hand[size_t(i)].y = 30;
    p.player.hand[size_t(i)].y = b - 174;
  }
  p.opponent.drawPile = {c + 725, 249};
  p.opponent.frame = {c - 195, 311};
  // Marker places are derived from the frame, so they have to be worked out again whenever it
  // moves.
  p.opponent.markerBackgrounds = OpponentMarkersAround(p.opponent.frame, frameWidth);
  p.player.drawPile = {c - 161, b - 393};
  p.player.frame = {c + 727, b - 432};
  p.player.markerBackgrounds = PlayerMarkersAround(p.player.frame);
  p.messageLine = {5, b + 8, w - 10, p.messageLine.height};
  BuildTable(p);
}

// The tall screens: a second line in the band, the opponent's portrait at the top left and the
// abandon button at the top right.
static void TallPlaces(SStateCard::TablePlaces& p, int32_t w, int32_t h, int32_t lineHeight,
                       int32_t textHeight) {
  // The band's top rises by one line height, which outdates the places measured from the old one.
  // The played pile is centred anew here; the callers set the player's pile, frame and hand.
  const int32_t b = h - 2 * lineHeight - textHeight - 16;
  p.bandTop = b;
  p.bandHeight = 2 * lineHeight + textHeight + 16;
  p.messageLine = {5, b + 8, w - 10, 2 * lineHeight + textHeight};
  p.playedPile.y = (b - kCardHeight) / 2;
  p.abandon = {w - 111, 20};
  p.portraitsFirst = true;
}

void SStateCard::Layout27() {
  TablePlaces p = LandscapePlaces();
  const int32_t w = Context().LogicalWidth();
  const int32_t frameWidth = p.frameWidth;
  // This has to run before `b` is read, since it moves bandTop.
  TallPlaces(p, w, Context().LogicalHeight(), font->GetLineHeight(), font->GetTextHeight());
  const int32_t b = p.bandTop;
  p.opponent.frame = {18, 100};
  p.opponent.markerBackgrounds = OpponentMarkersAround(p.opponent.frame, frameWidth);
  p.opponent.drawPile = {w - 270, 30};
  p.player.drawPile = {154, b - 174};
  p.player.frame = {w - 165, b - 213};
  p.player.markerBackgrounds = PlayerMarkersAround(p.player.frame);
  for (int32_t i = 0; i < 5; ++i) {
    // Just the heights change; across the screen the hands keep the centred landscape columns.
    p.opponent.hand[size_t(i)].y = 320;
    p.player.hand[size_t(i)].y = b - 464;
  }
  BuildTable(p);
}

void SStateCard::Layout29() {
  TablePlaces p = LandscapePlaces();
  const int32_t w = Context().LogicalWidth();
  const int32_t frameWidth = p.frameWidth;
  TallPlaces(p, w, Context().LogicalHeight(), font->GetLineHeight(), font->GetTextHeight());
  const int32_t b = p.bandTop;
  p.opponent.frame = {18, 10};
  p.opponent.drawPile = {w - 270, 20};
  p.player.drawPile = {154, b - 174};
  p.player.frame = {w - 165, b - 213};
  // The markers in a row: the opponent's to the right of its frame, the player's to the left of its.
  for (int32_t i = 0; i < 3; ++i) {
    // With the pitch of 82 the opponent's markers start 6, 88 and 170 pixels past its frame's
    // right edge, and the player's 82, 164 and 246 pixels left of its frame.
    p.opponent.markerBackgrounds[size_t(i)] = {p.opponent.frame.x + frameWidth + 6 + kMarkerPitch * i,
                                               p.opponent.frame.y};
    p.player.markerBackgrounds[size_t(i)] = {p.player.frame.x - kMarkerPitch * (i + 1), p.player.frame.y};
  }
  for (int32_t i = 0; i < 5; ++i) {
    p.opponent.hand[size_t(i)].y = 225;
    p.player.hand[size_t(i)].y = b - 369;
  }
  BuildTable(p);
}

// Codes 28 and 30: the abandon button at the top right, both sides' draw piles and frames higher up,
// moved `pileIn` and `frameIn` pixels towards the middle.
static void TopButtonPlaces(SStateCard::TablePlaces& p, int32_t c, Point abandon, int32_t pileIn,
                            int32_t frameIn) {
  p.abandon = abandon;
  // The sides mirror each other, so an inset is subtracted on the right and added on the left. A
  // `pileIn` of 40 puts the opponent's pile at c + 690 and the player's at c - 126.
  p.opponent.drawPile = {c + 730 - pileIn, 53};
  p.opponent.frame = {c - 275 + frameIn, 109};
  p.opponent.markerBackgrounds = OpponentMarkersAround(p.opponent.frame, p.frameWidth);
  p.player.drawPile = {c - 166 + pileIn, p.bandTop - 197};
  p.player.frame = {c + 807 - frameIn, p.bandTop - 220};
  p.player.markerBackgrounds = PlayerMarkersAround(p.player.frame);
}

void SStateCard::Layout28() {
  TablePlaces p = LandscapePlaces();
  const int32_t w = Context().LogicalWidth();
  TopButtonPlaces(p, (w - 680) / 2, {w - 111, 20}, 0, 0);
  BuildTable(p);
}

void SStateCard::Layout30() {
  TablePlaces p = LandscapePlaces();
  const int32_t w = Context().LogicalWidth();
  const int32_t c = (w - 680) / 2;
  TopButtonPlaces(p, c, {w - 101, 15}, 40, 60);
  for (int32_t i = 0; i < 5; ++i) {
    // A pitch of 126 makes the row 4 * 126 + 116 = 620 wide, and starting 30 pixels further right
    // keeps it centred within the 680.
    p.opponent.hand[size_t(i)].x = c + 30 + 126 * i;
    p.player.hand[size_t(i)].x = c + 30 + 126 * i;
  }
  p.messageLine = {0, p.bandTop + 8, w, p.messageLine.height};
  BuildTable(p);
}

// Adds the controls in a blank starting state: no played card, hidden hand cards, empty texts.
// What a match already shows must be put back afterwards, as Relayout does.
void SStateCard::BuildTable(const TablePlaces& p) {
  x = 0;
  y = 0;
  width = Context().LogicalWidth();
  height = Context().LogicalHeight();

  playedPile.AddToWindowAt(this, p.playedPile.x, p.playedPile.y, p.playedPile.width, p.playedPile.height,
                           kPlayedPile);
  playedPile.emptySlot = Context().Pictures().cardEmpty;
  ShowPlayedPile(nullptr);

  Daxo::ResourceSystem& resources = Daxo::ResourceSystem::Instance();
  abandonButton.AddToWindowAt(this, p.abandon.x, p.abandon.y, 96, 76, kAbandon);
  abandonButton.SetupIconPair(resources.GetOrFail<Daxo::Image>("controls/general/cancel"_picture),
                              resources.GetOrFail<Daxo::Image>("controls/general/cancelp"_picture), kAbandon,
                              kKeyCancel);

  // The number picks the portrait frame: 0 for the opponent, 1 for the player.
  BuildSide(opponentSide, false, p.opponent, 0, opponentMarkerBackgrounds, p.portraitsFirst);
  BuildSide(playerSide, true, p.player, 1, playerMarkerBackgrounds, p.portraitsFirst);

  bottomBand.AddToWindowAt(this, 0, p.bandTop, width, p.bandHeight, 0);
  bottomBand.colour = 0x64000000u;
  messageLine.AddToWindowAt(this, p.messageLine.x, p.messageLine.y, p.messageLine.width, p.messageLine.height,
                            0);
  messageLine.labelColour = 0xff18ebebu;
  messageLine.valueColour = 0xffc8c8c8u;
  messageLine.bottomColour = 0xff161616u;
  messageLine.SetLabel("");
  messageLine.SetValue("");
}

// Adds one side's controls in two groups, the cards and the portrait with its markers;
// `portraitsFirst` decides which group joins the window's children first.
void SStateCard::BuildSide(Side& side, bool player, const TablePlaces::SidePlaces& places, int32_t frameIndex,
                           std::array<SImageCtrl, 3>& markerBackgrounds, bool portraitsFirst) {
  auto addCards = [&] {
    side.drawPilePosition = places.drawPile;
    side.drawPile.AddToWindowAt(this, places.drawPile.x, places.drawPile.y, kCardWidth, kCardHeight, 0);
    side.drawPile.card = nullptr;
    side.drawPile.face = nullptr;
    side.drawPile.cardBack = Context().Pictures().cardBacks[side.cards.deckKind];
    side.drawPile.emptySlot = Context().Pictures().cardEmpty;
    // TakeFromPile refuses to draw at a count of 0, so the pile has to be built before the table
    // is.
    side.drawPile.count = int32_t(side.cards.pile.size());
    for (int32_t i = 0; i < 5; ++i) {
      const Point at = places.hand[size_t(i)];
      // Kept apart from the control, whose own position changes in flight: AimFlight needs the
      // slot's place.
      side.handPositions[size_t(i)] = at;
      SCardCtrl& control = side.hand[size_t(i)];
      control.AddToWindowAt(this, at.x, at.y, kCardWidth, kCardHeight,
                            player ? kPlayerHand[i] : kOpponentHand[i]);
      // Hand cards start hidden; their flight shows them, or Relayout restores what was visible.
      Show(control, false);
      control.restingX = at.x;
      control.restingY = at.y;
      control.raiseHeight = kRaiseHeight;
      control.raised = false;
      control.card = nullptr;
      control.background = nullptr;
      control.face = nullptr;
    }
  };
  auto addPortrait = [&] {
    SImageCtrl& frame = portraitFrames[size_t(frameIndex)];
    frame.CreateSized(this, kFrame, places.frame.x, places.frame.y);
    SPortraitCtrl& portrait = side.portrait;
    // The portrait sits 9 pixels inside its frame. It is 128 high and the health line starts 148
    // below its top, which leaves 20 pixels between them.
    portrait.AddToWindowAt(this, places.frame.x + 9, places.frame.y + 9, kPortraitSize, kPortraitSize, 0);
    if (player)
      portrait.ShowByName(Context().Player().portrait.c_str(), 0);
    else
      portrait.ShowPerson(opponent->portraitName);
    SLabelCtrl& health = side.healthLine;
    health.AddToWindowAt(this, portrait.x + places.healthOffsetX, portrait.y + 148, kHealthWidth,
                         font->GetTextHeight(), 0);
    health.align = SLabelCtrl::kAlignLeft;
    health.topColour = 0xffc8c8c8u;
    health.bottomColour = 0xff161616u;
    health.SetText("");
    for (int32_t i = 0; i < 3; ++i) {
      const Point at = places.markerBackgrounds[size_t(i)];
      markerBackgrounds[size_t(i)].CreateSized(this, kMarkerBackground, at.x, at.y);
      SOverlayPictureCtrl& marker = side.markers[size_t(i)];
      // The marker sits 2 pixels inside its background on each side, and its command tells
      // OnCommand the side and slot.
      marker.AddToWindowAt(this, at.x + 2, at.y + 2, kMarkerSize, kMarkerSize,
                           player ? kPlayerMarkers[i] : kOpponentMarkers[i]);
      marker.picture = nullptr;
      marker.alternativePicture = Context().Pictures().markEmpty;
      marker.firstOverlay = Context().Pictures().markDamage;
      marker.secondOverlay = Context().Pictures().markAttack;
    }
  };
  if (portraitsFirst) {
    addPortrait();
    addCards();
  } else {
    addCards();
    addPortrait();
  }
}

// Lays the table out again in the middle of a match. What exists just in the controls is saved
// around Layout; the rest is shown again from the cards, markers and health.
void SStateCard::Relayout() {
  std::array<std::array<bool, 5>, 2> raised{};
  std::array<std::array<bool, 5>, 2> visible{};
  for (int32_t s = 0; s < 2; ++s) {
    for (int32_t i = 0; i < 5; ++i) {
      // Index 0 is the opponent and 1 the player, here and in the restoring loop below.
      const SCardCtrl& control = SideOf(s == 1).hand[size_t(i)];
      raised[size_t(s)][size_t(i)] = control.raised;
      visible[size_t(s)][size_t(i)] = (control.state & SCtrl::kVisible) != 0;
    }
  }
  const std::string label = messageLine.label;
  const std::string value = messageLine.value;
  // The played pile's card is recorded in its control alone, and Layout empties that control.
  const SCard* played = playedPile.card;

  Layout();

  messageLine.label = label;
  messageLine.value = value;
  ShowPlayerHealth();
  ShowOpponentHealth();
  for (int32_t s = 0; s < 2; ++s) {
    const bool player = s == 1;
    for (int32_t i = 0; i < 3; ++i) ShowMarker(player, i);
    for (int32_t i = 0; i < 5; ++i) {
      // Card and picture come back before the raised and visible states, which BuildSide had reset
      // for each slot.
      ShowHandCard(player, i);
      SCardCtrl& control = SideOf(player).hand[size_t(i)];
      control.raiseHeight = kRaiseHeight;
      control.SetRaised(raised[size_t(s)][size_t(i)]);
      Show(control, visible[size_t(s)][size_t(i)]);
    }
  }
  ShowPlayedPile(played);
  for (SFlyingCard* flying : flyingCards) {
    // The opponent's played card stays face up on its way.
    if (flying->resolve && !flying->playerSide) {
      flying->control->background = flying->card->HasPlainFace() ? Context().Pictures().cardPictures[1]
                                                                 : Context().Pictures().cardPictures[0];
      flying->control->face = flying->card->picture.get();
    }
    // Elapsed times are kept, so a card that was halfway is now halfway between the new ends.
    // Cards still waiting are put on the new draw pile.
    AimFlight(*flying);
    PlaceInFlight(*flying);
  }
  // The open message box is not among the controls rebuilt above, so it has to lay itself out.
  if (modalChild != nullptr) modalChild->Relayout();
}
