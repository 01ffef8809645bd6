/*
 * Exercises PointerArray's bounds checks, searches and ownership using records that report their
 * own destruction. A Record's destructor appends its name to the shared list `deleted`, which the
 * fixture empties before each test, so a test can tell an element that was handed back from one
 * that was destroyed, and in which order. Make fills an owning array from a list of names, and
 * Names joins them again, so the order after a change is compared as text such as "acde".
 */
#include "Core/PointerArray.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/FatalHook.h"

namespace {

std::vector<std::string> deleted;

struct Record {
  explicit Record(const char* recordName) : name(recordName) {}
  // A null name is logged as "(null)", because building a std::string from a null pointer is
  // undefined.
  ~Record() { deleted.push_back(name != nullptr ? name : "(null)"); }
  const char* name;
};

class PointerArrayTest : public ::testing::Test {
 protected:
  // Arrays local to a test die after its last check, so their names are still listed when the next
  // test starts.
  void SetUp() override { deleted.clear(); }

  // Records named by the letters, in order.
  static PointerArray<Record> Make(const std::vector<const char*>& names) {
    PointerArray<Record> array;
    for (const char* name : names) array.Add(std::make_unique<Record>(name));
    return array;
  }

  static std::string Names(const PointerArray<Record>& array) {
    std::string names;
    // The names must not be null here: appending a null pointer to a std::string is undefined.
    for (const Record* record : array) names += record->name;
    return names;
  }
};

TEST_F(PointerArrayTest, PositionsOutsideTheArrayAreFatal) {
  PointerArray<Record> array = Make({"a", "b", "c"});
  EXPECT_EQ(array.At(0)->name, std::string("a"));
  EXPECT_EQ(array[2]->name, std::string("c"));
  EXPECT_EQ(array.Back()->name, std::string("c"));

  EXPECT_FATAL_AT(array.At(-1), "Core/PointerArray", 70);
  EXPECT_FATAL_AT(array.At(3), "Core/PointerArray", 71);
  EXPECT_FATAL_AT(array.TakeAt(-1), "Core/PointerArray", 110);
  EXPECT_FATAL_AT(array.TakeAt(3), "Core/PointerArray", 111);
  EXPECT_FATAL_AT(array.RemoveAt(-1), "Core/PointerArray", 288);
  EXPECT_FATAL_AT(array.RemoveAt(3), "Core/PointerArray", 289);
  EXPECT_FATAL_AT(array.InsertAt(std::make_unique<Record>("x"), -1), "Core/PointerArray", 354);
  // Insertion accepts the size itself as a position, so with three elements the first position
  // refused is 4, not 3.
  EXPECT_FATAL_AT(array.InsertAt(std::make_unique<Record>("y"), 4), "Core/PointerArray", 355);
  EXPECT_EQ(Names(array), "abc");
  EXPECT_EQ(deleted, (std::vector<std::string>{"x", "y"}));  // a refused element is not kept

  PointerArray<Record> empty;
  EXPECT_FATAL_AT(empty.PopBack(), "Core/PointerArray", 141);
  // Position 0 fails the upper check here, since it is not below a size of 0.
  EXPECT_FATAL_AT(empty.TakeAt(0), "Core/PointerArray", 111);
  EXPECT_FATAL_AT(empty.RemoveAt(0), "Core/PointerArray", 289);
  EXPECT_FATAL_AT(empty.At(0), "Core/PointerArray", 71);
}

TEST_F(PointerArrayTest, RemovalHandsOwnershipBackAndMovesTheRestDown) {
  PointerArray<Record> array = Make({"a", "b", "c", "d", "e"});
  std::unique_ptr<Record> taken = array.TakeAt(1);
  EXPECT_EQ(taken->name, std::string("b"));
  EXPECT_EQ(Names(array), "acde");
  // Position 3 counts in the shortened array "acde", so it holds e and no longer d.
  std::unique_ptr<Record> removed = array.RemoveAt(3);
  EXPECT_EQ(removed->name, std::string("e"));
  std::unique_ptr<Record> popped = array.PopBack();
  EXPECT_EQ(popped->name, std::string("d"));
  EXPECT_EQ(Names(array), "ac");
  EXPECT_TRUE(deleted.empty());

  // The order goes from "ac" to "dac", then "dacb", then "daecb".
  array.InsertAt(std::move(popped), 0);
  array.InsertAt(std::move(taken), 3);  // the size itself appends
  array.InsertAt(std::move(removed), 2);
  EXPECT_EQ(Names(array), "daecb");
  EXPECT_EQ(array.Size(), 5);
  EXPECT_EQ(array.IndexOf(array.At(3)), 3);
  EXPECT_EQ(array.IndexOf(nullptr), -1);
  EXPECT_TRUE(deleted.empty());
}

TEST_F(PointerArrayTest, FindByNameTakesTheFirstExactMatch) {
  PointerArray<Record> array = Make({"orc", nullptr, "Troll", "troll", "orc"});
  EXPECT_EQ(array.FindByName("orc"), 0);
  EXPECT_EQ(array.FindByName("troll"), 3);
  EXPECT_EQ(array.FindByName("Troll"), 2);
  EXPECT_EQ(array.FindByName(std::string("troll")), 3);
  EXPECT_EQ(array.FindByName("TROLL"), array.Size());
  EXPECT_EQ(array.FindByName("or"), array.Size());
  EXPECT_EQ(array.FindByName(""), array.Size());  // a null name never matches, even the empty text
  EXPECT_EQ(array.FindByName(static_cast<const char*>(nullptr)), array.Size());
  EXPECT_EQ(array.FindItemByName("troll"), array.At(3));
  EXPECT_EQ(array.FindItemByName("goblin"), nullptr);

  PointerArray<Record> empty;
  // The 0 means not found, as it equals the size; a caller must compare the result with Size()
  // before using it as a position.
  EXPECT_EQ(empty.FindByName("orc"), 0);
}

TEST_F(PointerArrayTest, FindByNameReadsTheNameWhereTheRecordKeepsIt) {
  struct Accessor {
    std::string text;
    const std::string& GetName() const { return text; }
  };
  PointerArray<Accessor> accessors;
  accessors.Add(std::make_unique<Accessor>(Accessor{"one"}));
  accessors.Add(std::make_unique<Accessor>(Accessor{"two"}));
  EXPECT_EQ(accessors.FindByName("two"), 1);

  static const char kFirst[] = "first";
  static const char kSecond[] = "second";
  // The elements are plain C strings, so each one is its own name, and the null element is passed
  // over.
  PointerArray<const char, PointerArrayBorrowed> names;
  names.Add(kFirst);
  names.Add(nullptr);
  names.Add(kSecond);
  EXPECT_EQ(names.FindByName("second"), 2);
  EXPECT_EQ(names.FindItemByName("first"), kFirst);
}

TEST_F(PointerArrayTest, DeletesItsElementsFirstToLast) {
  {
    PointerArray<Record> array = Make({"a", "b"});
    PointerArray<Record> moved = std::move(array);
    // The source must give up its pointers, or both arrays would delete the same records at the
    // end of the block.
    EXPECT_EQ(array.Size(), 0);
    EXPECT_EQ(Names(moved), "ab");
  }
  EXPECT_EQ(deleted, (std::vector<std::string>{"a", "b"}));

  deleted.clear();
  PointerArray<Record> array = Make({"c", "d", "e"});
  array.DeleteAllAndFree();
  EXPECT_TRUE(array.Empty());
  EXPECT_EQ(deleted, (std::vector<std::string>{"c", "d", "e"}));

  deleted.clear();
  array = Make({"f", "g"});
  array.DeleteNamedItems();
  EXPECT_TRUE(array.Empty());
  EXPECT_EQ(deleted, (std::vector<std::string>{"f", "g"}));

  deleted.clear();
  array = Make({"h"});
  array = Make({"i"});  // assignment deletes what was there
  EXPECT_EQ(deleted, (std::vector<std::string>{"h"}));
}

TEST_F(PointerArrayTest, BorrowedArrayDeletesNothing) {
  Record first("s1");
  Record second("s2");
  {
    PointerArray<Record, PointerArrayBorrowed> stack;
    stack.Add(&first);
    stack.Add(&second);
    EXPECT_EQ(stack.PopBack(), &second);
    EXPECT_EQ(stack.Size(), 1);
    EXPECT_FATAL_AT(stack.TakeAt(1), "Core/PointerArray", 111);
  }
  // Checked while both records are still alive on the stack; their own destructors log them later.
  EXPECT_TRUE(deleted.empty());
}

}  // namespace
