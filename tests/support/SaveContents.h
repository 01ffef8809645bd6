#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class SGame;

namespace OrvaneTest {

using SaveBytes = std::vector<uint8_t>;
using SaveRecords = std::map<uint16_t, SaveBytes>;

// The records of a save by id; the header record without its thumbnail, which no load reads. Each
// record as the container gives it runs to the next record's start: the zero bytes the writer puts
// after each are dropped.
SaveRecords SaveRecordsOf(const SaveBytes& bytes);

// Where each record of a container lies, in table order; empty when the container does not open.
struct SaveRecordPlace {
  uint16_t id;
  uint32_t offset;
  uint32_t size;
};
std::vector<SaveRecordPlace> SaveRecordTable(const SaveBytes& bytes);

// The container without one of its records, the others where they follow: a save as a writer that never
// wrote that record left it.
SaveBytes WithoutRecord(const SaveBytes& bytes, uint16_t id);

// The records of a container in its table's order, each as the writer gave it: without the two zero
// bytes it puts after each (the padding to the next record's start kept).
using SaveRecordList = std::vector<std::pair<uint16_t, SaveBytes>>;
SaveRecordList SaveRecordsInOrder(const SaveBytes& bytes);
// A container with the header of `like` holding the records in that order, laid out as the writer lays
// them: a record given twice, added, left out or of other bytes, each where the list puts it.
SaveBytes SaveLaidOut(const SaveBytes& like, const SaveRecordList& records);

// Everything a game holds that has a name, one line each, sorted: what a load may not lose without
// saying so.
std::vector<std::string> SaveHoldings(SGame& game);

// What the game's writer never produces from a state the rules allow, found in a loaded game.
std::vector<std::string> ImpossibleSaveValues(SGame& game);

// The first lines where two sorted holdings differ.
std::string HoldingsDifference(const std::vector<std::string>& had, const std::vector<std::string>& has);

}  // namespace OrvaneTest
