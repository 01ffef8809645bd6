/*
 * Shows a paged list of Steam Workshop items with their install states, and opens Steam pages or
 * starts a separate world editor on request. Enter and Relayout rebuild the controls through
 * Layout; after that each Update runs Refresh, which takes over titles from a finished query,
 * polls the item states and rewrites the visible rows. The item list is static and so shared by
 * all instances, while `firstRow` belongs to the instance and links a row on the screen to its
 * item. While the notice box is the modal child, OnCommand does nothing but close it.
 */
#include "States/StateWorkshopWorlds.h"

#include <algorithm>

#include "Controls/CtrlStateBits.h"
#include "Controls/SPanels.h"
#include "Core/GamePictures.h"
#include "Core/Preferences.h"
#include "Core/ResourcePicture.h"
#include "Core/SFont.h"
#include "Core/String.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/Memory/FatalError.h"
#include "Daxo/OS/Path.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/SControlPictures.h"
#include "Game/SGameContext.h"
#include "Game/SSoundManager.h"
#include "Platform/Shell/Shell.h"
#include "Platform/Steam/SteamClient.h"
#include "Platform/Window/Window.h"
#include "Steam/StatsAndAchievements.h"

#ifndef ORVANE_STEAM_APP_ID
#error "ORVANE_STEAM_APP_ID: the application id of the workshop and store pages is a build setting"
#endif

namespace {

constexpr int32_t kListWidth = 1650;
constexpr int32_t kListTop = 180;
constexpr int32_t kListHeight = 764;
// Leaves 72 at the right of the rows: a gap of 20 and the page buttons of 52.
constexpr int32_t kRowWidth = kListWidth - 72;
constexpr int32_t kWorkshopWorldsButtonWidth = 232;
constexpr int32_t kWorkshopWorldsButtonHeight = 52;
constexpr int32_t kHeaderTop = 35;
constexpr int32_t kNameWidth = 900;
// What remains between the name and the row's button: 1578 - 232 - 900 - 16 = 430. The label
// starts at 908 in the row and ends at 1338, exactly where the button begins.
constexpr int32_t kStateWidth = kRowWidth - kWorkshopWorldsButtonWidth - kNameWidth - 16;
constexpr int32_t kWorkshopWorldsPageButtonSize = 52;

constexpr uint32_t kWorkshopWorldsTextTop = 0xFFC8C8C8;
constexpr uint32_t kWorkshopWorldsTextBottom = 0xFF161616;
constexpr uint32_t kRestartTop = 0xFF0000FF;
constexpr uint32_t kCaptionBottom = 0xFF585858;
constexpr uint32_t kWorkshopWorldsCaptionPressed = 0xFFFFFFFF;
constexpr uint32_t kWorkshopWorldsRowFill = 0xA0000000;

constexpr const char* kWorkshopWorldsTitle = "Workshop worlds";
constexpr const char* kHeading = "Your subscribed worlds";
constexpr const char* kStoreCaption = "Item store";
constexpr const char* kStoreTooltip = "Opens the workshop item store in Steam";
constexpr const char* kWorkshopCaption = "Workshop";
constexpr const char* kWorkshopTooltip = "Opens the workshop in Steam to find more worlds";
constexpr const char* kEditorText = "Create a world:";
constexpr const char* kEditorCaption = "Editor";
constexpr const char* kEditorTooltip = "Starts the world editor; the game ends";
constexpr const char* kRowCaption = "Open page";
constexpr const char* kPlaceholderTitle = "?";
constexpr const char* kEditorFailed = "The world editor could not be started.";
// Captions of the item states 0 to 4.
constexpr const char* kStateCaptions[] = {"Unknown", "Installed", "Update needed", "Downloading",
                                          "Restart needed"};

constexpr const char* kItemPageFormat = "steam://url/CommunityFilePage/%llu";
#define ORVANE_TEXT(x) #x
// The extra step makes the preprocessor expand the argument before quoting it. With ORVANE_TEXT
// alone the address would end in the macro's name instead of its number.
#define ORVANE_NUMBER_TEXT(x) ORVANE_TEXT(x)
constexpr const char* kWorkshopAddress =
    "steam://url/SteamWorkshopPage/" ORVANE_NUMBER_TEXT(ORVANE_STEAM_APP_ID);
constexpr const char* kStoreAddress = "steam://itemstore/" ORVANE_NUMBER_TEXT(ORVANE_STEAM_APP_ID);
#undef ORVANE_NUMBER_TEXT
#undef ORVANE_TEXT

void PlaceWorkshopLabel(SLabelCtrl& label, SWindow* window, int32_t x, int32_t y, int32_t width,
                        int32_t height, const char* text) {
  label.AddToWindowAt(window, x, y, width, height, 0);
  label.align = SLabelCtrl::kAlignLeft;
  label.topColour = kWorkshopWorldsTextTop;
  label.bottomColour = kWorkshopWorldsTextBottom;
  label.SetText(text);
}

void PlaceStoneButton(SButtonCtrl& button, SWindow* window, int32_t x, int32_t y, const char* caption,
                      int32_t command, uint32_t normalTop, const char* tooltip) {
  button.AddToWindowAt(window, x, y, kWorkshopWorldsButtonWidth, kWorkshopWorldsButtonHeight, command);
  button.SetupWithPicturePair(Picture("controls/general/stonebutton"_picture),
                              Picture("controls/general/stonebuttonp"_picture), caption, command, 0);
  // Clears what the setup left in the list, so no key is bound to these buttons.
  button.hotkeys.clear();
  button.normalTopColour = normalTop;
  button.normalBottomColour = kCaptionBottom;
  button.pressedTopColour = kWorkshopWorldsCaptionPressed;
  button.pressedBottomColour = kCaptionBottom;
  // The row buttons pass null for the tooltip, which becomes an empty text here.
  button.tooltipText = tooltip != nullptr ? tooltip : "";
}

void PlaceWorkshopButton(SButtonCtrl& button, SWindow* window, int32_t x, int32_t y, int32_t width,
                         int32_t height, const char* picture, const char* pressedPicture, int32_t command,
                         int32_t hotkey, int32_t secondHotkey) {
  button.AddToWindowAt(window, x, y, width, height, command);
  button.SetupIconPair(Picture(picture), Picture(pressedPicture), command, hotkey);
  // Added beside the key given to the setup, so either of the two sends the command.
  button.hotkeys.push_back(secondHotkey);
}

}  // namespace

