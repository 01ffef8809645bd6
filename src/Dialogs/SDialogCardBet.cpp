/*
 * Lets the player set the stake of a card match and pick a deck. Open builds the controls, takes
 * the limit from the opponent's purse, derives the step from it and starts at one step. Each stake
 * command changes the stake and then refreshes both the buttons and the number, which are not
 * linked to it otherwise. The deck is not part of the dialog's state: a pick is written to the
 * game, and the highlight is worked out from the stored choice.
 */
#include "Dialogs/SDialogCardBet.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "Controls/CtrlStateBits.h"
#include "Controls/SPanels.h"
#include "Core/GamePictures.h"
#include "Core/NumberText.h"
#include "Core/ResourcePicture.h"
#include "Core/SFont.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Dialogs/DialogParts.h"
#include "Game/SControlPictures.h"
#include "Game/SGame.h"
#include "Game/SGameContext.h"
#include "Objects/SNpcType.h"

namespace {

constexpr char kCardBetGoldGlyph = 9;
constexpr uint32_t kChoiceShade = 0xFF161616u;
// The choice lines, in command order; the deck numbers are those SStateCard reads (-1: random).
constexpr const char* kDeckCaptions[4] = {"Guerrier", "Sorcier", "N$cromancien", "Au hasard"};
// Indexed by the command minus kFirstDeckCommand, so 753 gives deck 0 and 756 gives -1. Its order
// must match kDeckCaptions, kMeasures and Choice.
constexpr int32_t kDeckOfLine[4] = {0, 1, 2, -1};
// Never shown: they size the choice lines ("H " stands for the bullet) and centre the deck block.
constexpr const char* kMeasures[4] = {"H Warrior", "H Sorcerer", "H Necromancer", "H Random"};

}  // namespace

SDialogCardBet::SDialogCardBet() = default;

SDialogCardBet::~SDialogCardBet() = default;

// The bounds are inclusive: a limit of 300 gives steps of 50, while 301 gives 100.
int32_t SDialogCardBet::StepFor(int32_t stakeLimit) {
  if (stakeLimit <= 100) return 10;
  if (stakeLimit <= 300) return 50;
  if (stakeLimit <= 1000) return 100;
  return 1000;
}

// The opponent is borrowed and kept for Relayout, so it must stay alive as long as the dialog can
// be laid out again. The stake always restarts at one step.
void SDialogCardBet::Open(SNpcType* npc) {
  opponent = npc;
  ClearChildren();
  const int32_t code = ScreenLayoutCode({"Dialogs/SDialogCardBet", 64});
  if (code >= 27)
    Layout(700, 600);
  else
    Layout(800, 650);
  // The limit comes first, then the step, then the stake, since each is derived from the one
  // before; the two refreshes need all three.
  limit = opponent != nullptr ? opponent->cardPurse : 0;
  step = StepFor(limit);
  stake = step;
  UpdateStakeButtons();
  ShowStake();
}

// Open rebuilds the controls but also resets the stake, so the player's stake is saved first, put
// back afterwards and shown again.
void SDialogCardBet::Relayout() {
  const int32_t kept = stake;
  Open(opponent);
  stake = kept;
  UpdateStakeButtons();
  ShowStake();
}

// Hides the buttons that would have no effect: plus and maximum once the stake reaches the limit,
// minus and minimum once it is down to one step.
void SDialogCardBet::UpdateStakeButtons() {
  Show(plusButton, stake < limit);
  Show(maximumButton, stake < limit);
  Show(minusButton, step < stake);
  Show(minimumButton, step < stake);
}

void SDialogCardBet::ShowStake() {
  char text[32];
  // At most ten digits, the glyph and the terminator, which fit well within the 32 bytes.
  std::snprintf(text, sizeof text, "%u%c", unsigned(stake), kCardBetGoldGlyph);
  std::string shown = text;
  NumberText::UseNumberGlyphs(shown);
  stakeLabel.SetTextString(shown);
}

// Gives the four separate members an index in command order. Outside 0 to 3 it returns null; the
// loops that dereference the result stay within that range.
SChoiceCtrl* SDialogCardBet::Choice(int32_t index) {
  SChoiceCtrl* lines[4] = {&warriorChoice, &sorcererChoice, &necromancerChoice, &randomChoice};
  return index >= 0 && index < 4 ? lines[index] : nullptr;
}

