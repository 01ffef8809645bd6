/*
 * Runs a talk with an NPC: text goes into a speech box page by page, and what the player may do
 * next appears once the box has shown everything. Enter finds the NPC type and its greeting;
 * ShowNode queues a node's text, runs its script and follows the nodes the script leads to. The
 * box's progress comes back through OnCommand, which then puts up answers, an object list or the
 * menu of services and topics. A picked answer or list row is echoed as the player's speech before
 * the next node is looked up. mode tells which dialog, if any, lies over the talk.
 */
#include "States/SStateDialog.h"

#include <algorithm>
#include <string>

#include "Controls/GameKey.h"
#include "Controls/SPanels.h"
#include "Core/GamePictures.h"
#include "Core/NumberText.h"
#include "Core/Preferences.h"
#include "Core/SFont.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/Memory/FatalError.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/SControlPictures.h"
#include "Game/SEngineManager.h"
#include "Game/SExplorationHost.h"
#include "Game/SGameContext.h"
#include "Game/SGameEvent.h"
#include "Game/SPlayer.h"
#include "Game/SSoundManager.h"
#include "Objects/SNpcConversation.h"
#include "Objects/SNpcDialogAnswer.h"
#include "Objects/SNpcDialogNode.h"
#include "Objects/SNpcType.h"
#include "Objects/SNpcTypes.h"
#include "Objects/SSounds.h"
#include "Script/SEngineRun.h"
#include "States/SStateGame.h"

namespace {

constexpr const char* kDialogSource = "States/SStateDialog";
constexpr uint32_t kSpeechColours[4] = {0xffe6d2c8, 0xffc8f0fa, 0xffffc740, 0xff585858};
constexpr uint32_t kAnswerColour = 0xff62f2f5;
constexpr uint32_t kShadeColour = 0xff585858;
constexpr uint32_t kTopicShade = 0xff161616;

// The service lines in menu order, with their flag, command and caption.
struct DialogService {
  uint8_t flag;
  int32_t command;
  const char* caption;
  int slot;  // in serviceLines: trade, train, repair, enchant, play cards
};
constexpr DialogService kDialogServices[5] = {
    {SNpcType::kTrades, SStateDialog::kTrade, "N$gocier", 0},
    {SNpcType::kTrains, SStateDialog::kTrain, "Entra=ner", 1},
    {SNpcType::kRepairs, SStateDialog::kRepair, "R$paration", 2},
    {SNpcType::kEnchants, SStateDialog::kEnchant, "Enchanter", 3},
    {SNpcType::kPlaysCards, SStateDialog::kPlayCards, "Jouer", 4},
};

// A message box waiting in the exploration state's queue makes its own sound when it shows.
bool ExplorationHoldsAMessageBox(SStateGame* exploration) {
  if (exploration == nullptr) return false;
  for (const SGameEvent& event : exploration->events)
    if (event.kind == SGameEvent::kMessage) return true;
  return false;
}

const char* BackgroundOf(int32_t code) {
  switch (code) {
    case 19:
    case 23:
      return "controls/inventory/background16x9"_picture;
    case 20:
    case 25:
      return "controls/inventory/background16x10"_picture;
    case 21:
      return "controls/inventory/background3x4"_picture;
    case 22:
      return "controls/inventory/background4x3"_picture;
    case 24:
    case 26:
      return "controls/inventory/background10x16"_picture;
    case 27:
    case 29:
      return "controls/inventory/backgroundI9x16"_picture;
    default:
      return "controls/inventory/backgroundI16x9"_picture;
  }
}

}  // namespace

SStateDialog::SStateDialog() = default;

SStateDialog::~SStateDialog() {
  // The children are hidden before the controls go.
  SStateDialog::Leave();
}

void SStateDialog::Attach(SGame* owner) {
  SWindow::Attach(owner);
  hoveredControl = nullptr;
  doorFlag = 0;
  SFont* gameFont = Context().GetFont();
  // Answer and list widths are reduced by this, so it must be known before the first node is
  // shown. Without a font it is 0.
  bulletWidth = gameFont != nullptr ? gameFont->GetAdvanceWidth(DialogText::kBullet) : 0;
}