// Outlives each visit to the page, so the titles and states gathered are still there on the next
// one.
std::vector<StateWorkshopWorlds::WorkshopItem> StateWorkshopWorlds::workshopItems;

StateWorkshopWorlds::StateWorkshopWorlds() = default;

StateWorkshopWorlds::~StateWorkshopWorlds() {
  // The controls are members and are destroyed before the base class, so they leave the window's
  // child list while they still exist.
  ClearChildren();
}

// Each visit starts at the first item. The notice box is attached to the game here, before
// StartEditor can need it.
int32_t StateWorkshopWorlds::Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) {
  SState::Enter(p1, p2, p3, p4);
  noticeBox.Attach(game);
  firstRow = 0;
  Layout();
  return 0;
}

// Keeps `firstRow`, so the player stays on the same page. An open notice is laid out after the
// page beneath it.
void StateWorkshopWorlds::Relayout() {
  Layout();
  if (modalChild != nullptr) modalChild->Relayout();
}

int32_t StateWorkshopWorlds::Update() {
  // Refreshing on each update lets a finished download or a late title appear without any input.
  Refresh();
  return SWindow::Update();
}

// ---- Layout

void StateWorkshopWorlds::Layout() {
  // The same control objects are added again below, so the old entries have to go first.
  ClearChildren();
  const int32_t code = Context().ScreenLayoutCode();
  if (code == 19)
    backgroundImage = Picture("controls/inventory/background16x9"_picture);
  else if (code == 20)
    backgroundImage = Picture("controls/inventory/background16x10"_picture);
  else
    FATAL_ERROR("Steam/StateWorkshopWorlds", 52);
  x = 0;
  y = 0;
  width = Context().LogicalWidth();
  height = Context().LogicalHeight();
  BuildCommon();
  // Has to follow BuildCommon, which shows all rows with placeholder texts; this hides the unused
  // ones and fills in the rest.
  Refresh();
}

