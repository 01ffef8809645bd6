/*
 * Builds one table of key codes with their names and answers lookups by code or by position. The
 * constructor lists the irregular keys first, then appends four runs of consecutive codes, and
 * last indexes everything by code. Nothing changes the table afterwards, so the entry pointers and
 * references handed out stay valid while it lives.
 */
#include "Core/KeyNames.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace {

struct KeyNamesTable {
  std::vector<KeyNames::Entry> entries;
  // Holds positions in entries rather than pointers, so the vector may move its storage while it
  // grows.
  std::unordered_map<int32_t, size_t> byCode;

  KeyNamesTable() {
    static const KeyNames::Entry fixed[] = {
        {9, "Tab"},           {13, "Enter"},      {27, "Esc"},         {32, "Space"},  {33, "Page Up"},
        {34, "Page Down"},    {35, "End"},        {36, "Home"},        {37, "Left"},   {38, "Up"},
        {39, "Right"},        {40, "Down"},       {45, "Ins"},         {46, "Del"},    {106, "Num *"},
        {107, "Num +"},       {109, "Num -"},     {110, "Num ."},      {111, "Num /"}, {160, "Left Shift"},
        {161, "Right Shift"}, {162, "Left Ctrl"}, {163, "Right Ctrl"}, {186, ";"},     {187, "+"},
        {188, ","},           {189, "-"},         {190, "."},          {191, "/"},     {192, "`"},
        {219, "["},           {220, "\\"},        {221, "]"},          {222, "\""},
    };
    static const char* const digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    static const char* const letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                          "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    static const char* const pad[] = {"Num 0", "Num 1", "Num 2", "Num 3", "Num 4",
                                      "Num 5", "Num 6", "Num 7", "Num 8", "Num 9"};
    static const char* const function[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                           "F7", "F8", "F9", "F10", "F11", "F12"};
    // The order of these loops is the order At gives: 34 irregular keys at 0 to 33, digits from
    // 34, letters from 44, number pad from 70 and function keys from 80, 92 in all. Key code 65
    // ("A") is therefore entry 44.
    for (const auto& entry : fixed) entries.push_back(entry);
    for (int i = 0; i < 10; ++i) entries.push_back({48 + i, digits[i]});
    for (int i = 0; i < 26; ++i) entries.push_back({65 + i, letters[i]});
    for (int i = 0; i < 10; ++i) entries.push_back({96 + i, pad[i]});
    for (int i = 0; i < 12; ++i) entries.push_back({112 + i, function[i]});
    // Runs after the last append so that every entry is indexed. No code occurs twice here;
    // emplace would keep the first one.
    for (size_t i = 0; i < entries.size(); ++i) byCode.emplace(entries[i].code, i);
  }
};

const KeyNamesTable& GetTable() {
  static const KeyNamesTable table;
  return table;
}

// Built before the program entry runs, like the rest of the static tables.
[[maybe_unused]] const KeyNamesTable& keyNamesBuiltAtStart = GetTable();

}  // namespace

const KeyNames::Entry* KeyNames::Find(int32_t code) {
  const KeyNamesTable& table = GetTable();
  auto found = table.byCode.find(code);
  return found == table.byCode.end() ? nullptr : &table.entries[found->second];
}

size_t KeyNames::Count() {
  return GetTable().entries.size();
}

// Uses the checked at(), so an index of Count() or more throws instead of reading past the table.
const KeyNames::Entry& KeyNames::At(size_t index) {
  return GetTable().entries.at(index);
}