// The order matters: the NPC type must be found before Layout, which reads its name and portrait,
// and Layout must have placed the speech box before StartConversation measures answers against its
// width. Clearing runNodes lets the greeting's scripts run again on every visit.
int32_t SStateDialog::Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) {
  SState::Enter(p1, p2, p3, p4);
  modalChild = nullptr;
  hoveredControl = nullptr;
  // The music plays on under the talk; the rain loop and the ambient voices stop.
  if (SStateGame* exploration = Context().GameState()) exploration->PauseSounds(false, true);
  for (SWindow* dialog :
       std::initializer_list<SWindow*>{&messageBox, &training, &enchantItem, &repairShop, &cardBet})
    dialog->Attach(game);
  // The NPC type comes as its index in the NPC type table.
  SNpcTypes& types = Context().NpcTypes();
  // An index outside the table gives null. The scratch number is tested afterwards and then
  // replaces whatever the table gave; if there is still no type, the talk cannot go on and the
  // error is fatal.
  npcType = p2 >= 0 && p2 < types.records.Size() ? types.records[p2] : nullptr;
  // A monster without an NPC of its own talks as the exploration state's scratch NPC type.
  if (p2 == SExplorationHost::kScratchNpcNumber && Context().Exploration() != nullptr)
    npcType = Context().Exploration()->ScratchNpcType();
  if (npcType == nullptr) Daxo::FatalError(kDialogSource, 835);
  npcTypeParam = p2;
  startParam = p3;
  for (SChoiceCtrl& line : serviceLines) line.Attach(this);
  farewellLine.Attach(this);
  npcType->ComputeAttitude(*game);
  mode = 1;
  farewellFlag = 0;
  Layout();
  runNodes.clear();
  StartConversation();
  return 0;
}

void SStateDialog::Leave() {
  RemoveTopics();
  suspended = 0;
  ClearChildren();
}

void SStateDialog::Relayout() {
  // Layout clears the children and the list flags, so the talk is rebuilt from currentNode: its
  // text is queued again, while earlier speech is dropped. A node still in runNodes does not run
  // its script a second time, so a new layout does not repeat the script's effects.
  Layout();
  speechBox.Clear();
  speechBox.reservedRows = 1;
  goNextFlag = 0;
  goFirstFlag = 0;
  if (SEngineManager* engine = Context().EngineManager()) engine->currentAnswer = 0;
  if (currentNode != nullptr)
    ShowNode();
  else
    AddSpeech(kNothingToSay, false, true);
  DisableMenu();
  speechBox.Start();
  if (modalChild != nullptr) modalChild->Relayout();
}

void SStateDialog::SetSpeech(const char* text) {
  std::string shown = text != nullptr ? text : "";
  NumberText::UseNumberGlyphs(shown);
  speechBox.AddText(shown.c_str(), 2, false);
}

// ---------------------------------------------------------------------------------------------------
// The talk

void SStateDialog::StartConversation() {
  // Without a greeting both pointers stay null and a stock line is spoken. The menu is disabled
  // while the speech runs and returns when the box reports that all text is shown.
  speechBox.Clear();
  speechBox.reservedRows = 1;
  currentConversation = nullptr;
  currentNode = nullptr;
  if (auto greeting = npcType->FindGreeting(*game)) {
    currentConversation = greeting->first;
    currentNode = greeting->second;
  }
  goNextFlag = 0;
  goFirstFlag = 0;
  if (SEngineManager* engine = Context().EngineManager()) engine->currentAnswer = 0;
  if (currentNode != nullptr)
    ShowNode();
  else
    AddSpeech(kNothingToSay, false, true);
  DisableMenu();
  speechBox.Start();
}

void SStateDialog::AddSpeech(const char* text, bool player, bool bullet) {
  // World texts are shown as they are, never read as formats.
  std::string shown = text != nullptr ? text : "";
  NumberText::UseNumberGlyphs(shown);
  speechBox.AddText(shown.c_str(), player ? 1 : 0, bullet);
}

void SStateDialog::RunProgram(const SNpcDialogNode& node) {
  // A talk begun at a map object or a monster left the engine in that object's context, where the
  // talk's own script functions do nothing.
  if (SEngineManager* engine = Context().EngineManager()) {
    engine->callContextKind = SEngineManager::kContextConversation;
    engine->contextNpc = npcType;
  }
  // Requests are cleared before the run and handled after it, so the talk moves on only when the
  // script has ended, and a request left from earlier does not count.
  endRequested = nextRequested = firstRequested = false;
  RunScript(node);
  if (endRequested) SetFarewell();
  if (nextRequested) SetGoNext();
  if (firstRequested) SetGoFirst();
  endRequested = nextRequested = firstRequested = false;
}

void SStateDialog::RunScript(const SNpcDialogNode& node) {
  SEngineRun* run = Context().EngineRun();
  if (run == nullptr || node.script == nullptr || node.scriptLength == 0) return;
  run->Load(node.script, node.scriptLength, 0, "conversation node");
  run->Run();
}

// Queues the current node and everything it leads to without a choice by the player, then reserves
// rows for that choice. currentNode must not be null on entry, but may be null after the chain,
// and then no answers are offered.
void SStateDialog::ShowNode() {
  const SNpcDialogNode* shown = currentNode;
  chainNodes_.clear();
  chainNodes_.insert(shown);
  AddSpeech(shown->text, false, true);
  const bool noText = shown->text == nullptr || shown->text[0] == '\0';
  // runNodes is cleared when the player picks an answer, a topic or a list row, so a node reached
  // again that way runs its script again.
  if (shown->script != nullptr && runNodes.count(shown) == 0) {
    goNextFlag = 0;
    goFirstFlag = 0;
    RunProgram(*shown);
    runNodes.insert(shown);
  }
  if (goNextFlag != 0 || goFirstFlag != 0) {
    // With both flags set, next wins. A following node continues the same speech and gets no
    // bullet, unless this node had no text to carry one; a jump to the first node starts a new
    // speech with its own bullet.
    const bool first = goNextFlag == 0;
    if (StepChain()) FollowChain(noText || first);
  }
  if (currentNode != nullptr && currentNode->GetAnswerCount() > 0) {
    // The blank rows are filled later by ShowNodeAnswers, or by ShowChoiceList for a list, which
    // takes one row more than it shows. Both count back from the write position, so nothing may be
    // added in between.
    MeasureAnswers();
    speechBox.AddBlankLines(answerLineCount);
  } else if (choiceListFlag != 0) {
    choiceList.AutoSize(std::max(speechBox.width - bulletWidth - 64, 1));
    speechBox.AddBlankLines(choiceList.visibleRows + 1);
  }
}

