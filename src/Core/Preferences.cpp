/*
 * One table drives the defaults, the reading and the writing of config.ini: each row ties a key to
 * a member of Preferences and a default, and std::visit picks the handling by the member's type.
 * Load fetches the bytes, ReadIniLines turns them into a flat tree, and LoadFromStream converts
 * each row, limits some numbers and looks for keys bound twice. Steps that replace a given value
 * add a note, which Load logs after its own check of the font. Save walks the same table the other
 * way, so a key outside the table is lost with the next save.
 */
#include "Core/Preferences.h"

#include <algorithm>
#include <boost/property_tree/ini_parser.hpp>
#include <boost/property_tree/ptree.hpp>
#include <iterator>
#include <sstream>
#include <variant>
#include <vector>

#include "Core/KeyBindings.h"
#include "Core/KeyNames.h"
#include "Daxo/Memory/FatalError.h"
#include "Daxo/OS/AtomicFile.h"
#include "Daxo/OS/FileHandle.h"
#include "Daxo/OS/Folders.h"
#include "Daxo/OS/Path.h"
#include "Daxo/ResourceSystem/ResourceEntry.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Daxo/ResourceSystem/Typeface.h"

namespace {

using Tree = boost::property_tree::ptree;

using Field = std::variant<Preferences::KeyBinding Preferences::*, int32_t Preferences::*,
                           bool Preferences::*, std::string Preferences::*>;

// The member pointer's type decides which default counts: defaultValue for keys, integers and
// booleans, defaultText for strings. A boolean default is stored as 0 or 1.
struct ConfigEntry {
  const char* key;
  Field field;
  int32_t defaultValue;  // key code, integer or boolean
  // Null except in a string row, where it must be set, as a std::string cannot be assigned from
  // null.
  const char* defaultText;
};

using P = Preferences;

// The font of the game's own data, which the text drawer falls back on.
constexpr const char* kConfigFallbackFont = "orvane";

// The keys of config.ini, in the order they are written.
const ConfigEntry kPreferencesEntries[] = {
    {"keyForward", &P::keyForward, 87, nullptr},
    {"keyBack", &P::keyBack, 83, nullptr},
    {"keyLeft", &P::keyLeft, 65, nullptr},
    {"keyRight", &P::keyRight, 68, nullptr},
    {"keyTurnLeft", &P::keyTurnLeft, 81, nullptr},
    {"keyTurnRight", &P::keyTurnRight, 69, nullptr},
    {"keyUse", &P::keyUse, 32, nullptr},
    {"keyHit", &P::keyHit, 160, nullptr},
    {"keyCast", &P::keyCast, 67, nullptr},
    {"keyInventory", &P::keyInventory, 73, nullptr},
    {"keyCharacter", &P::keyCharacter, 82, nullptr},
    {"keyQuests", &P::keyQuests, 76, nullptr},
    {"keySpells", &P::keySpells, 80, nullptr},
    {"keyDrink", &P::keyDrink, 86, nullptr},
    {"keyMap", &P::keyMap, 77, nullptr},
    {"keyCancel", &P::keyCancel, 162, nullptr},
    {"keyQuickSave", &P::keyQuickSave, 116, nullptr},
    {"keyQuickLoad", &P::keyQuickLoad, 120, nullptr},
    {"keySwitchWeapons", &P::keySwitchWeapons, 88, nullptr},
    {"keyDropItem", &P::keyDropItem, 90, nullptr},
    {"soundVolume", &P::soundVolume, 6, nullptr},
    {"musicVolume", &P::musicVolume, 4, nullptr},
    {"soundIsStereo", &P::soundIsStereo, true, nullptr},
    {"videoMode", &P::videoMode, 1, nullptr},
    {"windowWidth", &P::windowWidth, 1280, nullptr},
    {"windowHeight", &P::windowHeight, 720, nullptr},
    {"fullscreenWidth", &P::fullscreenWidth, 1920, nullptr},
    {"fullscreenHeight", &P::fullscreenHeight, 1080, nullptr},
    {"fullscreenRefreshRate", &P::fullscreenRefreshRate, 60, nullptr},
    {"font", &P::font, 0, kConfigFallbackFont},
    {"drawDistance", &P::drawDistance, 14, nullptr},
    {"extraViewSize", &P::extraViewSize, 40, nullptr},
    {"viewSizeOverride", &P::viewSizeOverride, false, nullptr},
    {"controlsPosition", &P::controlsPosition, 0, nullptr},
    {"autosaveIsEnabled", &P::autosaveIsEnabled, true, nullptr},
    {"buySellConfirmationIsEnabled", &P::buySellConfirmationIsEnabled, false, nullptr},
    {"compassIsEnabled", &P::compassIsEnabled, true, nullptr},
    {"compassPosition", &P::compassPosition, 1, nullptr},
    {"sharper2D", &P::sharper2D, true, nullptr},
    {"vsyncIsEnabled", &P::vsyncIsEnabled, true, nullptr},
    {"occlusionTestIsEnabled", &P::occlusionTestIsEnabled, true, nullptr},
    {"fpsDisplayIsEnabled", &P::fpsDisplayIsEnabled, false, nullptr},
    {"clickSoundIsEnabled", &P::clickSoundIsEnabled, true, nullptr},
    {"touchActionIsEnabled", &P::touchActionIsEnabled, false, nullptr},
    {"showStatusIcons", &P::showStatusIcons, true, nullptr},
    {"extendedUseKeyAttackMode", &P::extendedUseKeyAttackMode, true, nullptr},
    {"fastMovementIsEnabled", &P::fastMovementIsEnabled, true, nullptr},
    {"fastMonsterAttackAnimIsEnabled", &P::fastMonsterAttackAnimIsEnabled, false, nullptr},
    {"inputQueuingIsEnabled", &P::inputQueuingIsEnabled, true, nullptr},
    {"fastMonsterMovementIsEnabled", &P::fastMonsterMovementIsEnabled, false, nullptr},
    {"spellsAreSorted", &P::spellsAreSorted, false, nullptr},
    {"potionsAreSorted", &P::potionsAreSorted, false, nullptr},
    {"questsAreSorted", &P::questsAreSorted, false, nullptr},
    {"showTooltips", &P::showTooltips, true, nullptr},
    {"mapNotificationWasShown", &P::mapNotificationWasShown, false, nullptr},
    {"pauseOnFocusLoss", &P::pauseOnFocusLoss, true, nullptr},
    {"showMonstersOnMap", &P::showMonstersOnMap, true, nullptr},
    {"fpsLimitIsEnabled", &P::fpsLimitIsEnabled, false, nullptr},
    {"canSelectNPCFaces", &P::canSelectNPCFaces, false, nullptr},
    {"saveOverwriteConfirmationIsEnabled", &P::saveOverwriteConfirmationIsEnabled, true, nullptr},
    {"dontDrawRain", &P::dontDrawRain, false, nullptr},
    {"crashedInSaveLoad", &P::crashedInSaveLoad, false, nullptr},
};

// Joins several lambdas into one callable, so that std::visit runs the one taking the member type
// at hand; a type that no lambda accepts does not compile.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

bool IsIniSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string Trim(const std::string& text) {
  // Both ends move inward: " a b " gives begin 1 and end 4, so "a b" stays. A text of spaces alone
  // ends with begin equal to end and gives an empty string.
  size_t begin = 0, end = text.size();
  while (begin < end && IsIniSpace(text[begin])) ++begin;
  while (end > begin && IsIniSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// What a note shows of a text from the file: a long one is cut.
std::string ShownConfigText(const std::string& text) {
  constexpr size_t kLongest = 60;
  return text.size() <= kLongest ? text : text.substr(0, kLongest) + "...";
}

struct ConfigLines {
  Tree tree;
  std::vector<std::string> notes;  // the lines that hold no value the game reads
};

// The INI lines one by one, so that one damaged line costs only itself: a comment (';' or '#'), a line
// without '=' or without a key, or an unclosed section header, is skipped; a key given twice keeps its last
// value; a UTF-8 byte-order mark and everything from a NUL byte on are ignored. A section header hides the
// keys after it, as the file has no sections of its own.
ConfigLines ReadIniLines(std::istream& in) {
  ConfigLines ini;
  Tree& tree = ini.tree;
  std::vector<size_t> lineOfKey;  // parallel to the tree's children
  // Set by the first section header and not cleared again, so later headers are not noted and do
  // not end the hiding.
  bool inSection = false;
  bool first = true;
  size_t number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    const std::string where = "line " + std::to_string(number);
    // Must go before the trimming and the tests below, or the mark would become part of the first
    // key. A line shorter than three bytes simply compares unequal.
    if (first && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    first = false;
    // Ends this line only; the next ones are still read. Cutting before Trim also removes spaces
    // that stood in front of the NUL.
    if (size_t nul = line.find('\0'); nul != std::string::npos) line.erase(nul);
    // Also drops the carriage return that std::getline leaves on a line ending in CR LF.
    line = Trim(line);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[' && line.find(']') != std::string::npos) {
      if (!inSection)
        ini.notes.push_back("the section \"" + ShownConfigText(line) + "\" on " + where +
                            " hides the settings after it: they take their defaults");
      inSection = true;
      continue;
    }
    if (inSection) continue;
    // The first '=' splits, so "font=a=b" gives the key "font" and the value "a=b".
    size_t equals = line.find('=');
    // At this point a leading '[' has no ']' to close it. The line is already trimmed, so an '='
    // at position 0 means an empty key, as in "  =5".
    if (line[0] == '[' || equals == std::string::npos || equals == 0) {
      ini.notes.push_back(where + ", \"" + ShownConfigText(line) + "\", holds no setting");
      continue;
    }
    std::string key = Trim(line.substr(0, equals));
    std::string value = Trim(line.substr(equals + 1));
    if (auto existing = tree.find(key); existing != tree.not_found()) {
      ini.notes.push_back(ShownConfigText(key) + " is given again on " + where + ": its last value, \"" +
                          ShownConfigText(value) + "\", is the one read");
      existing->second.put_value(value);
    } else {
      // push_back keeps the key as one name; put would read a dot in it as a path and build nested
      // children.
      tree.push_back({key, Tree(value)});
    }
  }
  return ini;
}

// A position that only 1 moves: the readers take any other value as 0.
void TakeConfigOneOrZero(int32_t& value, const char* key, const char* meaning,
                         std::vector<std::string>& notes) {
  // Not a clamp: 2 becomes 0 here, where a clamp to 0 and 1 would give 1.
  if (value == 0 || value == 1) return;
  notes.push_back(std::string(key) + "=" + std::to_string(value) + " is taken as 0: " + meaning);
  value = 0;
}

// Both bounds belong to the range: with 7 and 21, a value of 5 becomes 7 and 21 stays. least must
// not exceed most, as std::clamp requires.
void ClampConfigValue(int32_t& value, int32_t least, int32_t most, const char* key,
                      std::vector<std::string>& notes) {
  const int32_t clamped = std::clamp(value, least, most);
  if (clamped == value) return;
  notes.push_back(std::string(key) + "=" + std::to_string(value) + " is taken as " + std::to_string(clamped) +
                  ": it runs from " + std::to_string(least) + " to " + std::to_string(most));
  value = clamped;
}

}  // namespace

// Fills defaultCode from the table first, because ResetToDefaults starts with ResetKeys, which
// copies it into current.
Preferences::Preferences() {
  for (const ConfigEntry& entry : kPreferencesEntries) {
    if (auto* binding = std::get_if<KeyBinding Preferences::*>(&entry.field)) {
      (this->**binding).defaultCode = entry.defaultValue;
    }
  }
  ResetToDefaults();
}

void Preferences::ResetKeys() {
  for (const ConfigEntry& entry : kPreferencesEntries) {
    if (auto* binding = std::get_if<KeyBinding Preferences::*>(&entry.field)) {
      (this->**binding).current = (this->**binding).defaultCode;
    }
  }
}

void Preferences::ResetToDefaults() {
  ResetKeys();
  for (const ConfigEntry& entry : kPreferencesEntries) {
    // The key lambda is empty because ResetKeys has done those rows, but std::visit needs a case
    // for each type.
    std::visit(Overloaded{[](KeyBinding Preferences::*) {},
                          [&](int32_t Preferences::*field) { this->*field = entry.defaultValue; },
                          [&](bool Preferences::*field) { this->*field = entry.defaultValue != 0; },
                          [&](std::string Preferences::*field) { this->*field = entry.defaultText; }},
               entry.field);
  }
}

// Only composes the path: the file need not exist. On false, out is left as it was.
bool Preferences::GetConfigPath(std::string& out) {
  std::string folder;
  if (!Daxo::Folders::GetSavedGamesDirectory(folder)) return false;
  out = folder + "/Orvane/config.ini";
  return true;
}

void Preferences::Load() {
  std::string path;
  std::vector<std::string> notes;
  if (GetConfigPath(path)) {
    notes = LoadFromFile(path);
  } else {
    std::istringstream empty;
    LoadFromStream(empty);
  }
  // The text drawer draws with "orvane" when the fonts hold no typeface of the name.
  if (font != kConfigFallbackFont && Daxo::ResourceSystem::IsInitialized()) {
    Daxo::ResourceSystem& resources = Daxo::ResourceSystem::Instance();
    // The name comes from the file, so the id is checked by IsValidId before FindEntry gets it.
    const std::string id = Daxo::JoinId("fonts", font);
    const Daxo::ResourceEntry* entry =
        Daxo::ResourceSystem::IsValidId(id) ? resources.FindEntry(id) : nullptr;
    // Comparing the factory shows what the extension loads as, so a resource of that id which is
    // not a typeface is refused too.
    if (entry == nullptr || resources.FactoryOf(entry->GetExtension()) != &Daxo::Typeface::Create) {
      notes.push_back("font=" + ShownConfigText(font) + " names no font among the resources: \"" +
                      kConfigFallbackFont + "\" is used");
      font = kConfigFallbackFont;
    }
  }
  for (const std::string& note : notes)
    Daxo::LogErrorLine(("config.ini \"" + path + "\": " + note + ".").c_str());
}

std::vector<std::string> Preferences::LoadFromFile(const std::string& path) {
  // Only a regular file: a FIFO or a folder named config.ini counts as no file.
  std::vector<uint8_t> bytes;
  // The result is not looked at: when bytes stays empty, the stream is empty and the options take
  // their defaults.
  Daxo::FileHandle::ReadWholeFile(path, bytes);
  // Built from a range, not a C string, so that a NUL byte reaches ReadIniLines instead of ending
  // the whole text.
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  return LoadFromStream(in);
}

// Works in passes that share one note list: first the table's rows, then keys the table lacks,
// then the ranges, then shared keys. The last pass needs the first, since it compares the codes
// really in use, defaults included.
std::vector<std::string> Preferences::LoadFromStream(std::istream& in) {
  ConfigLines ini = ReadIniLines(in);
  const Tree& tree = ini.tree;
  std::vector<std::string>& notes = ini.notes;

  // Every entry takes the table's default unless the file holds a readable value.
  for (const ConfigEntry& entry : kPreferencesEntries) {
    // The raw text tells a missing key, which takes its default silently, from one whose value
    // does not convert, which earns a note.
    const auto text = tree.get_optional<std::string>(entry.key);
    const std::string given = text ? std::string(entry.key) + "=" + ShownConfigText(*text) : std::string();
    std::visit(
        Overloaded{[&](KeyBinding Preferences::*field) {
                     KeyBinding& binding = this->*field;
                     int32_t code = entry.defaultValue;
                     const auto value = tree.get_optional<int32_t>(entry.key);
                     if (value) code = *value;
                     // keyForward=abc has no value, and a code unknown to KeyNames is refused
                     // here; both end as 87.
                     if (!KeyNames::Find(code)) code = entry.defaultValue;
                     // A note needs a key in the file and a code that differs from the one given:
                     // writing the default itself, keyForward=87, passes silently.
                     if (text && (!value || code != *value))
                       notes.push_back(given + " is no key that can be bound: its default " +
                                       std::to_string(entry.defaultValue) + " is used");
                     binding.current = code;
                   },
                   [&](int32_t Preferences::*field) {
                     // The whole text must convert, so "12abc" and "1.5" count as no number.
                     const auto value = tree.get_optional<int32_t>(entry.key);
                     if (text && !value)
                       notes.push_back(given + " is no number: its default " +
                                       std::to_string(entry.defaultValue) + " is used");
                     this->*field = value ? *value : entry.defaultValue;
                   },
                   [&](bool Preferences::*field) {
                     const auto value = tree.get_optional<bool>(entry.key);
                     if (text && !value)
                       notes.push_back(given + " is neither true, false, 1 nor 0: its default " +
                                       (entry.defaultValue != 0 ? "true" : "false") + " is used");
                     this->*field = value ? *value : entry.defaultValue != 0;
                   },
                   [&](std::string Preferences::*field) { this->*field = text ? *text : entry.defaultText; }},
        entry.field);
  }
  for (const auto& [key, value] : tree) {
    const std::string& name = key;
    const bool known = std::any_of(std::begin(kPreferencesEntries), std::end(kPreferencesEntries),
                                   [&](const ConfigEntry& entry) { return name == entry.key; });
    if (!known)
      notes.push_back(ShownConfigText(name) + "=" + ShownConfigText(value.data()) +
                      " is no setting of the game: it is not kept");
  }

  // The values as the game's readers take them: the sound manager plays the volumes from 0 to 10, the
  // screens place the compass and the controls by 1 or anything else.
  ClampConfigValue(soundVolume, 0, kLoudestVolume, "soundVolume", notes);
  ClampConfigValue(musicVolume, 0, kLoudestVolume, "musicVolume", notes);
  ClampConfigValue(videoMode, 0, 2, "videoMode", notes);
  ClampConfigValue(drawDistance, kLeastDrawDistance, kLargestDrawDistance, "drawDistance", notes);
  ClampConfigValue(extraViewSize, 0, 100, "extraViewSize", notes);
  TakeConfigOneOrZero(compassPosition, "compassPosition",
                      "1 puts the compass above the map, any other value below it", notes);
  TakeConfigOneOrZero(controlsPosition, "controlsPosition",
                      "1 puts the controls on the left, any other value on the right", notes);

  // A key bound twice moves only the binding the main window finds first.
  for (int32_t i = 1; i < KeyBindings::kCount; ++i) {
    // Compares each binding with the ones before it, so a key shared by records 0, 1 and 2 gives
    // two notes, both naming 0. Only notes are added; the codes stay as they are.
    const KeyBindings::Entry& later = KeyBindings::InRecord(i);
    for (int32_t j = 0; j < i; ++j) {
      const KeyBindings::Entry& earlier = KeyBindings::InRecord(j);
      if ((this->*earlier.binding).current != (this->*later.binding).current) continue;
      notes.push_back(std::string(later.configKey) + "=" + std::to_string((this->*later.binding).current) +
                      " is the key of " + earlier.configKey + " as well: the key acts as " +
                      earlier.configKey + ", and " + later.configKey + " never does");
      break;
    }
  }
  // notes refers into ini, which ends with this method, so the list is copied out.
  return notes;
}

// Rows come out in table order because put appends a new key. A binding is stored by its current
// code only; a boolean is written as true or false, which LoadFromStream reads back.
std::string Preferences::ToIniText() const {
  Tree tree;
  for (const ConfigEntry& entry : kPreferencesEntries) {
    std::visit(
        Overloaded{[&](KeyBinding Preferences::*field) { tree.put(entry.key, (this->*field).current); },
                   [&](int32_t Preferences::*field) { tree.put(entry.key, this->*field); },
                   [&](bool Preferences::*field) { tree.put(entry.key, this->*field); },
                   [&](std::string Preferences::*field) { tree.put(entry.key, this->*field); }},
        entry.field);
  }
  std::ostringstream out;
  try {
    boost::property_tree::write_ini(out, tree);
  } catch (const boost::property_tree::ptree_error&) {
    FATAL_ERROR_DETAIL("Core/Preferences", 354, "Failed to write config file");
  }
  return out.str();
}

void Preferences::Save() {
  // The text is complete before the folder or the file is touched, so a fatal error in making it
  // leaves the old file.
  std::string text = ToIniText();
  std::string folder;
  if (!Daxo::Folders::GetSavedGamesDirectory(folder)) return;
  // Folder and file name must match those in GetConfigPath, or Load would look elsewhere than Save
  // writes.
  folder += "/Orvane";
  if (!Daxo::Folders::CreateFolder(folder)) return;
  // A file that cannot be written leaves the old one; the options are then not stored.
  Daxo::AtomicFile::Write(folder + "/config.ini", text);
}

// An unknown code and an entry without a name both give the empty string, so the caller need not
// test for null.
const char* Preferences::KeyBinding::Name() const {
  const KeyNames::Entry* entry = KeyNames::Find(current);
  return entry != nullptr && entry->name != nullptr ? entry->name : "";
}
