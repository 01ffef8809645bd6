/*
 * Runs the indoor screen of one NPC host: a room picture, a portrait, a greeting and buttons for
 * the services that host offers. Enter resolves the host, its picture set and the music, and
 * Layout then places the controls by the current screen shape. Clicks and letter keys meet in
 * OnCommand, which looks at mode first: an open dialog or notice takes the command as its answer,
 * and mode 1 reads it as a service. Talk, trade and a card game set suspended and return another
 * state's code. The host must be set before Layout or a price request, as both read it unchecked.
 */
#include "States/SStateDialogInterior.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Controls/GameKey.h"
#include "Controls/SPanels.h"
#include "Core/GamePictures.h"
#include "Core/Preferences.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/Memory/FatalError.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/SControlPictures.h"
#include "Game/SEngineManager.h"
#include "Game/SGame.h"
#include "Game/SGameContext.h"
#include "Game/SPlayer.h"
#include "Game/SSoundManager.h"
#include "Objects/SInteriorPicture.h"
#include "Objects/SInteriorPictures.h"
#include "Objects/SNpcType.h"
#include "Objects/SNpcTypes.h"
#include "Objects/SSounds.h"
#include "States/SStateDialog.h"
#include "States/SStateGame.h"

namespace {

constexpr const char* kDialogInteriorSource = "States/SStateDialogInterior";
constexpr char kDialogInteriorGoldGlyph = 9;
constexpr uint32_t kDialogInteriorGoldCap = 1000000000u;
constexpr int32_t kDialogInteriorButtonWidth = 236;
constexpr int32_t kDialogInteriorButtonHeight = 76;
// Distance between the tops of stacked buttons; with a height of 76 it leaves a gap of 9.
constexpr int32_t kButtonPitch = 85;

// One button of the room. An entry's index is also its index in buttons, so the table and that
// array must keep the same order and length.
struct DialogInteriorService {
  int32_t command;
  uint8_t bit;  // 0: always offered
  char letter;  // its virtual-key code; 0: none
  const char* caption;
};
// In button order.
constexpr DialogInteriorService kDialogInteriorServices[8] = {
    {SStateDialogInterior::kTalk, 0, 'T', "Converser"},
    {SStateDialogInterior::kTrade, SNpcType::kTrades, 'B', "N$gocier"},
    {SStateDialogInterior::kTrain, SNpcType::kTrains, 'G', "Entra=ner"},
    {SStateDialogInterior::kRepair, SNpcType::kRepairs, 'R', "R$paration"},
    {SStateDialogInterior::kEnchant, SNpcType::kEnchants, 'E', "Enchanter"},
    {SStateDialogInterior::kRent, SStateDialogInterior::kRentsRooms, 'S', "Dormir"},
    {SStateDialogInterior::kPlayCards, SNpcType::kPlaysCards, 'C', "Jouer"},
    {SStateDialogInterior::kLeave, 0, 0, "Partir"},
};
// Index of the Leave entry in the table above. It must follow that entry if the table is
// reordered, because layout and hotkeys single the button out by this number.
constexpr size_t kLeaveButton = 7;

// The price stays in the notice's own dark ink: the number glyphs' pale yellow, made for dark
// panels, cannot be read on the light notice.
std::string WithGoldGlyph(const char* format, int32_t amount) {
  // The format must hold one %u followed by one %c, in that order. snprintf cuts the result to 159
  // characters plus the terminator.
  char text[160];
  std::snprintf(text, sizeof text, format, unsigned(amount), kDialogInteriorGoldGlyph);
  return text;
}

}  // namespace

SStateDialogInterior::SStateDialogInterior() = default;

SStateDialogInterior::~SStateDialogInterior() {
  // The destructor body runs before the member controls are destroyed, so the child list is
  // emptied while they still exist.
  pictureSet = nullptr;
  suspended = 0;
  ClearChildren();
}

void SStateDialogInterior::Attach(SGame* owner) {
  SWindow::Attach(owner);
  doorFlag = 0;
}