bool SStateDialog::StepChain() {
  SEngineManager* engine = Context().EngineManager();
  if (engine != nullptr) engine->currentAnswer = 0;
  const SNpcDialogNode* from = goNextFlag != 0 ? currentNode : nullptr;
  const SNpcDialogNode* next =
      currentConversation != nullptr ? currentConversation->FindNextNode(from, npcType, *game) : nullptr;
  // Two nodes whose scripts lead to each other would otherwise keep FollowChain going forever. On
  // a repeat currentNode stays at the last node shown, so its answers still appear; at the end of
  // the chain it becomes null.
  if (next == nullptr || chainNodes_.count(next) != 0) {
    // The end of the chain, or a node it already showed: the talk goes on with what was queued.
    if (next == nullptr) currentNode = nullptr;
    return false;
  }
  chainNodes_.insert(next);
  currentNode = next;
  return true;
}

void SStateDialog::FollowChain(bool bullet) {
  // Called after a successful StepChain, so currentNode is set. Each pass runs the node's script
  // without asking runNodes, and the loop ends when there is no script, no request or no new node.
  for (;;) {
    const SNpcDialogNode* node = currentNode;
    AddSpeech(node->text, false, bullet);
    if (node->script == nullptr) return;
    const bool noText = node->text == nullptr || node->text[0] == '\0';
    goNextFlag = 0;
    goFirstFlag = 0;
    RunProgram(*node);
    runNodes.insert(node);
    if (goNextFlag == 0 && goFirstFlag == 0) return;
    const bool first = goNextFlag == 0;
    // Empty nodes hand the bullet on until some text uses it: after two empty nodes the third
    // still gets it, but once text has been shown, the nodes that follow by next go without.
    bullet = first || (noText && bullet);
    if (!StepChain()) return;
  }
}

bool SStateDialog::HasVisibleAnswers() const {
  // A node whose answers all fail their conditions counts as one without answers: the menu comes back.
  SNpcDialogAnswer* slots[4];
  return VisibleAnswers(slots) > 0;
}

int SStateDialog::VisibleAnswers(SNpcDialogAnswer* (&slots)[4]) const {
  // Nulling the slots first lets callers read all four even when there is no node. A null slot is
  // an answer that is not to be shown.
  for (SNpcDialogAnswer*& slot : slots) slot = nullptr;
  if (currentNode == nullptr) return 0;
  return currentNode->GetVisibleAnswers(slots, npcType, *game);
}

void SStateDialog::MeasureAnswers() {
  SNpcDialogAnswer* slots[4];
  VisibleAnswers(slots);
  answerLineCount = 0;
  SFont* gameFont = Context().GetFont();
  // The wrap width matches the one ShowNodeAnswers gives the lines. An answer counts for at least
  // one line, so answers that wrap to 1 and 2 lines reserve 3 rows together.
  for (SNpcDialogAnswer* answer : slots) {
    if (answer == nullptr) continue;
    int32_t widest = 0;
    int32_t lines = 1;
    if (gameFont != nullptr)
      gameFont->MeasureTextBlock(answer->text != nullptr ? answer->text : "", speechBox.width - bulletWidth,
                                 widest, lines);
    answerLineCount += std::max(lines, 1);
  }
}

void SStateDialog::ShowNodeAnswers() {
  SNpcDialogAnswer* slots[4];
  VisibleAnswers(slots);
  SFont* gameFont = Context().GetFont();
  const int32_t lineHeight = gameFont != nullptr ? gameFont->GetLineHeight() : 0;
  int k = 0;
  int32_t lines = 0;
  for (int slot = 0; slot < 4; ++slot) {
    if (slots[slot] == nullptr) continue;
    SChoiceCtrl& line = answerLines[size_t(k)];
    line.Attach(this);
    // Visible answers are numbered without gaps, but the command keeps the node's slot: with slots
    // 0 and 2 visible, the lines are numbered 1 and 2 and send kFirstAnswer and kFirstAnswer + 2,
    // from which OnCommand finds the answer.
    line.SetupNumbered(slots[slot]->text, char('1' + k), kFirstAnswer + slot, speechBox.x, 0,
                       speechBox.width - bulletWidth, lineHeight, kAnswerColour, kShadeColour);
    lines += std::max(line.lines, 1);
    ++k;
  }
  answerLineCount = lines;
  // The lines are placed in a second pass because the top depends on the total: with the write
  // position at row 10, 3 answer lines and a line height of 20, the first starts 140 pixels below
  // the top of the speech box.
  int32_t y = speechBox.y + (speechBox.writePosition - answerLineCount) * lineHeight;
  for (int i = 0; i < k; ++i) {
    SChoiceCtrl& line = answerLines[size_t(i)];
    const int32_t h = line.height;
    line.AddToWindowAt(this, line.x, y, line.width, h, line.id);
    y += std::max(line.lines, 1) * lineHeight;
  }
}

