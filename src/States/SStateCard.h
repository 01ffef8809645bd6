#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "Controls/DialogText.h"
#include "Controls/SButtonCtrl.h"
#include "Controls/SCardCtrl.h"
#include "Controls/SColorBoxCtrl.h"
#include "Controls/SDeckCtrl.h"
#include "Controls/SImageCtrl.h"
#include "Controls/SLabelCtrl.h"
#include "Controls/SLabelValueCtrl.h"
#include "Controls/SMessageBox.h"
#include "Controls/SOverlayPictureCtrl.h"
#include "Controls/SPortraitCtrl.h"
#include "Controls/SState.h"
#include "Core/Geometry.h"
#include "Core/PointerArray.h"
#include "Game/SCardGameHost.h"
#include "Objects/SCardSide.h"
#include "States/SFlyingCard.h"

class SCard;
class SCards;
class SNpcType;

// A card match against a townsperson for a stake (state code 12). Entered with p1 the stake in gold
// and p2 the opponent's place in the game's NPC-type table; it returns 99 once the result is read.
class SStateCard : public SState, public SCardGameHost {
 public:
  // Commands.
  static constexpr int32_t kAbandon = 133;
  static constexpr int32_t kPlayedPile = 120;
  static constexpr int32_t kPlayerHand[5] = {108, 111, 112, 113, 114};
  static constexpr int32_t kOpponentHand[5] = {115, 116, 117, 118, 119};
  static constexpr int32_t kPlayerMarkers[3] = {121, 122, 123};
  static constexpr int32_t kOpponentMarkers[3] = {125, 126, 127};
  static constexpr int32_t kFlightMs = 210;
  static constexpr int32_t kRaiseHeight = 30;
  static constexpr int32_t kStartHealth = 40;