int32_t SStateDialogInterior::Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) {
  SState::Enter(p1, p2, p3, p4);
  modalChild = nullptr;
  hoveredControl = nullptr;
  mode = 1;
  SStateGame* exploration = Context().GameState();
  if (exploration != nullptr) exploration->PauseSounds(true, true);
  musicKey.clear();
  if (doorFlag != 0)
    if (SStateDialog* talk = game->stateDialog.get()) talk->doorFlag = 0;
  // Set once a night has been slept here; leaving then refreshes the outside world.
  timePassed = 0;
  messageBox.Attach(game);
  for (SWindow* dialog :
       std::initializer_list<SWindow*>{&repairShop, &rest, &training, &enchantItem, &cardBet})
    dialog->Attach(game);
  // The keeper comes as its index in the NPC type table.
  SNpcTypes& types = Context().NpcTypes();
  // An index outside the table and an empty record both end in the fatal error, since the lines
  // below use host without a test.
  host = p2 >= 0 && p2 < types.records.Size() ? types.records[p2] : nullptr;
  if (host == nullptr) Daxo::FatalError(kDialogInteriorSource, 1176);
  encounterEntry = p3;
  // A host without an interior name, or with a name that is not found, gets no picture set. The
  // room then shows no interior picture and plays the tavern music, whereas a set that has no
  // music key leaves musicKey empty.
  pictureSet = host->interiorName != nullptr ? game->interiorPictures.Find(host->interiorName) : nullptr;
  if (pictureSet != nullptr) {
    pictureSet->LoadImages(*game);
    musicKey = pictureSet->musicKey != nullptr ? pictureSet->musicKey : "";
  } else {
    musicKey = "bmus_tavern";
  }
  // Comes after musicKey is settled, so that the update can see the new room's key.
  if (exploration != nullptr) exploration->UpdateMusic();
  Layout();
  return 0;
}

void SStateDialogInterior::Leave() {
  // Needs pictureSet, so it comes before the pointer is dropped.
  if (pictureSet != nullptr) pictureSet->RebindImages(*game);
  pictureSet = nullptr;
  SState::Leave();
}

void SStateDialogInterior::Relayout() {
  Layout();
  if (modalChild != nullptr) modalChild->Relayout();
}

// ---- Services

int32_t SStateDialogInterior::GetRoomPrice() const {
  // Multiplies before the integer division, so no fraction is lost: a price factor of 12 gives 12
  // * 50 / 10 = 60, which GetTradePrice then turns into the price asked. Offer and payment both
  // call this method and so use the same formula.
  return Context().Player().GetTradePrice(host->GetPriceFactor(*game) * 50 / 10, true);
}

// Opens the message box as the modal child and leaves mode alone, so the answer is handled under
// the caller's mode: 5 for the room offer and its refusals, 1 for the enchanting and stake
// refusals.
void SStateDialogInterior::ShowNotice(const char* text, int32_t mask) {
  SPanels::ShowMessageBox(Context(), text, mask, &messageText, &messageBox);
  messageBox.modalChild = nullptr;
  messageBox.hoveredControl = nullptr;
  messageBox.parent = this;
  modalChild = &messageBox;
}

void SStateDialogInterior::AskForRoom() {
  // Set ahead of the checks because the refusals below are answered in mode 5 too.
  mode = 5;
  const int32_t price = GetRoomPrice();
  if (Context().Player().IsSeriouslyIll()) {
    ShowNotice("Vous <tes gravement malade. Se reposer serait mortel.", SMessageBox::kOk);
    return;
  }
  // Gold equal to the price is enough: at a price of 50, a player with 50 gets the offer and one
  // with 49 the refusal.
  if (Context().Player().gold < uint32_t(price)) {
    ShowNotice(WithGoldGlyph("D$sol$, vous n'avez pas assez d'argent (%u%c)", price).c_str(),
               SMessageBox::kOk);
    return;
  }
  ShowNotice(WithGoldGlyph("Une chambre # %u%c pour la nuit ?", price).c_str(),
             SMessageBox::kYes | SMessageBox::kNo);
}

// Takes the payment, opens the rest dialog in place of the offer and moves the clock on eight
// hours. The music stays stopped until OnCommand closes the rest dialog in mode 6 and calls
// UpdateMusic.
void SStateDialogInterior::RentRoom() {
  const int32_t price = GetRoomPrice();
  SStateGame* exploration = Context().GameState();
  // Stopped rather than paused: the music starts again after the night even with the same name.
  if (exploration != nullptr) exploration->StopMusic();
  SPlayer& player = Context().Player();
  // The unsigned subtraction runs only when gold exceeds the price, so it cannot wrap: 120 at a
  // price of 50 leaves 70, and 50 leaves 0. The result is also held to the gold cap.
  player.gold =
      std::min(player.gold > uint32_t(price) ? player.gold - uint32_t(price) : 0u, kDialogInteriorGoldCap);
  mode = 6;
  rest.Open(host);
  rest.parent = this;
  modalChild = &rest;
  hoveredControl = nullptr;
  if (exploration != nullptr) exploration->AdvanceHours(8);
  timePassed = 1;
}