void SStateDialog::HideAnswers() {
  for (SChoiceCtrl& line : answerLines) RemoveChild(&line);
}

void SStateDialog::ClearAnswers() {
  // Opens the list for filling. AddAnswer and ShowObjectList do nothing until listOpenFlag is
  // raised, and HideChoiceList or a new layout lowers it again.
  listOpenFlag = 1;
  acceptsAnswers = true;
  choiceList.Clear();
  choiceList.selection = -1;
  choiceList.top = 0;
}

void SStateDialog::AddAnswer(const std::string& id, const std::string& text) {
  if (listOpenFlag == 0) return;
  // The kListOk command drops the first two characters of the row before echoing it, so this
  // prefix and that count belong together.
  choiceList.AddItem(id.c_str(), (std::string(DialogText::kBullet) + text).c_str(), 0);
}

void SStateDialog::ShowObjectList() {
  if (listOpenFlag == 0) return;
  // Only sizes the list and marks it as wanted. It comes on screen in ShowChoiceList, once the
  // speech before it has been shown.
  choiceList.AutoSize(std::max(speechBox.width - bulletWidth - 64, 1));
  choiceListFlag = 1;
}

void SStateDialog::ShowChoiceList() {
  const int32_t lineHeight = Context().GetFont() != nullptr ? Context().GetFont()->GetLineHeight() : 0;
  const int32_t listX = speechBox.x + bulletWidth;
  // Starts at the rows ShowNode reserved: with the write position at 12 and 4 visible rows, that
  // is row 7, plus 8 pixels.
  const int32_t listY = speechBox.y + 8 + (speechBox.writePosition - choiceList.visibleRows - 1) * lineHeight;
  const int32_t listW = std::max(choiceList.width, speechBox.width * 2 / 3);
  choiceList.AddToWindowAt(this, listX, listY, listW, choiceList.height, kList);
  const int32_t bottom = listY + choiceList.height;
  if (int32_t(choiceList.rows.size()) > choiceList.visibleRows) {
    pageDownButton.AddToWindowAt(this, listX + listW + 15, bottom - 44, 44, 44, kListDown);
    pageUpButton.AddToWindowAt(this, listX + listW + 15, bottom - 98, 44, 44, kListUp);
  }
  okButton.AddToWindowAt(this, listX - 4, bottom + 15, 232, 52, kListOk);
  cancelButton.AddToWindowAt(this, listX - 4 + 242, bottom + 15, 232, 52, kListCancel);
  UpdateListArrows();
}

void SStateDialog::HideChoiceList() {
  for (SCtrl* control :
       std::initializer_list<SCtrl*>{&choiceList, &pageUpButton, &pageDownButton, &okButton, &cancelButton})
    RemoveChild(control);
  // Must run before the next node is shown: a choiceListFlag still raised could make ShowNode
  // reserve rows again and bring the old list back.
  listOpenFlag = 0;
  acceptsAnswers = false;
  choiceListFlag = 0;
}

void SStateDialog::UpdateListArrows() {
  auto show = [](SCtrl& control, bool on) {
    if (on)
      control.state |= SCtrl::kVisible;
    else
      control.state &= uint16_t(~SCtrl::kVisible);
  };
  // With 10 rows, 4 of them visible, top 0 shows only the down arrow and top 6 only the up arrow,
  // as 6 + 4 is no longer below 10.
  show(pageUpButton, choiceList.top > 0);
  show(pageDownButton, choiceList.top + choiceList.visibleRows < int32_t(choiceList.rows.size()));
}

void SStateDialog::ShowContinue() {
  const int32_t lineHeight = Context().GetFont() != nullptr ? Context().GetFont()->GetLineHeight() : 0;
  const int32_t rows = int32_t(speechBox.visibleLines.size());
  continueButton.AddToWindowAt(this, speechBox.x + speechBox.width - 237,
                               speechBox.y + (rows - 1) * lineHeight, 232, 52, kContinue);
}

void SStateDialog::SelectTopic(const SNpcTopic* topic) {
  if (topic == nullptr) Daxo::FatalError(kDialogSource, 1336);
  runNodes.clear();
  currentConversation = topic->conversation;
  currentNode = topic->firstNode;
  if (currentConversation->openingText != nullptr && currentConversation->openingText[0] != '\0')
    AddSpeech(currentConversation->openingText, true, true);
  if (currentNode != nullptr) ShowNode();
  DisableMenu();
  speechBox.Start();
}

