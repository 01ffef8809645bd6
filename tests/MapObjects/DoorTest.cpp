// Doors: use over mode, lock, trap, key, lockpick and disarm skill; the script clamps; spells; the
// opening animation and the highlight.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "Game/SEngineManager.h"
#include "MapObjects/MapObjectsGame.h"
#include "MapObjects/SMapObjectDoor.h"
#include "Objects/SItemList.h"
#include "Objects/SSpell.h"
#include "support/FatalHook.h"

namespace {

// Drives two door objects through their use, spell, script and animation calls and checks what
// each call leaves behind. The state of a door lives in a map entry, not in the door object: flags
// say closed, opening, closing or highlighted, and a packed word holds the lock and trap levels. A
// use or spell event only changes that entry or adds a request to the host, and later Animate
// calls carry an opening or closing to its end. The fixture shares one entry among all steps of a
// test, so each step first rewrites its flags and levels.
class Door : public OrvaneTest::MapObjectsGame {
 protected:
  void SetUp() override {
    MapObjectsGame::SetUp();
    // The cast is unchecked, so it relies on AddObject having built a SMapObjectDoor. The base
    // SetUp has to run before this.
    door = static_cast<SMapObjectDoor*>(&AddObject(20, "bres_door01", {"bres_door01", "d1", "d2"}));
    gate = static_cast<SMapObjectDoor*>(&AddObject(22, "bres_gate", {"bres_door05", "g1", "g2"}));
    Resolve();
    game->engineManager = std::make_unique<SEngineManager>();
    names.npcKey = "bres_doorkey";
  }

  // Packs the levels in tens into two four-bit fields, the lock from bit 6 and the trap from bit
  // 10: lock 20 and trap 30 give 2 << 6 | 3 << 10 = 3200. The last digit is lost, and a lock above
  // 150 would spill into the trap bits. It returns the fixture's single entry, so a reference from
  // an earlier call sees the new values; the names stay as they were.
  SMapEntry& Entry(uint8_t flags, int lock, int trap) {
    entry.flags = flags;
    entry.state = static_cast<uint16_t>((lock / 10) << 6 | (trap / 10) << 10);
    return entry;
  }

  // Adds separate items, not one stack. The inventory takes ownership of each, so the value has to
  // be set before the move.
  void Carry(SItemType& type, int count, uint16_t value = 1) {
    for (int i = 0; i < count; ++i) {
      std::unique_ptr<SItemEntry> item = type.CreateItem(-1);
      item->value = value;
      game->player.inventory.AddEntry(std::move(item));
    }
  }