// Back to mode 1, the one mode in which letter keys work and commands are read as services.
void SStateDialogInterior::CloseModal() {
  mode = 1;
  modalChild = nullptr;
  hoveredControl = nullptr;
}

// Silent when click sounds are switched off, when there is no sound manager or when the picture
// set holds no such sound. Closing selects the result click, used for leaving without the door
// sound.
void SStateDialogInterior::PlayClick(bool closing) const {
  const SGameContext context = Context();
  if (!context.GetPreferences().clickSoundIsEnabled || context.Sound() == nullptr) return;
  const SControlPictures& pictures = context.Pictures();
  SSound* sound = closing ? pictures.resultClickSound.get() : pictures.clickSound.get();
  if (sound != nullptr) context.Sound()->PlaySound(sound, 8, false, false);
}

// Returns 0 to stay in the room, or the code of the state to go to. The first switch returns for
// each mode that has something open, so the service switch below is reached in mode 1.
int32_t SStateDialogInterior::OnCommand(int32_t command) {
  switch (mode) {
    case 5:
      if (command == SMessageBox::kOk || command == SMessageBox::kNo) CloseModal();
      // Only the offer has a Yes: a refusal's box answers OK alone.
      if (command == SMessageBox::kYes && (messageBox.buttonMask & SMessageBox::kYes) != 0) RentRoom();
      return 0;
    case 6:
      rest.ClearChildren();
      rest.isOpen = 0;
      CloseModal();
      if (SStateGame* exploration = Context().GameState()) exploration->UpdateMusic();
      return 0;
    // Repair, enchanting and training: whichever command arrives ends the dialog.
    case 2:
    case 3:
    case 4:
      CloseModal();
      return 0;
    case 8:
      // Closes before the stake is looked at, which puts mode back to 1; the refusal below is then
      // dismissed by the kOk case of the service switch.
      CloseModal();
      // Command 25 goes on to the game; other commands just close the stake dialog.
      if (command != 25) return 0;
      if (Context().Player().gold < uint32_t(cardBet.stake)) {
        ShowNotice(kNotEnoughGoldForStake, SMessageBox::kOk);
        return 0;
      }
      entryParams[0] = cardBet.stake;
      entryParams[2] = 0;
      suspended = 1;
      return 12;
    default:
      break;
  }
  // Makes a dialog modal under the given mode. Each service calls the dialog's own Open first, and
  // the mode must match the case above that closes it: 2 repair, 3 enchanting, 4 training, 8
  // stake.
  auto open = [this](int32_t newMode, SWindow& dialog) {
    mode = newMode;
    dialog.parent = this;
    modalChild = &dialog;
    hoveredControl = nullptr;
  };
  switch (command) {
    case SMessageBox::kOk:
      modalChild = nullptr;
      hoveredControl = nullptr;
      return 0;
    case kTalk:
    case kTrade:
      PlayClick(false);
      if (command == kTalk) {
        if (Context().EngineManager() != nullptr)
          Context().EngineManager()->callContextKind = SEngineManager::kContextConversation;
        if (doorFlag != 0)
          if (SStateDialog* talk = game->stateDialog.get()) talk->doorFlag = 0;
      }
      entryParams[0] = 0;
      // Hands on the entry this screen received as p3, so the conversation or the shop gets the
      // same one.
      entryParams[2] = encounterEntry;
      suspended = 1;
      return command == kTalk ? 2 : 5;
    case kRepair:
      PlayClick(false);
      repairShop.Open(host->GetPriceFactor(*game));
      open(2, repairShop);
      return 0;
    case kTrain:
      PlayClick(false);
      training.Open(*host);
      open(4, training);
      return 0;
    case kEnchant:
      PlayClick(false);
      // Checked before the dialog opens; the refusal leaves mode at 1.
      if (!Context().Player().HasEnchantableItem()) {
        ShowNotice("Vous n'avez aucun objet # enchanter", SMessageBox::kOk);
        return 0;
      }
      enchantItem.Open(host, 0, false);
      open(3, enchantItem);
      return 0;
    case kRent:
      PlayClick(false);
      AskForRoom();
      return 0;
    case kPlayCards:
      PlayClick(false);
      cardBet.Open(host);
      open(8, cardBet);
      return 0;
    case kLeave: {
      // Read before it is cleared below: a visit that began at a door ends with the door sound,
      // another with the closing click.
      if (doorFlag != 0)
        Context().Sounds().Play("bsnd_cdoorclose", 10, false);
      else
        PlayClick(true);
      doorFlag = 0;
      if (SStateDialog* talk = game->stateDialog.get()) talk->doorFlag = 0;
      SStateGame* exploration = Context().GameState();
      // After a slept night the sky, the townsfolk and the view are brought up to date before the
      // outside is shown again.
      if (timePassed != 0 && exploration != nullptr) {
        exploration->UpdateSky(true);
        exploration->RebuildTownsfolk();
        exploration->InvalidateView();
      }
      return SGameContext::kStateBack;
    }
    default:
      return 0;
  }
}