void SStateDialog::AdvanceAfterChoice() {
  // The caller stores the choice in the engine and takes the old controls down first; unlike
  // StepChain, this leaves currentAnswer alone during the search. With no next node, the menu
  // returns after the echoed text.
  currentNode = currentConversation != nullptr
                    ? currentConversation->FindNextNode(currentNode, npcType, *game)
                    : nullptr;
  if (currentNode != nullptr) ShowNode();
  speechBox.Start();
}

// ---------------------------------------------------------------------------------------------------
// The menu

void SStateDialog::RemoveTopics() {
  for (SChoiceCtrl& line : serviceLines) line.state &= uint16_t(~SCtrl::kVisible);
  farewellLine.state &= uint16_t(~SCtrl::kVisible);
  optionsSeparator.state &= uint16_t(~SCtrl::kVisible);
  farewellSeparator.state &= uint16_t(~SCtrl::kVisible);
  // Each line is unhooked from the window before its topic is destroyed, as the window would
  // otherwise keep a pointer to a deleted control. The service and farewell lines are members and
  // are only hidden.
  while (!topics.empty()) {
    RemoveChild(topics.back()->line.get());
    topics.pop_back();
  }
}

void SStateDialog::ShowMenu() {
  RemoveTopics();
  std::vector<SNpcType::Topic> found;
  npcType->CollectTopics(found, *game);
  int32_t y = menuTop;
  const bool roomy = ScreenLayoutCode({kDialogSource, 160}) >= 21;
  if (npcType->services != 0 && npcType->interiorName == nullptr) {
    for (const DialogService& service : kDialogServices)
      if ((npcType->services & service.flag) != 0) AddOption(service.command, y);
    optionsSeparator.segments.clear();
    optionsSeparator.AddSegment(menuX - 9, y + 8, menuX + menuWidth - 25, y + 8);
    optionsSeparator.ComputeJoints();
    optionsSeparator.AddToWindowAt(this, menuX - 9, y + 8, menuWidth, 8, 0);
    y += 24;
  }
  for (size_t i = 0; i < found.size(); ++i) {
    auto topic = std::make_unique<SNpcTopic>();
    topic->caption = found[i].title;
    topic->conversation = found[i].conversation;
    topic->firstNode = found[i].node;
    topic->line = std::make_unique<SChoiceCtrl>();
    SChoiceCtrl& line = *topic->line;
    const int32_t lineHeight = Context().GetFont() != nullptr ? Context().GetFont()->GetLineHeight() : 0;
    line.Attach(this);
    // 49 is the character 1, so topics are numbered from 1. The command holds the index into
    // topics, which OnCommand looks up, so the topics must be stored in the order they are
    // numbered.
    line.SetupNumbered(topic->caption, char(uint8_t(49 + i)), kFirstTopic + int32_t(i), menuX, y, menuWidth,
                       lineHeight, SChoiceCtrl::kNormalColour, kTopicShade);
    line.AddToWindowAt(this, menuX, y, menuWidth, line.height, line.id);
    y += line.height + (roomy ? 8 : 0);
    topics.push_back(std::move(topic));
  }
  ShowFarewell();
}

void SStateDialog::ShowFarewell() {
  AddChild(&farewellSeparator);
  // The farewell line hangs on the separator that PlaceCommon put near the bottom, so it stays in
  // place whatever the number of topics.
  int32_t y = farewellSeparator.y + farewellSeparator.height + 4;
  AddOption(kFarewell, y);
}

// y is the top of the line on entry and the place for the next one on return. An id that is
// neither a service nor the farewell is fatal.
void SStateDialog::AddOption(int32_t id, int32_t& y) {
  SChoiceCtrl* line = nullptr;
  const char* caption = nullptr;
  for (const DialogService& service : kDialogServices)
    if (service.command == id) {
      line = &serviceLines[size_t(service.slot)];
      caption = service.caption;
    }
  if (id == kFarewell) {
    line = &farewellLine;
    caption = npcType != nullptr && npcType->interiorName != nullptr ? "Retour" : "Au revoir";
  }
  if (line == nullptr) Daxo::FatalError(kDialogSource, 1320);
  const int32_t lineHeight = Context().GetFont() != nullptr ? Context().GetFont()->GetLineHeight() : 0;
  line->Attach(this);
  line->Create(caption, id, menuX, y, menuWidth, lineHeight, id == kFarewell ? GameKey::kKeyCancel : 0);
  if (id == kFarewell) line->hotkeys.push_back(GameKey::kKeyUse);
  line->AddToWindowAt(this, menuX, y, menuWidth, line->height, id);
  // Needed because RemoveTopics and DisableMenu clear these bits on lines that are used again.
  line->state |= SCtrl::kEnabled | SCtrl::kVisible;
  y += line->height + (ScreenLayoutCode({kDialogSource, 160}) >= 21 ? 8 : 0);
}