  SMapObjectDoor* door = nullptr;
  SMapObjectDoor* gate = nullptr;
  SMapEntry entry;
  SMapEntryNames names;
};

// A worn lockpick is carried with value 0, a usable one with value 5.
enum class Pick { kNone, kWorn, kUsable };

// One use of the door: the door and the player before it, then the expected host request and entry
// flags. When request is empty, only the opening and closing flags are compared, along with the
// absence of any request.
struct UseCase {
  const char* what;
  int mode;
  bool closed;
  int lock, trap, skill;
  bool key;
  Pick pick;
  const char* request;  // "" for none
  std::vector<std::string> lines;
  bool disarm, force, open;
  bool opening, closing;
};

TEST_F(Door, UseOverModeLockTrapKeyAndLockpick) {
  const std::string cannotOpen = "This door cannot be opened.";
  const std::string cannotClose = "This door cannot be closed.";
  const std::string trapped = "This door seems to be trapped.";
  const std::string alsoTrapped = "The door also seems to be trapped.";
  const std::string tooWeak = "Your disarm skill is too weak for this trap.";
  const std::string noKey = "This door is locked and you have neither key nor lockpick.";
  const std::string wrongKey = "This door is locked and you do not have the right key.";
  const std::string noUsable = "This door is locked and you have neither key nor a usable lockpick.";
  // A trap is noticed once three times the skill reaches its level: with trap 30, skill 10 notices
  // it and skill 9 gives 27 and walks into it. Noticing stops the door from opening by itself,
  // even in mode 2, which skips the lock but not the trap. The disarm choice is offered even if
  // the skill is too weak, force needs a usable lockpick, and open is offered only when a trap is
  // the sole obstacle.
  const UseCase cases[] = {
      {"mode 0 never opens",
       0,
       true,
       0,
       0,
       0,
       false,
       Pick::kNone,
       "message",
       {cannotOpen},
       false,
       false,
       false,
       false,
       false},
      {"mode 3 ignores use", 3, true, 0, 0, 0, false, Pick::kNone, "", {}, false, false, false, false, false},
      {"mode 2 opens at once",
       2,
       true,
       0,
       0,
       0,
       false,
       Pick::kNone,
       "",
       {},
       false,
       false,
       false,
       true,
       false},
      {"mode 2 ignores the lock",
       2,
       true,
       50,
       0,
       0,
       false,
       Pick::kNone,
       "",
       {},
       false,
       false,
       false,
       true,
       false},
      {"trap noticed at a third",
       1,
       true,
       0,
       30,
       10,
       false,
       Pick::kNone,
       "lock",
       {trapped, tooWeak},
       true,
       false,
       true,
       false,
       false},
      {"trap missed below a third",
       1,
       true,
       0,
       30,
       9,
       false,
       Pick::kNone,
       "",
       {},
       false,
       false,
       false,
       true,
       false},
      {"skill at the trap level",
       2,
       true,
       0,
       30,
       30,
       false,
       Pick::kNone,
       "lock",
       {trapped},
       true,
       false,
       true,
       false,
       false},
      {"skill just below",
       2,
       true,
       0,
       30,
       29,
       false,
       Pick::kNone,
       "lock",
       {trapped, tooWeak},
       true,
       false,
       true,
       false,
       false},
      {"the key opens", 1, true, 20, 0, 0, true, Pick::kNone, "", {}, false, false, false, true, false},
      {"no key, no lockpick",
       1,
       true,
       20,
       0,
       0,
       false,
       Pick::kNone,
       "message",
       {noKey},
       false,
       false,
       false,
       false,
       false},
      {"a worn lockpick",
       1,
       true,
       20,
       0,
       0,
       false,
       Pick::kWorn,
       "message",
       {noUsable},
       false,
       false,
       false,
       false,
       false},
      {"a usable lockpick",
       1,
       true,
       20,
       0,
       0,
       false,
       Pick::kUsable,
       "lock",
       {wrongKey},
       false,
       true,
       false,
       false,
       false},
      {"locked and trapped",
       1,
       true,
       20,
       30,
       10,
       false,
       Pick::kNone,
       "lock",
       {noKey, alsoTrapped, tooWeak},
       true,
       false,
       false,
       false,
       false},
      {"locked, trapped, lockpick",
       1,
       true,
       20,
       30,
       40,
       false,
       Pick::kUsable,
       "lock",
       {wrongKey, alsoTrapped},
       true,
       true,
       false,
       false,
       false},
      {"mode 2 closes", 2, false, 0, 0, 0, false, Pick::kNone, "", {}, false, false, false, false, true},
      {"mode 1 never closes",
       1,
       false,
       0,
       0,
       0,
       false,
       Pick::kNone,
       "message",
       {cannotClose},
       false,
       false,
       false,
       false,
       false},
  };
  SItemType& key = AddItemType("bres_doorkey", SItemType::kClassKey, 1);
  SItemType& lockpick = AddItemType("bres_lockpick", SItemType::kClassKey, 2);
  lockpick.maxCondition = 50;  // 5 of 50 is above the 9 per cent a usable pick needs
  for (const UseCase& use : cases) {
    SCOPED_TRACE(use.what);
    host.requests.clear();
    // Items and requests left by the previous case would change the outcome of this one.
    game->player.inventory.DeleteEntries();
    if (use.key) Carry(key, 2);
    if (use.pick != Pick::kNone) Carry(lockpick, 1, use.pick == Pick::kUsable ? 5 : 0);
    game->player.skills[SMapObjectDoor::kDisarmSkill] = static_cast<uint16_t>(use.skill);
    // Bit 0x02 marks the door as closed. Assigning the whole flags value also drops an opening or
    // closing flag left by the previous case.
    SMapEntry& e = Entry(use.closed ? 0x03 : 0x01, use.lock, use.trap);
    e.names.reset();
    auto keyNames = std::make_unique<SMapEntryNames>();
    keyNames->npcKey = "bres_doorkey";
    e.names = std::move(keyNames);
    SMapCell cell;
    // The use-over mode sits above the two lowest bits of this byte, so mode 2 is stored as 8.
    cell.section3Extra = static_cast<uint8_t>(use.mode << 2);
    bool changed = false;
    EXPECT_EQ(door->OnEvent(SMapObject::kEventUse, nullptr, &e, &cell, 3, 4, changed), 0);
    EXPECT_EQ((e.flags & SMapObject::kEntryOpening) != 0, use.opening);
    EXPECT_EQ((e.flags & SMapObject::kEntryClosing) != 0, use.closing);
    if (*use.request == 0) {
      EXPECT_TRUE(host.requests.empty());
      continue;
    }
    // Has to be an ASSERT, because the next line indexes the first request.
    ASSERT_EQ(host.requests.size(), 1u);
    const auto& request = host.requests[0];
    EXPECT_EQ(request.kind, use.request);
    std::string text;
    // Puts line breaks between the lines only, with none at the end, as the text is compared
    // whole.
    for (const std::string& line : use.lines) text += (text.empty() ? "" : "\n") + line;
    EXPECT_EQ(request.text, text);
    EXPECT_EQ(request.disarm, use.disarm);
    EXPECT_EQ(request.force, use.force);
    EXPECT_EQ(request.open, use.open);
  }
}

TEST_F(Door, TheKeyIsUsedUp) {
  SItemType& key = AddItemType("bres_doorkey", SItemType::kClassKey, 1);
  Carry(key, 2);
  SMapEntry& e = Entry(0x03, 20, 0);
  e.names = std::make_unique<SMapEntryNames>();
  e.names->npcKey = "bres_doorkey";
  SMapCell cell;
  cell.section3Extra = 1 << 2;
  bool changed = false;
  // Opening with the key takes one of the two carried keys.
  door->OnEvent(SMapObject::kEventUse, nullptr, &e, &cell, 0, 0, changed);
  EXPECT_EQ(game->player.CountItems("bres_doorkey"), 1);
  // A key naming no item type never opens.
  e.flags = 0x03;
  // Only the flags are put back, so the entry keeps the state the first use left. A key is still
  // carried, but its name no longer matches the one asked for.
  e.names->npcKey = "bres_nosuchkey";
  door->OnEvent(SMapObject::kEventUse, nullptr, &e, &cell, 0, 0, changed);
  EXPECT_EQ(e.flags & SMapObject::kEntryOpening, 0);
}

TEST_F(Door, ScriptMethodsClampTheLevels) {
  struct Row {
    int id, argument, lock, trap;
  };
  // Levels are cut to whole tens and limited to 0 to 110 for the lock (106) and 0 to 100 for the
  // trap (108). So 55 reads back as 50, and 150 as 110 or 100. Each row also checks that setting
  // one level leaves the other at 0.
  const Row rows[] = {{106, 150, 110, 0}, {106, -5, 0, 0}, {106, 55, 50, 0},
                      {108, 150, 0, 100}, {108, -5, 0, 0}, {108, 101, 0, 100}};
  for (const Row& row : rows) {
    SMapEntry& e = Entry(0x03, 0, 0);
    SScriptValue value(row.argument), unused;
    std::optional<SScriptValue> result;
    bool changed = false;
    door->ScriptMethod(nullptr, &e, 0, 0, row.id, value, unused, unused, result, changed);
    // The getters 105 and 107 must fill the result, since it is dereferenced right after each
    // call.
    door->ScriptMethod(nullptr, &e, 0, 0, 105, value, unused, unused, result, changed);
    EXPECT_EQ(result->GetInt(), row.lock) << row.id << " " << row.argument;
    door->ScriptMethod(nullptr, &e, 0, 0, 107, value, unused, unused, result, changed);
    EXPECT_EQ(result->GetInt(), row.trap) << row.id << " " << row.argument;
    EXPECT_FALSE(changed);
  }
  SMapEntry& e = Entry(0x03, 0, 0);
  SScriptValue unused;
  std::optional<SScriptValue> result;
  bool changed = false;
  door->ScriptMethod(nullptr, &e, 0, 0, 103, unused, unused, unused, result, changed);
  EXPECT_EQ(e.flags, 0x03 | SMapObject::kEntryOpening) << "open starts opening";
  // Closing replaces the opening flag instead of joining it, so an entry never carries both here.
  door->ScriptMethod(nullptr, &e, 0, 0, 104, unused, unused, unused, result, changed);
  EXPECT_EQ(e.flags, 0x03 | SMapObject::kEntryClosing) << "an opening door can be closed";
  e.flags = 0x03;
  door->ScriptMethod(nullptr, &e, 0, 0, 104, unused, unused, unused, result, changed);
  EXPECT_EQ(e.flags, 0x03) << "a closed door stays";
  door->ScriptMethod(nullptr, &e, 0, 0, 102, unused, unused, unused, result, changed);
  EXPECT_EQ(result->GetInt(), 0);
}

TEST_F(Door, SpellsAgainstLockAndTrapLevels) {
  SSpell& open = AddSpell("bres_open", 1, 10, 45);
  open.effects.entries[0]->strength = 100;
  SSpell& disarm = AddSpell("bres_disarm", 1, 10, 44);
  disarm.effects.entries[0]->strength = 50;
  disarm.effects.entries[0]->strengthPerLevel = 100;  // + the caster's skill
  game->engineManager->eventCasterSkill = 50;
  struct Row {
    const char* spell;
    int lock, trap;
    int lockAfter, trapAfter;  // -1: either, by the draw
  };
  // Both spells reach strength 100, disarm by 50 plus the caster's skill of 50. A level has to be
  // below the strength: 90 drops to 0, while 100 and 110 stay. Each spell touches only its own
  // level, and a name with no spell behind it changes nothing.
  const Row rows[] = {
      {"bres_open", 90, 0, 0, 0},      {"bres_open", 100, 0, 100, 0},  {"bres_open", 110, 0, 110, 0},
      {"bres_open", 150, 30, 150, 30}, {"bres_disarm", 20, 90, 20, 0}, {"bres_disarm", 0, 110, 0, 110},
      {"bres_none", 10, 10, 10, 10},
  };
  // The outcomes must hold for every seed, so these rows may not depend on the random draw.
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    game->random->SeedWith(seed);
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.spell) + " " + std::to_string(row.lock) + " " + std::to_string(row.trap));
      game->engineManager->eventSpellName = row.spell;
      SMapEntry& e = Entry(0x03, row.lock, row.trap);
      host.spellHighlightCounter = 0;
      bool changed = false;
      door->OnEvent(SMapObject::kEventSpell, nullptr, &e, nullptr, 0, 0, changed);
      EXPECT_EQ(((e.state >> 6) & 15) * 10, row.lockAfter);
      EXPECT_EQ(((e.state >> 10) & 15) * 10, row.trapAfter);
      // Only a spell that really changed a level highlights the door and starts the host's counter
      // at 10.
      const bool cleared = row.lockAfter != row.lock || row.trapAfter != row.trap;
      EXPECT_EQ((e.flags & SMapObject::kEntryHighlight) != 0, cleared);
      EXPECT_EQ(host.spellHighlightCounter, cleared ? 10 : 0);
    }
  }
}