// Letters work only while nothing is open. Virtual-key codes of letters equal their capital ASCII
// codes, so the table's characters compare directly; Leave has letter 0 and is reached through its
// hotkeys.
int32_t SStateDialogInterior::OnRawKeyDown(int32_t virtualKey) {
  if (mode != 1) return 0;
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (kDialogInteriorServices[i].letter == 0 || virtualKey != kDialogInteriorServices[i].letter) continue;
    // Only a button the layout placed answers its letter.
    if ((buttons[i].state & SCtrl::kInWindow) == 0) return 0;
    return OnCommand(kDialogInteriorServices[i].command);
  }
  return 0;
}

// ---- Layout

std::string SStateDialogInterior::GreetingText(const char* greeting) {
  if (greeting == nullptr) return "- welcome message not found -";
  std::string text = greeting;
  const size_t opening = std::strlen(kGreetingOpening);
  // Replaces the single character after the opening with a carriage return. The size test makes
  // sure that character exists, so a text that is nothing but the opening comes back unchanged.
  if (text.size() > opening && text.compare(0, opening, kGreetingOpening) == 0) text[opening] = 13;
  return text;
}

// Matches the whole name, case included. A null or unlisted name gets the inn logo.
const char* SStateDialogInterior::LogoFor(const char* pictureSetName) {
  static constexpr std::pair<const char*, const char*> kLogos[] = {
      {"bres_intalchemist", "controls/interior/logo-alchemist"_picture},
      {"bres_intblacksmith", "controls/interior/logo-blacksmith"_picture},
      {"bres_intmagicshop", "controls/interior/logo-magic"_picture},
      {"bres_inttailor", "controls/interior/logo-tailor"_picture},
  };
  if (pictureSetName != nullptr)
    for (const auto& [name, picture] : kLogos)
      if (std::strcmp(name, pictureSetName) == 0) return picture;
  return "controls/interior/logo-inn"_picture;
}

// The room's backdrop of each shape of screen.
constexpr const char* kInteriorBackground10x16 = "controls/interior/background10x16"_picture;
constexpr const char* kInteriorBackground16x10 = "controls/interior/background16x10"_picture;
constexpr const char* kInteriorBackground16x9 = "controls/interior/background16x9"_picture;
constexpr const char* kInteriorBackground3x4 = "controls/interior/background3x4"_picture;
constexpr const char* kInteriorBackground4x3 = "controls/interior/background4x3"_picture;
constexpr const char* kInteriorBackground9x16 = "controls/interior/background9x16"_picture;
constexpr const char* kInteriorBackgroundI16x9 = "controls/interior/backgroundI16x9"_picture;
constexpr const char* kInteriorBackgroundI9x16 = "controls/interior/backgroundI9x16"_picture;