void StateWorkshopWorlds::BuildCommon() {
  const int32_t th = font->GetTextHeight();
  rowsPerPage = kRows;
  listX = (width - kListWidth) / 2;
  listY = kListTop;
  listWidth = kListWidth;
  listHeight = kListHeight;
  rowWidth = kRowWidth;
  rowHeight = std::min(th, kWorkshopWorldsButtonHeight) + 16;
  rowGap = 10;

  for (int32_t i = 0; i < kRows; ++i) {
    const int32_t rowY = listY + i * (rowHeight + rowGap);
    SFrameCtrl& frame = rowFrames[i];
    frame.AddToWindowAt(this, listX, rowY, rowWidth, rowHeight, 0);
    frame.borderSet = &Context().Pictures().stone2Border;
    frame.edgeMask = SPanels::kAllEdges;
    frame.fill = 1;
    frame.fillColour = kWorkshopWorldsRowFill;
    // The button ends 8 before the row's right edge (240 = 232 + 8). Its command carries only the
    // row's number on the screen; OnCommand adds `firstRow` to find the item.
    PlaceStoneButton(rowButtons[i], this, listX + rowWidth - 240,
                     rowY + (rowHeight - kWorkshopWorldsButtonHeight) / 2, kRowCaption, kCommandFirstRow + i,
                     kWorkshopWorldsTextTop, nullptr);
    const int32_t nameY = rowY + (rowHeight - th) / 2;
    // Placeholder name and state only, replaced by ShowRows for each row that has an item.
    PlaceWorkshopLabel(rowNames[i], this, listX + 8, nameY, kNameWidth, th, kPlaceholderTitle);
    PlaceWorkshopLabel(rowStates[i], this, listX + 8 + kNameWidth, nameY, kStateWidth, th,
                       kStateCaptions[kItemInstalled]);
  }

  const int32_t pageX = listX + listWidth - kWorkshopWorldsPageButtonSize;
  PlaceWorkshopButton(pageUpButton, this, pageX, listY, kWorkshopWorldsPageButtonSize,
                      kWorkshopWorldsPageButtonSize, "controls/inventory/moreup"_picture,
                      "controls/inventory/moreupp"_picture, kCommandPageUp, 16, 1);
  PlaceWorkshopButton(pageDownButton, this, pageX, listY + listHeight - kWorkshopWorldsPageButtonSize,
                      kWorkshopWorldsPageButtonSize, kWorkshopWorldsPageButtonSize,
                      "controls/inventory/moredown"_picture, "controls/inventory/moredownp"_picture,
                      kCommandPageDown, 17, 2);

  // Centres the text on the header buttons: with a text height of 32 it starts at 35 + (52 - 32) /
  // 2 = 45.
  const int32_t titleY = kHeaderTop + (kWorkshopWorldsButtonHeight - th) / 2;
  PlaceWorkshopLabel(titleLabel, this, listX, titleY, font->GetTextWidth(kWorkshopWorldsTitle), th,
                     kWorkshopWorldsTitle);
  // Measured from the finished title label, so the title has to be placed before the two buttons
  // that follow it.
  const int32_t storeX = titleLabel.x + titleLabel.width + 20;
  PlaceStoneButton(storeButton, this, storeX, kHeaderTop, kStoreCaption, kCommandStore,
                   kWorkshopWorldsCaptionPressed, kStoreTooltip);
  PlaceStoneButton(workshopButton, this, storeX + kWorkshopWorldsButtonWidth + 20, kHeaderTop,
                   kWorkshopCaption, kCommandWorkshop, kWorkshopWorldsCaptionPressed, kWorkshopTooltip);
  const int32_t editorWidth = font->GetTextWidth(kEditorText);
  // Laid out from the right: 252 is the gap of 20 plus the button's 232, so the editor button ends
  // at the right edge of the rows however wide the text is.
  PlaceWorkshopLabel(editorLabel, this, listX + rowWidth - editorWidth - 252, titleY, editorWidth, th,
                     kEditorText);
  PlaceStoneButton(editorButton, this, editorLabel.x + editorLabel.width + 20, kHeaderTop, kEditorCaption,
                   kCommandEditor, kWorkshopWorldsCaptionPressed, kEditorTooltip);
  PlaceWorkshopLabel(headingLabel, this, listX, listY - th - 10, font->GetTextWidth(kHeading), th, kHeading);

  PlaceWorkshopButton(okButton, this, (width - 96) / 2, height - 102, 96, 76, "controls/inventory/ok"_picture,
                      "controls/inventory/okp"_picture, kCommandOk, 7, 10);
}

