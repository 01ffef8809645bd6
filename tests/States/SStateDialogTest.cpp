/*
 * Runs conversations with an NPC: the choice of dialog nodes, their answers, choice lists and
 * programs, the menu of services and topics, the hand-over to other states, and the layouts. A
 * test builds conversations with AddConversation and AddNode, enters the talk, calls Reveal to
 * finish the text, and sends commands as a click would. Lines gives what has been said and Menu
 * what can be chosen; the menu and the answers appear only after the text is fully shown, so
 * Reveal comes before they are read. Node programs are ordinary C++ functions here, and their
 * order is recorded in talk.ran.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/Font.h"
#include "Dialogs/DialogFixture.h"
#include "Game/SEngineManager.h"
#include "Game/SPlayer.h"
#include "Objects/SNpcConversation.h"
#include "Objects/SNpcConversations.h"
#include "Objects/SNpcType.h"
#include "Script/SScriptValue.h"
#include "States/SStateDialog.h"
#include "States/SStateGame.h"
#include "support/FatalHook.h"

namespace {

// The conversation state with node programs replaced by test code (the interpreter's seam).
class TalkState : public SStateDialog {
 public:
  // Keyed by the node's address. A node without an entry is still recorded in ran, but does
  // nothing.
  std::map<const SNpcDialogNode*, std::function<void(TalkState&)>> programs;
  std::vector<const SNpcDialogNode*> ran;

 protected:
  // The node is recorded before its function is called, so a function that reads ran.size() counts
  // its own run too.
  void RunScript(const SNpcDialogNode& node) override {
    ran.push_back(&node);
    auto found = programs.find(&node);
    if (found != programs.end()) found->second(*this);
  }
};

// Makes a condition that the caller hands to a node or an answer, which then owns it.
std::unique_ptr<SNpcCondition> Condition(uint8_t kind, uint8_t op, int16_t value) {
  auto condition = std::make_unique<SNpcCondition>();
  condition->kind = kind;
  condition->op = op;
  condition->value = value;
  return condition;
}

constexpr uint8_t kNever = 250;  // a kind no condition knows: always false
// Gives a node a script that is not empty. Its content does not matter, because RunScript is
// replaced and never reads it.
const uint8_t kProgram[1] = {0};

// Turns a rectangle into "x,y,width,height", so one comparison covers all four numbers and a
// failure prints them.
std::string Str(const Rect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
         std::to_string(r.height);
}

class SStateDialogTest : public OrvaneTest::DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    for (const char* shape : {"16x9", "16x10", "3x4", "4x3", "10x16", "I9x16", "I16x9"})
      WritePicture(std::string("controls/inventory/background") + shape);
    // The service dialogs' own pictures.
    for (const char* id :
         {"controls/general/background", "controls/inventory/moreup", "controls/inventory/moreupp",
          "controls/inventory/moredown", "controls/inventory/moredownp", "controls/inventory/repair",
          "controls/inventory/repairp", "controls/inventory/itemdescup", "controls/inventory/itemdescupp",
          "controls/inventory/itemdescdown", "controls/inventory/itemdescdownp",
          "controls/inventory/arrowup10", "controls/inventory/arrowup10p", "controls/inventory/arrowdown10",
          "controls/inventory/arrowdown10p"})
      WritePicture(id);
    game->attributes.Init(game.get());
    game->engineManager = std::make_unique<SEngineManager>();
    game->engineManager->game = game.get();
    game->npcTypes.records.Add(std::make_unique<SNpcType>());
    // The new record is the last one, so npcIndex + 1 is certain to name no NPC.
    npcIndex = game->npcTypes.records.Size() - 1;
    SNpcType& npc = Npc();
    npc.displayName = "Talker";
    npc.portraitName = nullptr;
    // Starts without any conversation. A test that adds none therefore meets an NPC with nothing
    // to say, whose menu has only the farewell.
    npc.conversations = std::make_unique<SNpcConversations>(false);
    talk.Attach(game.get());
  }
  // The talk is left before the base class takes the game apart. Many tests have already left it,
  // so Leave has to accept a second call.
  void TearDown() override {
    talk.Leave();
    DialogFixture::TearDown();
  }

  void WritePicture(const std::string& id) {
    const std::vector<uint8_t> bmp = OrvaneTools::BmpWriter::Write(OrvaneTools::RgbaImage(4, 4), 32);
    fonts.dir.WriteFile(id + ".bmp", std::string(bmp.begin(), bmp.end()));
  }

  // Topics become numbered lines in the menu; the tests use the other list, with a null title, for
  // the greeting. The fixture's vector owns the conversation and the NPC's list gets only a
  // pointer. Because the vector holds unique_ptrs, the returned reference stays valid when more
  // are added.
  SNpcConversation& AddConversation(bool topic, const char* title, const char* opening = nullptr) {
    conversations.push_back(std::make_unique<SNpcConversation>());
    SNpcConversation& c = *conversations.back();
    c.title = title;
    c.openingText = opening;
    (topic ? Npc().conversations->topics : Npc().conversations->named).push_back(&c);
    return c;
  }
  // A nonzero answer makes the node reachable only after that answer, counted from 1. Zero adds no
  // condition. Nodes are searched in the order they were added, so the order of the calls in a
  // test matters.
  SNpcDialogNode& AddNode(SNpcConversation& c, const char* text, int16_t answer = 0) {
    auto node = std::make_unique<SNpcDialogNode>();
    node->text = text;
    if (answer != 0) node->conditions[0] = Condition(SNpcCondition::kKindAnswer, 1, answer);
    // Taken before the move, since the conversation owns the node afterwards and the pointer is
    // still needed for the result.
    SNpcDialogNode* raw = node.get();
    c.nodes.Add(std::move(node));
    return *raw;
  }
  // The node needs a script as well as an entry in programs: the script marks it as having a
  // program, and the entry says what that program does.
  void Program(SNpcDialogNode& node, std::function<void(TalkState&)> body) {
    node.script = kProgram;
    node.scriptLength = 1;
    talk.programs[&node] = std::move(body);
  }

  int32_t Enter() { return talk.Enter(0, npcIndex, 0, 0); }
  // Installs the game font's glyphs with a line height of `pixels`.
  void UseLineHeight(int32_t pixels) {
    // The working font is a copy that shares the real one's measures and glyphs, so only its line
    // height has to change. It is kept in a member because the game font goes on using it after
    // this function returns.
    const Daxo::Font& real = *game->font->GetEngineFont();
    sizedFont = std::make_unique<Daxo::Font>();
    Daxo::Font& f = *sizedFont;
    f.metricsInPixels = real.metricsInPixels;
    f.unitsPerEm = real.unitsPerEm;
    f.faceHeight = real.faceHeight;
    f.ascender = real.ascender;
    f.descender = real.descender;
    f.size = real.size;
    f.emSize = real.emSize;
    f.subPixelPositions = real.subPixelPositions;
    f.glyphs = real.glyphs;
    f.firstPage = real.firstPage;
    f.glyphIndices = real.glyphIndices;
    f.pageOffsets = real.pageOffsets;
    Daxo::Image* const pictures[SFont::kPictureCount] = {&glyphPictures[0], &glyphPictures[1],
                                                         &glyphPictures[2], &glyphPictures[3]};
    // Installed before the search, because GetLineHeight has to read the copy that the search is
    // changing.
    game->font->InstallFont(sizedFont.get(), pictures);
    // The smallest height in font units that rounds up to the pixels asked for.
    int32_t low = 1, high = 1 << 20;
    while (low < high) {
      f.lineHeight = (low + high) / 2;
      if (game->font->GetLineHeight() < pixels)
        low = f.lineHeight + 1;
      else
        high = f.lineHeight;
    }
    // The last value tried may have been one that was too small, so the result is stored again.
    f.lineHeight = low;
    // Catches a pixel height that rounding cannot reach. In a helper, ASSERT returns only from the
    // helper; the test itself is marked as failed but continues.
    ASSERT_EQ(game->font->GetLineHeight(), pixels);
  }
  std::unique_ptr<Daxo::Font> sizedFont;
  Daxo::Image glyphPictures[4];
  // Reveals all queued text; the box tells the state when it is done.
  void Reveal() { talk.speechBox.RevealAll(); }
  // Every text line queued or shown, with "*" for a bullet and the colour index.
  std::vector<std::string> Lines() const {
    // Puts shown lines before queued ones, so the order is that of the speech whether or not it
    // has been revealed. "0*Hi" is a line of colour 0 with a bullet. The player's own words appear
    // with colour 1, and speech added by a program with colour 2 and no bullet.
    std::vector<std::string> out;
    auto add = [&](const DialogText::Line& line) {
      // Blank lines only separate paragraphs; leaving them out lets the tests compare the spoken
      // text alone.
      if (line.text.empty() || line.text == " ") return;
      out.push_back(std::to_string(line.colourIndex) + (line.bullet ? "*" : " ") + line.text);
    };
    for (const auto& line : talk.speechBox.visibleLines) add(line);
    for (const auto& line : talk.speechBox.pendingLines) add(line);
    return out;
  }
  // The visible menu lines from top to bottom.
  std::vector<std::string> Menu() const {
    std::vector<std::string> out;
    // A copy is sorted, because the children are not kept in the order of their height and the
    // talk must not be changed. The stable sort keeps lines of equal height in the children's
    // order.
    std::vector<const SCtrl*> sorted(talk.children.begin(), talk.children.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const SCtrl* a, const SCtrl* b) { return a->y < b->y; });
    for (const SCtrl* child : sorted) {
      // Frames, buttons and text boxes are children too. The cast gives null for them, so only
      // choice lines remain.
      auto* line = dynamic_cast<const SChoiceCtrl*>(child);
      if (line == nullptr || !line->IsVisible()) continue;
      // The four answer lines are of the same type as the menu's lines and can be told apart only
      // by their ids.
      if (line->id >= SStateDialog::kFirstAnswer && line->id < SStateDialog::kFirstAnswer + 4) continue;
      // A line with a key is written as "1)Work". Services and the farewell have no key and are
      // written as their text alone.
      out.push_back((line->key[0] != '\0' ? std::string(1, line->key[0]) + ")" : std::string()) + line->text);
    }
    return out;
  }

  SNpcType& Npc() { return *game->npcTypes.records[npcIndex]; }
  int32_t npcIndex = 0;
  // Owns the conversations that the NPC and the talk point to. It is declared before talk, so it
  // is destroyed after it.
  std::vector<std::unique_ptr<SNpcConversation>> conversations;
  TalkState talk;
};

TEST_F(SStateDialogTest, GreetingOrNothingToSayThenTheMenu) {
  EXPECT_EQ(Enter(), 0);
  EXPECT_EQ(Lines(), std::vector<std::string>({std::string("0*") + SStateDialog::kNothingToSay}));
  EXPECT_EQ(talk.currentNode, nullptr);
  // The menu is filled in only when the box reports that all its text has been shown.
  Reveal();
  EXPECT_EQ(Menu(), std::vector<std::string>({"Au revoir"}));
  EXPECT_NE(talk.farewellLine.state & SCtrl::kEnabled, 0);

  talk.Leave();
  // A greeting is an untitled conversation outside the topics. It replaces the fixed line for an
  // NPC with nothing to say.
  SNpcConversation& greeting = AddConversation(false, nullptr);
  AddNode(greeting, "Hello 12");
  Enter();
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Lines()[0].substr(0, 2), "0*");
  EXPECT_EQ(Lines()[0].find("12"), std::string::npos) << "digits become number glyphs";
}

// Both ends are tested: one past the last record, and -1.
TEST_F(SStateDialogTest, EnterWithoutNpcTypeIsFatal) {
  EXPECT_FATAL_AT(talk.Enter(0, npcIndex + 1, 0, 0), "States/SStateDialog", 835);
  EXPECT_FATAL_AT(talk.Enter(0, -1, 0, 0), "States/SStateDialog", 835);
}

TEST_F(SStateDialogTest, ProgramsRunOncePerExchangeAndNotOnRelayout) {
  SNpcConversation& greeting = AddConversation(false, nullptr);
  SNpcDialogNode& node = AddNode(greeting, "Hi");
  // The program's speech is queued behind the node's own text, with colour 2 and without a bullet.
  Program(node, [](TalkState& t) { t.SetSpeech("queued"); });
  Enter();
  EXPECT_EQ(talk.ran.size(), 1u);
  EXPECT_EQ(Lines(), std::vector<std::string>({"0*Hi", "2 queued"}));
  // A new layout queues the node's text again without running its program, so the added speech is
  // gone and nothing the program does can happen twice.
  talk.Relayout();
  EXPECT_EQ(talk.ran.size(), 1u);
  EXPECT_EQ(Lines(), std::vector<std::string>({"0*Hi"}));
}

TEST_F(SStateDialogTest, GoNextContinuesTheParagraphGoFirstStartsOne) {
  SNpcConversation& greeting = AddConversation(false, nullptr);
  SNpcDialogNode& a = AddNode(greeting, "A");
  SNpcDialogNode& b = AddNode(greeting, "B");
  Program(a, [](TalkState& t) { t.SetGoNext(); });
  Program(b, [&](TalkState& t) {
    // The count includes the current run: a was the first and b is the second, so 2 < 3 holds and
    // b does ask for the first node.
    if (t.ran.size() < 3) t.SetGoFirst();
  });
  Enter();
  // a, gonext to b (no bullet), b sends back to the first: a is already shown, so the chain stops.
  EXPECT_EQ(Lines(), std::vector<std::string>({"0*A", "0 B"}));
  // The talk stays at b, since going back to a node already shown in this exchange ends the chain
  // without moving.
  EXPECT_EQ(talk.currentNode, &b);

  // A loop that would run forever stops at the first node it shows again.
  talk.Leave();
  // Only the record is emptied. The programs stay in place, so a still leads to b and the count of
  // 2 below belongs to this second talk alone.
  talk.ran.clear();
  Program(b, [](TalkState& t) { t.SetGoFirst(); });
  Enter();
  EXPECT_EQ(Lines(), std::vector<std::string>({"0*A", "0 B"}));
  EXPECT_EQ(talk.ran.size(), 2u);
}

TEST_F(SStateDialogTest, GoFirstFromAChainedNodeStartsWithABullet) {
  SNpcConversation& greeting = AddConversation(false, nullptr);
  SNpcDialogNode& a = AddNode(greeting, "A");
  // Needs answer 9, which is never given here, so a search from the first node has to pass over
  // it.
  SNpcDialogNode& b = AddNode(greeting, "B", 9);  // reached only by the first search after an answer
  (void)b;
  SNpcDialogNode& c = AddNode(greeting, "C");
  // Going to the first node means searching from the start again. The first match is a itself,
  // already shown, so neither b nor c is reached.
  Program(a, [](TalkState& t) { t.SetGoFirst(); });
  Program(c, [](TalkState&) {});
  // gofirst from a finds a again, which it already showed: nothing more is queued.
  Enter();
  EXPECT_EQ(Lines(), std::vector<std::string>({"0*A"}));
  (void)c;
}

TEST_F(SStateDialogTest, VisibleAnswersKeepTheirSlotNumbers) {
  SNpcConversation& topic = AddConversation(true, "Work");
  SNpcDialogNode& question = AddNode(topic, "Which one?");
  const char* texts[4] = {"one", "two", "three", "four"};
  for (int i = 0; i < 4; ++i) {
    question.answers[i] = std::make_unique<SNpcDialogAnswer>();
    question.answers[i]->text = texts[i];
    // Hides the first and third answers. Two lines remain, and they must keep the commands of
    // slots two and four.
    if (i == 0 || i == 2) question.answers[i]->condition = Condition(kNever, 1, 0);
  }
  // The replies name the slot and not the key: pressing '1' chooses slot two and must bring this
  // reply.
  AddNode(topic, "reply two", 2);
  AddNode(topic, "reply four", 4);
  Enter();
  Reveal();
  ASSERT_EQ(Menu(), std::vector<std::string>({"1)Work", "Au revoir"}));
  // The key gives back the command of its line, and the test then sends that command itself.
  EXPECT_EQ(talk.topics[0]->line->OnChar('1'), SStateDialog::kFirstTopic);
  talk.OnCommand(SStateDialog::kFirstTopic);
  EXPECT_EQ(talk.farewellLine.state & SCtrl::kEnabled, 0) << "the menu waits while the reply shows";
  Reveal();
  ASSERT_TRUE(talk.answerLines[0].IsVisible());
  ASSERT_TRUE(talk.answerLines[1].IsVisible());
  EXPECT_FALSE(talk.answerLines[2].IsVisible());
  struct Case {
    char key;
    int32_t command;
    const char* echo;
    const char* reply;
  };
  // Keys are numbered by what is visible and commands by the slot. Key '1' stands for index 1 and
  // key '2' for index 3, which a plain count of the visible lines would confuse.
  for (const Case& c : {Case{'1', SStateDialog::kFirstAnswer + 1, "1*two", "0*reply two"},
                        Case{'2', SStateDialog::kFirstAnswer + 3, "1*four", "0*reply four"}}) {
    SCOPED_TRACE(c.key);
    const int index = c.key - '1';
    EXPECT_EQ(talk.answerLines[size_t(index)].key[0], c.key);
    EXPECT_EQ(talk.answerLines[size_t(index)].id, c.command);
  }
  talk.OnCommand(SStateDialog::kFirstAnswer + 3);
  // The command's offset is 3, and the engine stores it counted from 1, which leaves 0 free to
  // mean no answer.
  EXPECT_EQ(game->engineManager->currentAnswer, 4);
  EXPECT_FALSE(talk.answerLines[0].IsVisible());
  const std::vector<std::string> lines = Lines();
  // The chosen text is echoed before the reply, so it is the last line but one.
  EXPECT_EQ(lines[lines.size() - 2], "1*four");
  EXPECT_EQ(lines.back(), "0*reply four");
  Reveal();
  // Cleared once the reply has been shown, so conditions on an answer cannot match in a later
  // exchange.
  EXPECT_EQ(game->engineManager->currentAnswer, 0);
  EXPECT_EQ(Menu(), std::vector<std::string>({"1)Work", "Au revoir"}));
}

TEST_F(SStateDialogTest, AllAnswersHiddenBringsTheMenu) {
  SNpcConversation& greeting = AddConversation(false, nullptr);
  SNpcDialogNode& node = AddNode(greeting, "Hm");
  node.answers[0] = std::make_unique<SNpcDialogAnswer>();
  node.answers[0]->text = "hidden";
  // The only answer is hidden. Without the menu as a way out, the talk would wait for a choice
  // that nobody can see.
  node.answers[0]->condition = Condition(kNever, 1, 0);
  Enter();
  Reveal();
  EXPECT_EQ(Menu(), std::vector<std::string>({"Au revoir"}));
  EXPECT_FALSE(talk.answerLines[0].IsVisible());
}

TEST_F(SStateDialogTest, ChoiceList) {
  SNpcConversation& greeting = AddConversation(false, nullptr);
  SNpcDialogNode& node = AddNode(greeting, "Pick");
  AddNode(greeting, "after", 0);
  Program(node, [](TalkState& t) {
    // Comes before ClearAnswers, so it must not be among the rows: two remain, not three.
    t.AddAnswer("early", "ignored");
    t.ClearAnswers();
    t.AddAnswer("gold", "Gold");
    t.AddAnswer("wood", "Wood");
    t.ShowObjectList();
  });
  Enter();
  ASSERT_EQ(talk.choiceList.rows.size(), 2u);
  EXPECT_EQ(talk.choiceList.rows[0].key, "gold");
  // The list shows its rows with a dash in front, but the echo further down has the plain text
  // "Gold".
  EXPECT_EQ(talk.choiceList.rows[0].text, "- Gold");
  Reveal();
  EXPECT_TRUE(talk.choiceList.IsVisible());
  EXPECT_TRUE(talk.okButton.IsVisible());

  // A row chosen echoes its text and gives its key.
  talk.choiceList.SetSelection(0);
  talk.OnCommand(SStateDialog::kListOk);
  EXPECT_EQ(game->engineManager->objectListChoice, "gold");
  EXPECT_FALSE(talk.choiceList.IsVisible());
  EXPECT_EQ(talk.listOpenFlag, 0);
  EXPECT_EQ(Lines().back(), "0*after");
  EXPECT_EQ(Lines()[Lines().size() - 2], "1*Gold");
  // Once OK has closed the list, further rows are refused and the count stays at two.
  talk.AddAnswer("late", "after close");
  EXPECT_EQ(talk.choiceList.rows.size(), 2u);
}

TEST_F(SStateDialogTest, ChoiceListCancelEchoesDotsWithAnEmptyResult) {
  SNpcConversation& greeting = AddConversation(false, nullptr);
  SNpcDialogNode& node = AddNode(greeting, "Pick");
  Program(node, [](TalkState& t) {
    t.ClearAnswers();
    t.ShowObjectList();
  });
  // A value left from an earlier list. Cancel has to empty it, or a program could take it for the
  // player's choice.
  game->engineManager->objectListChoice = "stale";
  Enter();
  Reveal();
  talk.OnCommand(SStateDialog::kListOk);  // an empty list ignores OK
  EXPECT_TRUE(talk.choiceList.IsVisible());
  // Cancel works on an empty list as well. It is the only way out here, since OK needs a selected
  // row.
  talk.OnCommand(SStateDialog::kListCancel);
  EXPECT_EQ(game->engineManager->objectListChoice, "");
  EXPECT_EQ(Lines().back(), "1*...");
  Reveal();
  EXPECT_EQ(Menu(), std::vector<std::string>({"Au revoir"}));
}

TEST_F(SStateDialogTest, GoodbyeLeavesOnlyTheFarewell) {
  // A service and a topic are offered on purpose: they would both be in the menu if the program
  // had not ended the talk.
  Npc().services = SNpcType::kTrades;
  AddNode(AddConversation(true, "Topic"), "t");
  SNpcDialogNode& bye = AddNode(AddConversation(false, nullptr), "Bye");
  Program(bye, [](TalkState& t) { t.SetFarewell(); });
  Enter();
  Reveal();
  EXPECT_EQ(Menu(), std::vector<std::string>({"Au revoir"}));
  // The farewell line sits one line height and 16 pixels above the bottom edge, whatever else the
  // menu leaves out.
  EXPECT_EQ(talk.farewellLine.y, 1080 - game->font->GetLineHeight() - 16);
}

// Node programs reach the talk through the engine's script functions; a talk begun at a monster or a
// map object finds the engine in that object's context, which must not silence them.
TEST_F(SStateDialogTest, ScriptFunctionsReachTheTalkWhateverContextItBeganIn) {
  SEngineManager& engine = *game->engineManager;
  // Connects the engine's functions to this talk; the calls made below reach the conversation
  // through this pointer.
  engine.conversation = &talk;
  // Calls an engine function by its number with up to two texts and an empty third value. A
  // function that gives no result counts as 0.
  auto call = [&engine](int id, const char* a = "", const char* b = "") {
    SScriptValue first = SScriptValue::FromText(a), second = SScriptValue::FromText(b), third;
    std::optional<SScriptValue> result;
    engine.CallGlobalFunction(id, first, second, third, result);
    return result.has_value() ? result->GetInt() : 0;
  };
  SNpcConversation& greeting = AddConversation(false, nullptr);
  SNpcDialogNode& hello = AddNode(greeting, "Hello");
  // The programs hold call and size by reference, so they may run only while this test's body is
  // active.
  Program(hello, [&call](TalkState&) {
    // Function 187 adds speech, and 248 goes on to the next node in the same paragraph, which is
    // why "and more" has no bullet.
    call(187, "psst");
    call(248);
  });
  AddNode(greeting, "and more");
  SNpcConversation& list = AddConversation(true, "List");
  SNpcDialogNode& asks = AddNode(list, "Pick");
  int32_t size = -1;
  Program(asks, [&call, &size](TalkState&) {
    // Function 238 starts a list, 170 adds a row from a key and a text, 171 shows the list, and
    // 255 returns the number of rows, here 2.
    call(238, "title");
    call(170, "a", "A");
    call(170, "b", "B");
    call(171);
    size = call(255);
  });
  SNpcDialogNode& bye = AddNode(AddConversation(true, "Bye"), "Bye");
  Program(bye, [&call](TalkState&) { call(233); });

  // Set before Enter, so that the greeting's program already runs for a talk begun in another
  // context.
  engine.callContextKind = 4;  // a person-type monster's category
  Enter();
  EXPECT_EQ(Lines(), std::vector<std::string>({"0*Hello", "2 psst", "0 and more"}));
  Reveal();
  talk.OnCommand(SStateDialog::kFirstTopic);
  EXPECT_EQ(size, 2);
  Reveal();
  EXPECT_TRUE(talk.choiceList.IsVisible());
  // The second row, whose key is "b".
  talk.choiceList.selection = 1;
  talk.OnCommand(SStateDialog::kListOk);
  EXPECT_EQ(engine.objectListChoice, "b");
  Reveal();
  talk.OnCommand(SStateDialog::kFirstTopic + 1);
  Reveal();
  EXPECT_EQ(Menu(), std::vector<std::string>({"Au revoir"}));
  EXPECT_EQ(talk.OnCommand(SStateDialog::kFarewell), 99);
  // Leaving puts the context back to the game, not to the value 4 that was there before the talk.
  EXPECT_EQ(engine.callContextKind, SEngineManager::kContextGame);
}

TEST_F(SStateDialogTest, MenuComposition) {
  struct Case {
    uint8_t services;
    const char* interior;
    std::vector<std::string> menu;
    bool separator;
  };
  AddNode(AddConversation(true, "Rumours"), "r");
  // Services appear in a fixed order above the topics. The value 0x10 adds no line and still
  // brings the separator. With an interior name the services and the separator are gone even for
  // 0xff, and the farewell reads "Retour".
  const Case cases[] = {
      {0, nullptr, {"1)Rumours", "Au revoir"}, false},
      {0xff,
       nullptr,
       {"N$gocier", "Entra=ner", "R$paration", "Enchanter", "Jouer", "1)Rumours", "Au revoir"},
       true},
      {SNpcType::kRepairs | SNpcType::kPlaysCards,
       nullptr,
       {"R$paration", "Jouer", "1)Rumours", "Au revoir"},
       true},
      {0x10, nullptr, {"1)Rumours", "Au revoir"}, true},
      {0xff, "bres_intblacksmith", {"1)Rumours", "Retour"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.menu.size());
    Npc().services = c.services;
    Npc().interiorName = c.interior;
    Enter();
    Reveal();
    EXPECT_EQ(Menu(), c.menu);
    EXPECT_EQ(talk.optionsSeparator.IsVisible(), c.separator);
    // Each case starts a new talk, because the menu is put together from the NPC's fields on
    // entry.
    talk.Leave();
  }
}

TEST_F(SStateDialogTest, TopicKeysRunPastNine) {
  for (int i = 0; i < 11; ++i) AddNode(AddConversation(true, "T"), "x");
  Enter();
  Reveal();
  ASSERT_EQ(talk.topics.size(), 11u);
  EXPECT_EQ(talk.topics[8]->line->key[0], '9');
  // Keys are counted on from '1' by character code, so the tenth topic gets ':' and the eleventh
  // ';', the two characters after '9'.
  EXPECT_EQ(talk.topics[9]->line->key[0], ':');
  EXPECT_EQ(talk.topics[10]->line->key[0], ';');
  EXPECT_EQ(talk.topics[10]->line->id, SStateDialog::kFirstTopic + 10);
}

TEST_F(SStateDialogTest, HandOffsSuspendWithTheirParameters) {
  Npc().services = SNpcType::kTrades | SNpcType::kPlaysCards;
  // Other values than those of the Enter helper, so that the parameters found later can only have
  // come from this call.
  talk.Enter(0, npcIndex, 0x1234, 77);
  Reveal();
  EXPECT_EQ(talk.OnCommand(SStateDialog::kTrade), 5);
  EXPECT_EQ(talk.suspended, 1);
  EXPECT_EQ(talk.entryParams[0], 0);
  EXPECT_EQ(talk.entryParams[1], npcIndex);
  // Trading passes on the arguments of Enter unchanged, while a card match puts the stake into the
  // first and 0 into the third.
  EXPECT_EQ(talk.entryParams[2], 0x1234);
  EXPECT_EQ(talk.entryParams[3], 77);

  struct Case {
    uint32_t gold;
    int32_t code;
  };
  // Two sides of the limit for a stake of 10: 9 gold gives a notice and the result 0, and 10 gold
  // gives 12 and suspends the talk.
  for (const Case& c : {Case{9, 0}, Case{10, 12}}) {
    SCOPED_TRACE(c.gold);
    // Cleared in each round, so a value of 1 below is known to come from this round's command.
    talk.suspended = 0;
    game->player.gold = c.gold;
    EXPECT_EQ(talk.OnCommand(SStateDialog::kPlayCards), 0);
    EXPECT_EQ(talk.mode, 6);
    EXPECT_EQ(talk.modalChild, &talk.cardBet);
    // Written straight into the dialog, so the case does not depend on the stake it opens with.
    talk.cardBet.stake = 10;
    EXPECT_EQ(talk.OnCommand(25), c.code);
    EXPECT_EQ(talk.mode, 1);
    if (c.code == 0) {
      EXPECT_EQ(talk.modalChild, &talk.messageBox);
      EXPECT_EQ(talk.OnCommand(1), 0);
      EXPECT_EQ(talk.modalChild, nullptr);
    } else {
      EXPECT_EQ(talk.suspended, 1);
      EXPECT_EQ(talk.entryParams[0], 10);
      EXPECT_EQ(talk.entryParams[2], 0);
      EXPECT_EQ(game->player.gold, 10u) << "the stake is taken by the game, not here";
    }
  }
}

TEST_F(SStateDialogTest, ServiceDialogsComeBackToTheTalk) {
  Npc().services = SNpcType::kRepairs | SNpcType::kTrains | SNpcType::kEnchants;
  Enter();
  Reveal();
  struct Case {
    int32_t command;
    int32_t mode;
    SWindow* dialog;
  };
  for (const Case& c :
       {Case{SStateDialog::kRepair, 2, &talk.repairShop}, Case{SStateDialog::kEnchant, 3, &talk.enchantItem},
        Case{SStateDialog::kTrain, 4, &talk.training}}) {
    // Each service has its own mode, and closing any of these dialogs with command 26 brings back
    // mode 1, in which the menu can be used again.
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(talk.OnCommand(c.command), 0);
    EXPECT_EQ(talk.mode, c.mode);
    EXPECT_EQ(talk.modalChild, c.dialog);
    EXPECT_EQ(c.dialog->parent, &talk);
    EXPECT_FALSE(c.dialog->children.empty()) << "opened, not only shown";
    EXPECT_EQ(talk.OnCommand(26), 0);
    EXPECT_EQ(talk.mode, 1);
    EXPECT_EQ(talk.modalChild, nullptr);
  }
  // Each opened on the talk's NPC.
  EXPECT_EQ(talk.repairShop.priceFactor, Npc().GetPriceFactor(*game));
  EXPECT_EQ(talk.enchantItem.enchanter, &Npc());
  // The level is raised threefold for the dialog, so an NPC with level 10 would enchant with a
  // power of 30.
  EXPECT_EQ(talk.enchantItem.power, 3 * Npc().enchantLevel);
  EXPECT_EQ(talk.training.trainer.npcType, &Npc());
  Npc().services = SNpcType::kPlaysCards;
  Npc().cardPurse = 500;
  talk.OnCommand(SStateDialog::kPlayCards);
  EXPECT_EQ(talk.cardBet.opponent, &Npc());
  // The NPC's purse of 500 becomes the upper limit of the stake.
  EXPECT_EQ(talk.cardBet.limit, 500);
}

TEST_F(SStateDialogTest, FarewellSounds) {
  Enter();
  Reveal();
  ClearSounds();
  EXPECT_EQ(talk.OnCommand(SStateDialog::kFarewell), 99);
  EXPECT_EQ(Heard(), "second");
  // The flag lasts for one leaving: it silences the click and is 0 again afterwards.
  talk.doorFlag = 1;
  EXPECT_EQ(talk.OnCommand(SStateDialog::kFarewell), 99);
  EXPECT_EQ(Heard(), "") << "the door sound replaces the click";
  EXPECT_EQ(talk.doorFlag, 0);
  EXPECT_EQ(game->engineManager->callContextKind, SEngineManager::kContextGame);
  // A box waiting in the exploration state's queue sounds when it shows: no click now.
  game->stateGame = std::make_unique<SStateGame>();
  SGameEvent box;
  box.kind = SGameEvent::kMessage;
  game->stateGame->events.push_back(box);
  EXPECT_EQ(talk.OnCommand(SStateDialog::kFarewell), 99);
  EXPECT_EQ(Heard(), "");
  // Changed in place, so the queue still holds one event. The click is heard again, which shows
  // that the kind of event counts and not merely that one is waiting.
  game->stateGame->events.front().kind = SGameEvent::kTurn;
  EXPECT_EQ(talk.OnCommand(SStateDialog::kFarewell), 99);
  EXPECT_EQ(Heard(), "second");
}

TEST_F(SStateDialogTest, UnknownCommandsInTheServiceAndListRangesAreFatal) {
  Enter();
  EXPECT_FATAL_AT(talk.OnCommand(0x5700), "States/SStateDialog", 992);
  EXPECT_FATAL_AT(talk.OnCommand(0x6500), "States/SStateDialog", 1038);
  EXPECT_FATAL_AT(talk.SelectTopic(nullptr), "States/SStateDialog", 1336);
  int32_t y = 0;
  EXPECT_FATAL_AT(talk.AddOption(0x5400, y), "States/SStateDialog", 1320);
  // The same number that AddOption refuses is simply ignored as a command, as it lies outside the
  // two ranges tested above.
  EXPECT_EQ(talk.OnCommand(0x5400), 0);
}

TEST_F(SStateDialogTest, ContinueSitsOnTheLastLineOfAFullPage) {
  std::string longText;
  // 400 words are far more than one page of the speech box can hold, so the revealing has to stop
  // at a full page.
  for (int i = 0; i < 400; ++i) longText += "word ";
  AddNode(AddConversation(false, nullptr), longText.c_str());
  Enter();
  talk.speechBox.RevealAll();
  EXPECT_EQ(talk.speechBox.revealState, DialogText::kPageFull);
  // Sent by hand to stand for the box's report that its page is full, which makes the continue
  // button appear.
  talk.OnCommand(DialogText::kPageFullCommand);
  const int32_t lh = game->font->GetLineHeight();
  EXPECT_TRUE(talk.continueButton.IsVisible());
  // The index of the last visible line times the line height. With 34 lines, for example, the
  // button would be 33 line heights below the top of the box.
  EXPECT_EQ(talk.continueButton.y, talk.speechBox.y + (int32_t(talk.speechBox.visibleLines.size()) - 1) * lh);
  EXPECT_EQ(talk.continueButton.x, talk.speechBox.x + talk.speechBox.width - 237);
  talk.OnCommand(SStateDialog::kContinue);
  EXPECT_FALSE(talk.continueButton.IsVisible());
}

// Codes 19 and 20 with a 30-pixel line and the fixture's 146 x 146 player frame: the speech column is
// the same on both, the right column 192 pixels narrower on code 20.
TEST_F(SStateDialogTest, ProportionalLayouts) {
  // Must come before Enter, because the layout reads the line height there and the expected
  // numbers hold only for 30 pixels.
  UseLineHeight(30);
  struct Case {
    int32_t code, width;
    const char *namePanel, *nameLabel;
    int32_t menuWidth, separatorEnd;
  };
  // The name panel starts at x = 1200 and stops 20 pixels before the right edge, so 1920 - 1220 =
  // 700 and 1728 - 1220 = 508. The label is 8 pixels inside it on each side. The separator ends 28
  // pixels before the edge, at 1892 or 1700.
  const Case cases[] = {
      {19, 1920, "1200,16,700,142", "1208,24,684,126", 874, 1892},
      {20, 1728, "1200,16,508,142", "1208,24,492,126", 682, 1700},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    game->logicalWidth = c.width;
    game->screenLayoutCode = c.code;
    Enter();
    EXPECT_EQ(Str(RectOf(talk.speechFrame)), "16,16,1002,1048");
    EXPECT_EQ(Str(RectOf(talk.speechBox)), "32,24,966,1032");
    EXPECT_EQ(Str(RectOf(talk.playerFrame)), "1034,16,146,146");
    EXPECT_EQ(Str(RectOf(talk.portrait)), "1043,25,128,128");
    EXPECT_EQ(Str(RectOf(talk.namePanel)), c.namePanel);
    EXPECT_EQ(Str(RectOf(talk.nameLabel)), c.nameLabel);
    // The menu begins at the portrait's left edge, 9 pixels inside the player frame: 1034 + 9 =
    // 1043.
    EXPECT_EQ(talk.menuX, 1043);
    EXPECT_EQ(talk.menuTop, 183);
    EXPECT_EQ(talk.menuWidth, c.menuWidth);
    ASSERT_EQ(talk.farewellSeparator.segments.size(), 1u);
    const auto& line = talk.farewellSeparator.segments[0];
    // The last two numbers are the line's end point, not a width and height; Rect is used here
    // only to print four values.
    EXPECT_EQ(Str(Rect{line.x0, line.y0, line.x1, line.y1}),
              "1034,1022," + std::to_string(c.separatorEnd) + ",1022");
    talk.Leave();
  }
}

// The telling rows of the other codes, with a 30-pixel line and the 146 x 146 player frame: the
// speech frame, the speech box inside it, the player frame's corner and the portrait 9 inside it.
TEST_F(SStateDialogTest, OtherLayoutsAndTheFatalCode) {
  UseLineHeight(30);
  const int32_t L = 30;
  struct Case {
    int32_t code, w, h;
    Rect frame;
    int32_t boxIn, boxNarrower;  // the box is 8 down and 16 shorter everywhere
    int32_t playerX, playerY;
  };
  // For wide screens, where the player's column is on the right. Code 23 has a column of 750: the
  // speech frame is 1920 - 750 - 5 = 1165 wide, and the player frame starts at 1920 - 750 + 5 =
  // 1175, 5 pixels after the frame's end.
  auto wide = [](int32_t code, int32_t w, int32_t h, int32_t column) {
    return Case{code, w, h, {5, 5, w - column - 5, h - 10}, 10, 30, w - column + 5, 5};
  };
  // For tall screens, where the speech is above the player frame and its height is a number of
  // text lines. Code 21 has 16 lines: the frame is 16 * 30 + 21 = 501 high, and the player frame
  // is at y = 16 * 30 + 66 = 546.
  auto across = [](int32_t code, int32_t w, int32_t h, int32_t lines) {
    return Case{code, w, h, {5, 5, w - 10, lines * 30 + 21}, 10, 30, 186, lines * 30 + 66};
  };
  // Code 22 is written out because its frame also depends on the line height: 1080 - 30 - 145 =
  // 905 pixels wide.
  const Case cases[] = {
      across(21, 1080, 1440, 16),
      {22, 1440, 1080, {5, 5, 1080 - L - 145, 1080 - 10}, 10, 30, 1080 - L - 135, 5},
      wide(23, 1920, 1080, 750),
      across(24, 1080, 1920, 25),
      wide(25, 1728, 1080, 640),
      across(26, 1080, 1728, 21),
      {27, 1080, 1920, {0, 0, 1080, 1920 - 500}, 8, 24, 76, 1920 - 470},
      {28, 1920, 1080, {5, 5, 1920 - 505, 1080 - 10}, 8, 24, 1920 - 500, 5},
      {29, 1080, 1620, {0, 0, 1080, 1620 - 500}, 8, 24, 76, 1620 - 470},
      {30, 1620, 1080, {5, 5, 1620 - 505, 1080 - 10}, 8, 24, 1620 - 500, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    game->screenLayoutCode = c.code;
    game->logicalWidth = c.w;
    game->logicalHeight = c.h;
    // The screen's size and code are set first, as Enter reads them when it places everything.
    Enter();
    const Rect& f = c.frame;
    EXPECT_EQ(Str(RectOf(talk.speechFrame)), Str(f));
    EXPECT_EQ(Str(RectOf(talk.speechBox)),
              Str(Rect{f.x + c.boxIn, f.y + 8, f.width - c.boxNarrower, f.height - 16}));
    EXPECT_EQ(Str(RectOf(talk.playerFrame)), Str(Rect{c.playerX, c.playerY, 146, 146}));
    EXPECT_EQ(Str(RectOf(talk.portrait)), Str(Rect{c.playerX + 9, c.playerY + 9, 128, 128}));
    talk.Leave();
  }
  // The first number after the last known layout. It has to stop with a fatal error and not fall
  // back to another arrangement.
  game->screenLayoutCode = 31;
  EXPECT_FATAL_AT(Enter(), "States/SStateDialog", 160);
}

}  // namespace