// Gives the fixed positions for one layout code. A zero leave or first-button height is a marker
// that Layout replaces with a value it works out. An unlisted code is fatal, so a new one needs a
// case here and a look at the code tests in Layout.
SStateDialogInterior::Places SStateDialogInterior::PlacesFor(int32_t code) {
  const int32_t W = Context().LogicalWidth();
  Places p;
  switch (code) {
    case 19:
      p = {kInteriorBackground16x9, 980, 83, 160, 70, 728, 171, 820, 1250, 880, 1250, 0, false};
      break;
    case 20:
      p = {kInteriorBackground16x10, 880, 83, 90, 70, 728, 101, 820, 1160, 880, 1160, 0, false};
      break;
    case 22:
      p = {kInteriorBackground4x3, 700, 83, 60, 70, 618, 19, 810, 940, 870, 940, 0, false};
      break;
    case 23:
      p = {kInteriorBackground16x9, 890, 83, 200, 70, 618, 159, 810, 1260, 870, 1260, 0, false};
      break;
    case 25:
      p = {kInteriorBackground16x10, 840, 83, 150, 70, 618, 109, 810, 1190, 870, 1190, 0, false};
      break;
    case 21:
      // The tall shapes stack the parts, so the panel height is a sum: border top 5, border size
      // 600 and a gap of 5 put it at 610.
      p = {kInteriorBackground3x4,
           255,
           900,
           (W - 600) / 2,
           5,
           600,
           190,
           5 + 600 + 5,
           730,
           1340,
           730,
           820,
           false};
      break;
    case 24:
      p = {kInteriorBackground9x16, 255, 1200, (W - 600) / 2, 150,  600,  190,
           150 + 600 + 30,          730, 1640, 730,           1120, false};
      break;
    case 26:
      p = {kInteriorBackground10x16,
           255,
           1050,
           (W - 600) / 2,
           45,
           600,
           190,
           45 + 600 + 25,
           730,
           1490,
           730,
           970,
           false};
      break;
    case 27:
      // The last value turns on rows of three, so the service buttons take their columns from
      // PlaceButtons. The Leave button is centred by the halved difference of the widths.
      p = {kInteriorBackgroundI9x16,
           10,
           805,
           (W - 600) / 2,
           195,
           600,
           21,
           0,
           (W - kDialogInteriorButtonWidth) / 2,
           0,
           11,
           1005,
           true};
      break;
    case 29:
      p = {kInteriorBackgroundI9x16,
           10,
           675,
           (W - 488) / 2,
           180,
           488,
           21,
           0,
           (W - kDialogInteriorButtonWidth) / 2,
           0,
           11,
           870,
           true};
      break;
    case 28:
      p = {kInteriorBackgroundI16x9, 615, 15, 95, 15, 508, 0, 535, 900, 0, 900, 0, false};
      break;
    case 30:
      p = {kInteriorBackgroundI16x9, 570, 160, 50, 15, 498, 0, 535, 790, 0, 790, 0, false};
      break;
    default:
      Daxo::FatalError(kDialogInteriorSource, 87);
  }
  return p;
}