// ---- Refresh

void StateWorkshopWorlds::Refresh() {
  // Titles and states come first so that ShowRows draws this update's values and not those of the
  // one before.
  MergeTitles();
  PollItemStates();
  Show(headingLabel, !workshopItems.empty());
  ShowRows();
  const int32_t count = int32_t(workshopItems.size());
  Show(pageUpButton, firstRow >= 1);
  // Hidden as soon as the last item is on the page. If a page had 10 rows, 23 items would show the
  // button at first rows 0 and 10 but not at 20, as 20 < 13 fails.
  Show(pageDownButton, firstRow < count - kRows);
}

// Copies the titles of a finished query into the items with the same id; results without a
// matching item are dropped, and of two results for one id the later wins. Does nothing when there
// is no statistics object.
void StateWorkshopWorlds::MergeTitles() {
  StatsAndAchievements* stats = StatsAndAchievements::instance;
  if (stats == nullptr || !stats->workshopQueryDone || stats->workshopResultsMerged) return;
  for (const StatsAndAchievements::WorkshopResult& result : stats->workshopResults)
    for (WorkshopItem& item : workshopItems)
      if (item.publishedFileId == result.publishedFileId) item.title = result.title;
  // Both flags change together, so one set of results is merged once and later updates return at
  // the top.
  stats->workshopQueryDone = false;
  stats->workshopResultsMerged = true;
}

void StateWorkshopWorlds::PollItemStates() {
  if (StatsAndAchievements::instance == nullptr) return;
  const bool allInstalled =
      std::all_of(workshopItems.begin(), workshopItems.end(),
                  [](const WorkshopItem& item) { return item.state == kItemInstalled; });
  // An empty list also counts as all installed, so Steam is not asked then either. An item waiting
  // for a restart has another state and keeps the polling going.
  if (allInstalled) return;
  Platform::SteamClient& client = Platform::SteamClient::Get();
  for (WorkshopItem& item : workshopItems) {
    const uint32_t flags = client.GetItemState(item.publishedFileId);
    if (flags & Platform::SteamClient::kItemInstalled) {
      // An item that was seen updating or downloading since its entry was made reads "Restart
      // needed" once it is installed; one that was installed all along reads "Installed".
      item.state = item.needsRestart ? kItemRestartNeeded : kItemInstalled;
      continue;
    }
    if (flags & Platform::SteamClient::kItemNeedsUpdate) {
      item.state = kItemNeedsUpdate;
      // Nothing here resets this mark, so it lasts through the download until the installed flag
      // arrives.
      item.needsRestart = true;
    }
    // Tested after the update flag, so an item with both is shown as downloading. An item with
    // none of the three flags keeps the state it had.
    if (flags & Platform::SteamClient::kItemDownloading) {
      item.state = kItemDownloading;
      item.needsRestart = true;
    }
  }
}

void StateWorkshopWorlds::ShowRows() {
  const int32_t count = int32_t(workshopItems.size());
  for (int32_t i = 0; i < kRows; ++i) {
    const int32_t index = firstRow + i;
    // On the last page the rows past the end of the list hide all four of their controls together.
    const bool shown = index >= 0 && index < count;
    for (SCtrl* control : {static_cast<SCtrl*>(&rowFrames[i]), static_cast<SCtrl*>(&rowNames[i]),
                           static_cast<SCtrl*>(&rowStates[i]), static_cast<SCtrl*>(&rowButtons[i])})
      Show(*control, shown);
    if (!shown) continue;
    const WorkshopItem& item = workshopItems[size_t(index)];
    // This runs on each update, so a text is set only when it differs from the one shown.
    if (rowNames[i].text != item.title) rowNames[i].SetTextString(item.title);
    // Guards the caption table, which has entries for 0 to 4 only; with any other state the row
    // keeps its previous caption.
    if (item.state < kItemUnknown || item.state > kItemRestartNeeded) continue;
    SLabelCtrl& label = rowStates[i];
    label.align = SLabelCtrl::kAlignLeft;
    label.topColour = item.state == kItemRestartNeeded ? kRestartTop : kWorkshopWorldsTextTop;
    label.bottomColour = kWorkshopWorldsTextBottom;
    if (label.text != kStateCaptions[item.state]) label.SetText(kStateCaptions[item.state]);
  }
}