void SStateDialog::DisableMenu() {
  // Only the enabled bit goes, so the lines stay in view while speech is running. ShowMenu later
  // sets the menu up anew.
  for (SChoiceCtrl& line : serviceLines) line.state &= uint16_t(~SCtrl::kEnabled);
  farewellLine.state &= uint16_t(~SCtrl::kEnabled);
  for (auto& topic : topics) topic->line->state &= uint16_t(~SCtrl::kEnabled);
}

void SStateDialog::ShowNotEnoughGold() {
  SPanels::ShowMessageBox(Context(), kNotEnoughGold, 1, &messageText, &messageBox);
  messageBox.parent = this;
  modalChild = &messageBox;
  hoveredControl = nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Commands

int32_t SStateDialog::OnCommand(int32_t command) {
  // In mode 6 the card bet dialog is open. Whatever command comes closes it, and only 25 goes on
  // towards the match. Gold equal to the stake is enough: 50 against a stake of 50 plays, 49
  // brings the message.
  if (mode == 6) {
    mode = 1;
    modalChild = nullptr;
    hoveredControl = nullptr;
    if (command != 25) return 0;
    if (Context().Player().gold < uint32_t(cardBet.stake)) {
      ShowNotEnoughGold();
      return 0;
    }
    entryParams[0] = cardBet.stake;
    entryParams[1] = npcTypeParam;
    entryParams[2] = 0;
    suspended = 1;
    return 12;
  }
  // For the other dialogs any command means they are done, and the talk is active again.
  if (mode != 1) {
    mode = 1;
    modalChild = nullptr;
    hoveredControl = nullptr;
    return 0;
  }
  SEngineManager* engine = Context().EngineManager();
  auto openDialog = [this](int32_t newMode, SWindow& dialog) {
    runNodes.clear();
    mode = newMode;
    dialog.parent = this;
    modalChild = &dialog;
    hoveredControl = nullptr;
  };
  if (command == 1) {
    modalChild = nullptr;
    hoveredControl = nullptr;
    return 0;
  }
  if (command == kContinue) {
    if (Context().GetPreferences().clickSoundIsEnabled && Context().Sound() != nullptr &&
        Context().Pictures().clickSound != nullptr)
      Context().Sound()->PlaySound(Context().Pictures().clickSound.get(), 8, false, false);
    RemoveChild(&continueButton);
    speechBox.Start();
    return 0;
  }
  if (command >= kFirstAnswer && command < kFirstAnswer + SNpcDialogNode::kAnswers) {
    const int slot = command - kFirstAnswer;
    // Stored as slot + 1 so that 0 can mean no answer.
    if (engine != nullptr) engine->currentAnswer = slot + 1;
    HideAnswers();
    runNodes.clear();
    // Takes back the blank rows reserved for the answers, so that the echoed answer is written
    // where they stood: row 12 less 3 answer lines gives 9.
    speechBox.writePosition = std::max(speechBox.writePosition - answerLineCount, 0);
    const SNpcDialogAnswer* answer = currentNode != nullptr ? currentNode->answers[slot].get() : nullptr;
    AddSpeech(answer != nullptr ? answer->text : "", true, true);
    AdvanceAfterChoice();
    return 0;
  }
  if (command >= kFirstTopic && command < kContinue) {
    const size_t index = size_t(command - kFirstTopic);
    SelectTopic(index < topics.size() ? topics[index].get() : nullptr);
    return 0;
  }
  switch (command) {
    case kTrade:
      runNodes.clear();
      entryParams[0] = 0;
      entryParams[1] = npcTypeParam;
      entryParams[2] = startParam;
      suspended = 1;
      return 5;
    case kTrain:
      training.Open(*npcType);
      openDialog(4, training);
      return 0;
    case kRepair:
      repairShop.Open(npcType->GetPriceFactor(*game));
      openDialog(2, repairShop);
      return 0;
    case kEnchant:
      enchantItem.Open(npcType, 3 * int32_t(npcType->enchantLevel), false);
      openDialog(3, enchantItem);
      return 0;
    case kPlayCards:
      cardBet.Open(npcType);
      openDialog(6, cardBet);
      return 0;
    case kNothing:
      return 0;
    case kFarewell:
      // Ends the conversation context that RunProgram set, so that it does not outlast the talk.
      if (engine != nullptr) engine->callContextKind = SEngineManager::kContextGame;
      if (doorFlag != 0) {
        doorFlag = 0;
        Context().Sounds().Play("bsnd_cdoorclose", 10, false);
        return SGameContext::kStateBack;
      }
      if (ExplorationHoldsAMessageBox(Context().GameState())) return SGameContext::kStateBack;
      if (Context().GetPreferences().clickSoundIsEnabled && Context().Sound() != nullptr &&
          Context().Pictures().resultClickSound != nullptr)
        Context().Sound()->PlaySound(Context().Pictures().resultClickSound.get(), 8, false, false);
      return SGameContext::kStateBack;
    case kList:
      UpdateListArrows();
      return 0;
    case kListUp:
      choiceList.PageUp();
      UpdateListArrows();
      return 0;
    case kListDown:
      choiceList.PageDown();
      UpdateListArrows();
      return 0;
    case kListOk: {
      if (!choiceList.HasValidSelection()) return 0;
      const SListBoxItem& row = choiceList.rows[size_t(choiceList.selection)];
      if (engine != nullptr) engine->objectListChoice = row.key;
      speechBox.writePosition = std::max(speechBox.writePosition - (choiceList.visibleRows + 1), 0);
      const std::string echoed = row.text.size() > 2 ? row.text.substr(2) : std::string();
      AddSpeech(echoed.c_str(), true, true);
      HideChoiceList();
      runNodes.clear();
      AdvanceAfterChoice();
      return 0;
    }
    case kListCancel:
      // Cancelling still moves the talk on, with an empty choice in the engine and dots as the
      // player's reply.
      if (engine != nullptr) engine->objectListChoice.clear();
      speechBox.writePosition = std::max(speechBox.writePosition - (choiceList.visibleRows + 1), 0);
      AddSpeech("...", true, true);
      HideChoiceList();
      runNodes.clear();
      AdvanceAfterChoice();
      return 0;
    case DialogText::kPageFullCommand:
      ShowContinue();
      return 0;
    case DialogText::kAllShownCommand:
      // Visible answers come before a list, and the menu appears when neither is waiting. With
      // farewellFlag raised only the farewell is offered, so the talk can only be ended.
      if (currentNode != nullptr && HasVisibleAnswers()) {
        ShowNodeAnswers();
      } else if (choiceListFlag != 0) {
        ShowChoiceList();
      } else {
        if (engine != nullptr) engine->currentAnswer = 0;
        if (farewellFlag != 0) {
          RemoveTopics();
          ShowFarewell();
        } else {
          ShowMenu();
        }
      }
      return 0;
    default:
      break;
  }
  // Commands in these two ranges that no case handled are fatal; other unknown commands are
  // ignored.
  if (command >= 0x5000 && command <= 0x5FFF) Daxo::FatalError(kDialogSource, 992);
  if (command >= 0x6000 && command <= 0x6FFF) Daxo::FatalError(kDialogSource, 1038);
  return 0;
}

// ---------------------------------------------------------------------------------------------------
// Layouts

void SStateDialog::Layout() {
  ClearChildren();
  listOpenFlag = 0;
  acceptsAnswers = false;
  choiceListFlag = 0;
  const int32_t code = ScreenLayoutCode({kDialogSource, 160});
  backgroundImage = Daxo::ResourceSystem::Instance().GetOrFail<Daxo::Image>(BackgroundOf(code));
  drawBackground = 1;
  x = 0;
  y = 0;
  width = Context().LogicalWidth();
  height = Context().LogicalHeight();

  SControlPictures& pictures = Context().Pictures();
  for (SFrameCtrl* frame : {&speechFrame, &namePanel}) {
    frame->borderSet = &pictures.stone2Border;
    frame->fill = 1;
    frame->edgeMask = 15;
  }
  speechFrame.fillColour = 0x46000000;
  namePanel.fillColour = 0xa0000000;
  optionsSeparator.borderSet = &pictures.borderSet8;
  farewellSeparator.borderSet = &pictures.borderSet8;
  choiceList.Attach(this);
  choiceList.Setup(0xffc8c8c8, 0xff161616, nullptr);
  choiceList.drawBackground = 1;
  choiceList.drawFrame = 1;
  for (SButtonCtrl* button : {&pageUpButton, &pageDownButton, &okButton, &cancelButton, &continueButton})
    button->Attach(this);
  pageUpButton.SetupIconSet(pictures.itemDescUpButton, kListUp, 0);
  pageDownButton.SetupIconSet(pictures.itemDescDownButton, kListDown, 0);
  okButton.SetupWithPictureSet(pictures.stoneButton, "Ok", kListOk, 0xffc8c8c8, 0xff585858, 0xffffffff,
                               0xff585858, GameKey::kKeyUse);
  cancelButton.SetupWithPictureSet(pictures.stoneButton, "Annuler", kListCancel, 0xffc8c8c8, 0xff585858,
                                   0xffffffff, 0xff585858, GameKey::kKeyCancel);
  continueButton.SetupWithPictureSet(pictures.stoneButton, "Continuer", kContinue, 0xffc8c8c8, 0xff585858,
                                     0xffffffff, 0xff585858, GameKey::kKeyUse);

  if (code == 19 || code == 20)
    LayoutProportional(width, height);
  else
    LayoutOther(code, width, height);

  choiceList.rowHeight = Context().GetFont() != nullptr ? Context().GetFont()->GetLineHeight() : 0;
  nameLabel.SetText(npcType != nullptr && npcType->displayName != nullptr ? npcType->displayName : "");
  nameLabel.align = SLabelCtrl::kAlignCentre | SLabelCtrl::kAlignMiddle;
  nameLabel.topColour = 0xffcbced2;
  nameLabel.bottomColour = 0xff000000;
  nameLabel.UpdateLayout();
  portrait.ShowPerson(npcType != nullptr ? npcType->portraitName : nullptr);
}

// The speech box starts inX, inY inside the frame, and narrower and shorter cover the margins on
// both sides: 16 and 36 leave 20 on the right. playerX and playerY are the corner of the portrait
// frame, panelRight the right edge of the name panel and menuBottom the lower end of a one-line
// farewell.
void SStateDialog::PlaceCommon(const Rect& frame, int32_t inX, int32_t inY, int32_t narrower, int32_t shorter,
                               int32_t playerX, int32_t playerY, int32_t panelRight, int32_t menuBottom) {
  speechFrame.AddToWindowAt(this, frame.x, frame.y, frame.width, frame.height, 0);
  speechBox.AddToWindowAt(this, frame.x + inX, frame.y + inY, frame.width - narrower, frame.height - shorter,
                          0);
  speechBox.Setup(kSpeechColours[0], kSpeechColours[1], kSpeechColours[2], kSpeechColours[3], nullptr, false);
  playerFrame.CreateSized(this, "controls/inventory/playerframe"_picture, playerX, playerY);
  const int32_t pw = playerFrame.width;
  const int32_t ph = playerFrame.height;
  portrait.AddToWindowAt(this, playerX + 9, playerY + 9, 128, 128, 0);
  namePanel.AddToWindowAt(this, playerX + pw + 20, playerY, std::max(panelRight - (playerX + pw + 20), 8),
                          ph - 4, 0);
  nameLabel.AddToWindowAt(this, namePanel.x + 8, namePanel.y + 8, std::max(namePanel.width - 16, 1), ph - 20,
                          0);
  menuX = playerX + 9;
  menuTop = playerY + 167;
  menuWidth = panelRight - playerX + 8;
  const int32_t lineHeight = Context().GetFont() != nullptr ? Context().GetFont()->GetLineHeight() : 0;
  // Leaves room for one farewell line, which ShowFarewell starts 8 + 4 pixels below the separator:
  // with menuBottom 1064 and a line height of 24, the separator is at 1028 and the line runs from
  // 1040 to 1064.
  const int32_t sepY = menuBottom - lineHeight - 12;
  farewellSeparator.Attach(this);
  farewellSeparator.x = playerX;
  farewellSeparator.y = sepY;
  farewellSeparator.width = menuWidth;
  farewellSeparator.height = 8;
  farewellSeparator.segments.clear();
  farewellSeparator.AddSegment(playerX, sepY, panelRight - 8, sepY);
  farewellSeparator.ComputeJoints();
}

void SStateDialog::LayoutProportional(int32_t w, int32_t h) {
  // On 1920 x 1080 with a line height of 24 the frame is 1008 wide and 1048 high and ends at x
  // 1024; the portrait frame starts at 1040, 16 further on.
  const int32_t l = Context().GetFont() != nullptr ? Context().GetFont()->GetLineHeight() : 0;
  // Rows of the proportional screen: the speech column is square on the height less a line.
  PlaceCommon(Rect{16, 16, h - l - 48, h - 32}, 16, 8, 36, 16, h - l - 16, 16, w - 20, h - 16);
}

void SStateDialog::LayoutOther(int32_t code, int32_t w, int32_t h) {
  const int32_t l = Context().GetFont() != nullptr ? Context().GetFont()->GetLineHeight() : 0;
  switch (code) {
    case 21:
    case 24:
    case 26: {
      // These screens put the portrait and menu below the speech, whose height is counted in text
      // rows: code 21 with a line height of 24 gives a frame of 16 * 24 + 21 = 405, ending at y
      // 410, and a portrait frame at 450.
      const int32_t rows = code == 21 ? 16 : code == 24 ? 25 : 21;
      PlaceCommon(Rect{5, 5, w - 10, rows * l + 21}, 10, 8, 30, 16, 186, rows * l + 66, w - 20, h - 16);
      break;
    }
    case 22:
      // Here the speech column takes its width from the screen height, while codes 23, 25 and the
      // default leave the menu side a fixed width.
      PlaceCommon(Rect{5, 5, h - l - 145, h - 10}, 10, 8, 30, 16, h - l - 135, 5, w - 20, h - 16);
      break;
    case 23:
      PlaceCommon(Rect{5, 5, w - 755, h - 10}, 10, 8, 30, 16, w - 745, 5, w - 20, h - 16);
      break;
    case 25:
      PlaceCommon(Rect{5, 5, w - 645, h - 10}, 10, 8, 30, 16, w - 635, 5, w - 20, h - 16);
      break;
    case 27:
    case 29:
      PlaceCommon(Rect{0, 0, w, h - 500}, 8, 8, 24, 16, 76, h - 470, w - 20, h - 16);
      break;
    default:
      PlaceCommon(Rect{5, 5, w - 505, h - 10}, 8, 8, 24, 16, w - 500, 5, w - 20, h - 16);
      break;
  }
}