void SStateDialogInterior::Layout() {
  ClearChildren();
  // A service the host lacks is not placed again, so a flag left from an earlier layout would let
  // its letter key work. Leave is skipped because it is placed every time.
  for (size_t i = 0; i < kLeaveButton; ++i) buttons[i].state &= uint16_t(~SCtrl::kInWindow);
  const int32_t code = Context().ScreenLayoutCode();
  Places p = PlacesFor(code);
  x = 0;
  y = 0;
  width = Context().LogicalWidth();
  height = Context().LogicalHeight();
  backgroundImage = Daxo::ResourceSystem::Instance().GetOrFail<Daxo::Image>(p.background);
  backgroundPicture = nullptr;
  drawBackground = 1;

  portraitFrame.CreateSized(this, "controls/interior/portraitframe"_picture, p.frameX, p.frameY);
  portrait.AddToWindowAt(this, portraitFrame.x + 32, portraitFrame.y + 27, 128, 128, 0);
  portrait.ShowPerson(host->portraitName);

  // The frame's size is read back once it has been created; the name plate and, in several
  // layouts, the buttons are placed from these edges.
  const int32_t frameRight = portraitFrame.x + portraitFrame.width;
  const int32_t frameBottom = portraitFrame.y + portraitFrame.height;
  // Centres a band 140 high on the frame: a frame 200 high at y 83 would give 83 + 30 = 113.
  const int32_t besideY = portraitFrame.y + (portraitFrame.height - 140) / 2;
  int32_t plateX = frameRight + 10, plateY = besideY;
  if (code == 19 || code == 20 || code == 23) plateX = frameRight + 30;
  if (code == 28) plateX = frameRight;
  if (code == 21 || code == 24 || code == 26) {
    plateX = portraitFrame.x - 165;
    plateY = frameBottom + 30;
  }
  if (code == 30) {
    plateX = portraitFrame.x;
    plateY = 15;
  }
  namePlate.CreateSized(this, "controls/interior/nameback"_picture, plateX, plateY);
  nameLabel.AddToWindowAt(this, namePlate.x + 40, namePlate.y + 20, 441, 100, 0);
  nameLabel.align = SLabelCtrl::kAlignCentre | SLabelCtrl::kAlignMiddle;
  nameLabel.topColour = 0xff151c34u;
  nameLabel.bottomColour = 0xff000000u;
  nameLabel.SetText(host->displayName);

  pictureBorder.AddToWindowAt(this, p.borderX, p.borderY, p.borderSize, p.borderSize, 0);
  pictureBorder.borderSet = &Context().Pictures().interiorLargeBorder;
  pictureBorder.edgeMask = SPanels::kAllEdges;
  pictureBorder.fill = 0;
  pictureBorder.fillColour = 0xff000000u;
  // Inset by 44 on each side to sit inside the border, hence 88 off the size: a border of 728
  // leaves a picture of 640.
  interiorPicture.AddToWindowAt(this, p.borderX + 44, p.borderY + 44, p.borderSize - 88, p.borderSize - 88,
                                0);
  interiorPicture.interiorMode = 1;
  interiorPicture.interiorPicture = pictureSet;
  if (pictureSet != nullptr) interiorPicture.StartInteriorPicture();

  // The panel under the tall shapes' border sits at the border's foot.
  messagePanel.CreateSized(this, "controls/interior/messageback"_picture, p.panelX, p.panelY);
  // The greeting spans 78 to 478 within the panel, so the logo at 480 starts just past it.
  logo.CreateSized(this, LogoFor(host->interiorName), messagePanel.x + 480, messagePanel.y + 27);
  greetingLabel.AddToWindowAt(this, messagePanel.x + 78, messagePanel.y + 27, 400, 141, 0);
  greetingLabel.align = SLabelCtrl::kAlignCentre | SLabelCtrl::kAlignMiddle;
  greetingLabel.topColour = 0xff0a161du;
  greetingLabel.bottomColour = 0xff000000u;
  greetingLabel.SetTextString(GreetingText(host->textB));

  // These shapes start the buttons below the portrait frame, and their height is known only now
  // that the frame exists.
  if (code == 19 || code == 20 || code == 22 || code == 23 || code == 25) p.firstButtonY = frameBottom + 30;
  if (code == 28) p.firstButtonY = frameBottom;
  if (code == 30) p.firstButtonY = portraitFrame.y;
  // Puts the Leave button at the foot of the screen: 86 less its height of 76 leaves a margin of
  // 10.
  if (p.leaveY == 0) p.leaveY = height - 86;
  PlaceButtons(p);
}

void SStateDialogInterior::PlaceButtons(const Places& p) {
  const SControlPictures& pictures = Context().Pictures();
  // Counts the buttons placed, Leave excepted, so services the host lacks leave no gaps.
  int32_t n = 0;
  for (size_t i = 0; i < buttons.size(); ++i) {
    const DialogInteriorService& service = kDialogInteriorServices[i];
    SButtonCtrl& button = buttons[i];
    if (service.bit != 0 && (host->services & service.bit) == 0) continue;
    int32_t bx = p.leaveX, by = p.leaveY;
    if (i != kLeaveButton) {
      if (p.rowsOfThree) {
        static constexpr int32_t kColumns[3] = {11, 257, 503};
        // Fills row by row: the fifth button has n = 4, which gives column 1 at x 257 and row 1,
        // 85 below the first.
        bx = kColumns[n % 3];
        by = p.firstButtonY + kButtonPitch * (n / 3);
      } else {
        bx = p.buttonX;
        by = p.firstButtonY + kButtonPitch * n;
      }
      ++n;
    }
    button.AddToWindowAt(this, bx, by, kDialogInteriorButtonWidth, kDialogInteriorButtonHeight,
                         service.command);
    button.SetupWithPicturePair(pictures.interiorButton[0], pictures.interiorButton[1], service.caption,
                                service.command, 0);
    // The buttons are reused by each layout, so old hotkeys are dropped before Leave gets its
    // cancel and use keys.
    button.hotkeys.clear();
    if (i == kLeaveButton) button.hotkeys = {GameKey::kKeyCancel, GameKey::kKeyUse};
  }
}