// ---- Commands

int32_t StateWorkshopWorlds::OnCommand(int32_t command) {
  // While the notice is open each command ends here, so none of the page's buttons can act beneath
  // it.
  if (modalChild == &noticeBox) {
    // The notice's OK only closes it.
    modalChild = nullptr;
    // The pointer may still name a button of the box that has just closed.
    hoveredControl = nullptr;
    return 0;
  }
  const int32_t count = int32_t(workshopItems.size());
  switch (command) {
    case kCommandOk:
      PlayClick(false);
      // The only branch that leaves the page; the others return 0 and stay.
      return SGameContext::kStateBack;
    case kCommandWorkshop:
      PlayClick(false);
      OpenAddress(kWorkshopAddress);
      return 0;
    case kCommandStore:
      PlayClick(false);
      OpenAddress(kStoreAddress);
      return 0;
    case kCommandPageUp:
      PlayClick(true);
      firstRow = std::max(0, firstRow - kRows);
      Refresh();
      return 0;
    case kCommandPageDown:
      PlayClick(true);
      // Stops at the last item, so a page is not left empty. If a page had 10 rows, 23 items would
      // go 0, 10, 20 and then 22. With no items count - 1 is -1, and the outer max brings it back
      // to 0.
      firstRow = std::max(0, std::min(firstRow + kRows, count - 1));
      Refresh();
      return 0;
    case kCommandEditor:
      PlayClick(false);
      StartEditor();
      return 0;
    default:
      break;
  }
  // The row commands form a range, so they are handled after the switch.
  if (command >= kCommandFirstRow && command < kCommandFirstRow + kRows) {
    const int32_t index = firstRow + (command - kCommandFirstRow);
    if (index < 0 || index >= count) return 0;
    std::string address;
    // The cast gives the argument the exact type that %llu expects, whatever integer type the id
    // has.
    String::Format(address, kItemPageFormat,
                   static_cast<unsigned long long>(workshopItems[size_t(index)].publishedFileId));
    OpenAddress(address);
  }
  return 0;
}

// Paging uses the click sound and the other buttons the result click sound. Nothing plays when the
// preference is off or when the manager or the sound is missing.
void StateWorkshopWorlds::PlayClick(bool selection) {
  const SGameContext context = Context();
  SSound* sound = selection ? context.Pictures().clickSound.get() : context.Pictures().resultClickSound.get();
  SSoundManager* manager = context.Sound();
  if (context.GetPreferences().clickSoundIsEnabled && manager != nullptr && sound != nullptr)
    manager->PlaySound(sound, 8, false, false);
}

void StateWorkshopWorlds::OpenAddress(const std::string& address) {
  // What the desktop does with it is not looked at.
  Platform::Shell::Open(address);
}

void StateWorkshopWorlds::StartEditor() {
  // Looked for in the game's own folder, so the working directory does not matter.
  const Daxo::Path editor = Daxo::Path(Context().ExecutableFolder()).JoinString(kEditorFile);
  // The game ends only for an editor that runs; otherwise it stays and says so.
  if (Platform::Shell::Start(editor.Text(), {})) {
    Platform::Window::PostQuit();
    return;
  }
  SPanels::ShowMessageBox(Context(), kEditorFailed, SMessageBox::kOk, &noticeText, &noticeBox);
  // Makes the notice modal, which is what OnCommand tests for. Both the box and its text are
  // members, so they remain valid after this returns.
  modalChild = &noticeBox;
  noticeBox.parent = this;
  hoveredControl = nullptr;
}