// Sets or clears only the highlight bit, leaving the rest of each line's state alone. Exactly one
// line ends up highlighted: deck 1 marks the second, and a value such as 7 marks the last.
void SDialogCardBet::HighlightDeck() {
  const int32_t deck = Context().CardDeckChoice();
  for (int32_t i = 0; i < 4; ++i) {
    SChoiceCtrl& line = *Choice(i);
    // A choice outside the three decks plays a random one, so the random line stands for it.
    const bool chosen = kDeckOfLine[i] == deck || (i == 3 && (deck < 0 || deck > 2));
    if (chosen)
      line.state |= SCtrl::kHighlighted;
    else
      line.state &= uint16_t(~SCtrl::kHighlighted);
  }
}

// Stake commands break out to the shared click and refresh at the end. Deck commands return early
// because they leave the stake alone, and unknown commands return 0 without a sound.
int32_t SDialogCardBet::OnCommand(int32_t command) {
  switch (command) {
    case DialogParts::kCommandOk:
    case DialogParts::kCommandCancel:
      return DialogParts::Close(*this, command);
    case kCommandPlus:
      // The last press may be shorter than a step: with a limit of 120 the step is 50, and the
      // stake goes 50, 100, 120.
      stake = std::min(stake + step, limit);
      break;
    case kCommandMinus:
      // Minus subtracts from the stake as it is, without rounding to a multiple of the step. From
      // 120 it goes to 70, and then 20 is raised to the minimum of 50.
      stake -= step;
      if (stake < step) stake = step;
      break;
    case kCommandMaximum:
      stake = limit;
      break;
    case kCommandMinimum:
      stake = step;
      break;
    default:
      if (command >= kFirstDeckCommand && command < kFirstDeckCommand + 4) {
        DialogParts::PlaySelectionClick(*this);
        // The choice lasts for the run and is shared by both owners.
        game->cardDeckChoice = kDeckOfLine[command - kFirstDeckCommand];
        HighlightDeck();
      }
      return 0;
  }
  DialogParts::PlaySelectionClick(*this);
  UpdateStakeButtons();
  ShowStake();
  return 0;
}

int32_t SDialogCardBet::Update() {
  // The children's commands reach OnCommand; what it answers goes no further.
  SWindow::Update();
  return 0;
}