TEST_F(Door, OpeningTakesThirteenOrTwentyOneFramesAndClosingEndsClosed) {
  for (SMapObjectDoor* which : {door, gate}) {
    const int frames = which == door ? 13 : 21;
    SMapEntry& e = Entry(0x03, 0, 0);
    SMapCell cell;
    // Mode 2 is needed because the same door is later closed by use, which mode 1 refuses.
    cell.section3Extra = 2 << 2;
    ViewObject view = EmptyView();
    uint16_t light = 256;
    // Sets the view to the closed position before the first Animate call, which moves on from what
    // the view holds.
    which->FillSectionView(&e, &cell, view, light);
    EXPECT_EQ(view.mode >> 2, 0);
    EXPECT_TRUE(which->IsBlocking(&e));
    bool changed = false;
    which->OnEvent(SMapObject::kEventUse, nullptr, &e, &cell, 0, 0, changed);
    int steps = 0;
    // The upper bits of the view's mode are the door's position, from 0 for closed to 63 for fully
    // open. The limit of 100 keeps a door that stops moving from hanging the test.
    while ((view.mode >> 2) < 63 && steps < 100) {
      which->Animate(&e, 0, 0, &cell, view, 0);
      ++steps;
    }
    EXPECT_EQ(steps, frames);
    EXPECT_EQ(e.flags & SMapObject::kEntryOff, SMapObject::kEntryOff) << "still opening";
    // Reaching position 63 does not yet end the opening. One further call clears the opening and
    // closed bits, and only then does the door stop blocking.
    which->Animate(&e, 0, 0, &cell, view, 0);
    EXPECT_EQ(e.flags, 0x01) << "open";
    EXPECT_FALSE(which->IsBlocking(&e));
    which->OnEvent(SMapObject::kEventUse, nullptr, &e, &cell, 0, 0, changed);
    EXPECT_TRUE(which->IsBlocking(&e)) << "a closing door blocks at once";
    steps = 0;
    while ((e.flags & SMapObject::kEntryClosing) != 0 && steps < 100) {
      which->Animate(&e, 0, 0, &cell, view, 0);
      ++steps;
    }
    // One more than for opening, as this loop waits for the flag to clear and so counts the
    // finishing call: 14 for the door and 22 for the gate.
    EXPECT_EQ(steps, frames + 1);
    EXPECT_EQ(e.flags, 0x03);
  }
  EXPECT_FATAL_AT(door->IsBlocking(nullptr), "MapObjects/SMapObjectDoor", 20);
}

TEST_F(Door, HighlightCountsDown) {
  SMapEntry& e = Entry(0x03 | SMapObject::kEntryHighlight, 0, 0);
  // With a counter of 2 the first two calls still draw the highlight, shown by the lowest bit of
  // the view's height, and bring the counter to 0. The third call finds it at 0 and clears both
  // that bit and the entry's flag.
  host.spellHighlightCounter = 2;
  ViewObject view = EmptyView();
  door->Animate(&e, 0, 0, nullptr, view, 0);
  door->Animate(&e, 0, 0, nullptr, view, 0);
  EXPECT_EQ(view.height & 1, 1);
  EXPECT_EQ(host.spellHighlightCounter, 0);
  door->Animate(&e, 0, 0, nullptr, view, 0);
  EXPECT_EQ(view.height & 1, 0);
  EXPECT_EQ(e.flags & SMapObject::kEntryHighlight, 0);
}

}  // namespace