  SStateCard();
  ~SStateCard() override;
  void Relayout() override;
  void Attach(SGame* owner) override;
  int32_t OnCommand(int32_t command) override;
  int32_t Update() override;
  int32_t Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) override;

  // ---- What the card rules call.
  SCardSide& CardSide(bool player) override { return player ? playerSide.cards : opponentSide.cards; }
  void Attack(bool byPlayer, int32_t amount) override;
  int32_t AbsorbByGuards(bool player, int32_t amount) override;
  void Wound(bool toPlayer, int32_t amount, bool outgoingPhase) override;
  void Heal(bool player, int32_t amount) override;
  void RaiseMaxHealth(bool player, int32_t amount) override;
  void PlaceMarker(bool player, const SCard& card, int32_t multiplier) override;
  void RemoveRandomMarker(bool player) override;
  void RemoveAllMarkers(bool player) override;
  void FlagMarkerHit(const SCardSide::Marker& marker) override;

  // ---- The match.
  // Fills the empty hand slots of both sides, alternating, one card every 210 ms.
  void DealHands();
  void DrawForPlayer(int32_t slot, int32_t delay);
  void DrawForOpponent(int32_t slot, int32_t delay);
  // A hand command of the player: selects the card, or plays it when it is already selected.
  void SelectHandCard(int32_t command);
  void PlayPlayerCard(int32_t slot);
  // Weighs each card of the opponent's hand and plays the best.
  void ChooseOpponentCard();
  void PlayOpponentCard(int32_t slot);
  // A flying card reached its target.
  void LandCard(const SFlyingCard& flying);
  void TickPlayerMarkers();
  void TickOpponentMarkers();
  void ExpirePlayerMarkers();
  void ExpireOpponentMarkers();
  // The name and text of a card on the message line; `value` as for SCard::FormatText.
  void ShowCardText(const SCard& card, int32_t value);
  void ShowPlayerHealth();
  void ShowOpponentHealth();
  void Win();
  void Lose();
  // Opens the message box with the text and Yes and No.
  void AskYesNo(const char* text);
  void ClearFeedback();

  // ---- The screen.
  // Lays the table out for the game's screen layout code (outside 19..30 is fatal).
  void Layout();
  void LayoutLandscape();
  void LayoutPortrait();
  void Layout27();
  void Layout28();
  void Layout29();
  void Layout30();

  // One side's controls with its match record and where the layout put its draw pile and hand.
  struct Side {
    std::array<SCardCtrl, 5> hand;
    SPortraitCtrl portrait;
    SLabelCtrl healthLine;
    std::array<SOverlayPictureCtrl, 3> markers;
    SDeckCtrl drawPile;
    SCardSide cards;
    Point drawPilePosition{0, 0};
    std::array<Point, 5> handPositions{};
  };

  // Where a layout puts the table: the window is w x h, the band starts at `bandTop`.
  struct TablePlaces {
    struct SidePlaces {
      Point drawPile;
      std::array<Point, 5> hand;
      Point frame;
      std::array<Point, 3> markerBackgrounds;
      int32_t healthOffsetX;  // from the portrait's x
    };
    int32_t frameWidth;  // the portrait frame picture's
    Rect playedPile;
    Point abandon;
    SidePlaces opponent;
    SidePlaces player;
    int32_t bandTop;
    int32_t bandHeight;
    Rect messageLine;
    // Each side's frame, portrait, health line and markers come before its draw pile and hand.
    bool portraitsFirst;
  };

  int32_t turn = 0;  // 1 the player's, 2 the opponent's
  bool gameOver = false;
  SButtonCtrl abandonButton;
  Side opponentSide;
  Side playerSide;
  SDeckCtrl playedPile;
  SColorBoxCtrl bottomBand;
  SLabelValueCtrl messageLine;
  std::array<SImageCtrl, 2> portraitFrames;  // the opponent's, the player's
  std::array<SImageCtrl, 3> opponentMarkerBackgrounds;
  std::array<SImageCtrl, 3> playerMarkerBackgrounds;
  PointerArray<SFlyingCard> flyingCards;
  SNpcType* opponent = nullptr;
  SCards* rules = nullptr;
  uint32_t stake = 0;
  int32_t selectedHandCard = -1;  // -1 none
  // The pause after a card lands (game milliseconds).
  bool waiting = false;
  uint32_t pauseStart = 0;
  int32_t pauseLength = 1000;
  bool damageShown = false;
  bool markerTicked = false;
  DialogText messageText;
  SMessageBox messageBox;

 private:
  Side& SideOf(bool player) { return player ? playerSide : opponentSide; }
  // The places of codes 19 to 26, from which the others differ.
  TablePlaces LandscapePlaces() const;
  // Adds every control of the table at its place.
  void BuildTable(const TablePlaces& places);
  void BuildSide(Side& side, bool player, const TablePlaces::SidePlaces& places, int32_t frameIndex,
                 std::array<SImageCtrl, 3>& markerBackgrounds, bool portraitsFirst);
  // Takes the card at the front of a side's pile, building a new pile when it ran out.
  const SCard* TakeFromPile(Side& side);
  void DealTo(bool player, int32_t slot, int32_t delay);
  // Gives a hand control the look of its card: the face for the player, the deck's back for the
  // opponent, nothing for an empty slot.
  void ShowHandCard(bool player, int32_t slot);
  void ShowMarker(bool player, int32_t slot);
  void ShowPlayedPile(const SCard* card);
  void ShowHealth(bool player);
  void StartFlight(bool player, int32_t slot, bool resolve, int32_t delay);
  // Start and target of a flying card from the current layout.
  void AimFlight(SFlyingCard& flying);
  void AdvanceFlights();
  void TickMarkers(bool player);
  void ExpireMarkers(bool player);
  // Marker phases of one side on a running damage, in slot order.
  void ApplyMarkers(bool player, int32_t phase, int32_t& value);
  void LowerHand();
  void ShowMarkerText(bool player, int32_t slot);
  void OpenMessage(const char* text, int32_t buttons);
  void CloseMessage();
  void PlaySound(const char* name);
  bool HandEmpty(bool player) const;
  bool HandsFull() const;
};