// Only adds controls, so Open clears the old ones beforehand. Centre has to come first, because
// the positions below start from the dialog's x and y.
void SDialogCardBet::Layout(int32_t dialogWidth, int32_t dialogHeight) {
  DialogParts::Centre(*this, dialogWidth, dialogHeight);
  backgroundImage = Picture("controls/general/background"_picture);
  backgroundPicture = nullptr;
  DialogParts::PlaceStoneFrame(dialogFrame, *this);
  const SControlPictures& pictures = Context().Pictures();
  const Daxo::Image* corner = pictures.stoneBorder.pieces[0];
  const int32_t C = corner != nullptr ? corner->width : 0;
  const int32_t D = corner != nullptr ? corner->height : 0;
  const int32_t T = font->GetTextHeight();
  // The inner width: 768 in the wide dialog.
  const int32_t inner = dialogWidth - 32;
  // The narrow dialog is 50 pixels lower: its middle rows close up.
  const int32_t deckDrop = dialogHeight >= 650 ? 220 : 190;

  titleLabel.AddToWindowAt(this, x + C, y + D + 20, inner, T, 0);
  titleLabel.align = SLabelCtrl::kAlignCentre;
  titleLabel.topColour = 0xFFFFFFFFu;
  titleLabel.bottomColour = 0xFF585858u;
  titleLabel.SetText("Quelle mise proposez-vous ?");

  // Centres the number together with its buttons: 125 pixels to the first column, 54 to the second
  // and 44 for its width make 223, taken here as 222.
  stakeLabel.AddToWindowAt(this, titleLabel.x + (inner - 222) / 2, titleLabel.y + T + 50, 120, T, 0);
  stakeLabel.align = 0;  // right
  stakeLabel.topColour = 0xFFC8C8C8u;
  stakeLabel.bottomColour = 0xFF000000u;

  // Two buttons of 44 with 10 between them are 98 high, so starting 49 above the middle of the
  // number centres the pair on it.
  plusButton.AddToWindowAt(this, stakeLabel.x + 125, stakeLabel.y + T / 2 - 49, 44, 44, 0);
  plusButton.SetupIconPair(Picture("controls/inventory/itemdescup"_picture),
                           Picture("controls/inventory/itemdescupp"_picture), kCommandPlus, 0);
  minusButton.AddToWindowAt(this, plusButton.x, plusButton.y + 54, 44, 44, 0);
  minusButton.SetupIconPair(Picture("controls/inventory/itemdescdown"_picture),
                            Picture("controls/inventory/itemdescdownp"_picture), kCommandMinus, 0);
  maximumButton.AddToWindowAt(this, plusButton.x + 54, plusButton.y, 44, 44, 0);
  maximumButton.SetupIconPair(Picture("controls/inventory/arrowup10"_picture),
                              Picture("controls/inventory/arrowup10p"_picture), kCommandMaximum, 0);
  maximumButton.keyed = 1;
  minimumButton.AddToWindowAt(this, plusButton.x + 54, minusButton.y, 44, 44, 0);
  minimumButton.SetupIconPair(Picture("controls/inventory/arrowdown10"_picture),
                              Picture("controls/inventory/arrowdown10p"_picture), kCommandMinimum, 0);
  minimumButton.keyed = 1;

  static constexpr const char* kDeckCaption = "Paquet :";
  // The block is centred by the measuring text and not by the captions shown, so a new caption
  // does not move it. The 30 is the gap between the caption and the lines, and the 20 shifts the
  // block left.
  const int32_t deckX = titleLabel.x + (inner - font->GetTextWidth("Deck:H Necromancer") - 30) / 2 - 20;
  deckLabel.AddToWindowAt(this, deckX, titleLabel.y + deckDrop, font->GetTextWidth(kDeckCaption), T, 0);
  deckLabel.align = SLabelCtrl::kAlignLeft;
  deckLabel.topColour = 0xFFC8C8C8u;
  deckLabel.bottomColour = kChoiceShade;
  deckLabel.SetText(kDeckCaption);

  // The first line is level with the caption, and the others follow at the text height plus 10.
  int32_t lineY = deckLabel.y;
  for (int32_t i = 0; i < 4; ++i) {
    SChoiceCtrl& line = *Choice(i);
    // Never narrower than the caption shown, so a line cannot wrap under the next one.
    const std::string shown = std::string(line.bullet) + kDeckCaptions[i];
    const int32_t lineWidth = std::max(font->GetTextWidth(kMeasures[i]), font->GetTextWidth(shown.c_str()));
    line.AddToWindowAt(this, deckLabel.x + deckLabel.width + 30, lineY, lineWidth, T, 0);
    // The command must stay kFirstDeckCommand + i, because OnCommand turns it back into the index
    // of the deck.
    line.SetupBulleted(kDeckCaptions[i], kFirstDeckCommand + i, SChoiceCtrl::kNormalColour,
                       SChoiceCtrl::kHighlightColour, kChoiceShade);
    lineY += T + 10;
  }
  // Runs once the lines are set up, so that a dialog opened again shows the deck picked earlier.
  HighlightDeck();

  // In the dialog of 800 the pair of 207 starts at 296 and ends at 503, which leaves 297 on the
  // right.
  okButton.AddToWindowAt(this, x + (dialogWidth - 207) / 2, y + dialogHeight - D - 96, 96, 76, 0);
  okButton.SetupIconPair(Picture("controls/inventory/ok"_picture), Picture("controls/inventory/okp"_picture),
                         DialogParts::kCommandOk, 7);
  cancelButton.AddToWindowAt(this, okButton.x + 111, okButton.y, 96, 76, 0);
  cancelButton.SetupIconPair(Picture("controls/inventory/exit"_picture),
                             Picture("controls/inventory/exitp"_picture), DialogParts::kCommandCancel, 10);
}
