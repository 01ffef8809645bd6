#include "Core/Preferences.h"

#include <algorithm>
#include <boost/property_tree/ini_parser.hpp>
#include <boost/property_tree/ptree.hpp>
#include <sstream>
#include <variant>
#include <vector>

#include "Core/KeyNames.h"
#include "Daxo/Memory/FatalError.h"
#include "Daxo/OS/AtomicFile.h"
#include "Daxo/OS/FileHandle.h"
#include "Daxo/OS/Folders.h"

namespace {

using Tree = boost::property_tree::ptree;

using Field = std::variant<Preferences::KeyBinding Preferences::*, int32_t Preferences::*,
                           bool Preferences::*, std::string Preferences::*>;

struct ConfigEntry {
  const char* key;
  Field field;
  int32_t defaultValue;  // key code, integer or boolean
  const char* defaultText;
};

using P = Preferences;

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
    {"font", &P::font, 0, "orvane"},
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
  size_t begin = 0, end = text.size();
  while (begin < end && IsIniSpace(text[begin])) ++begin;
  while (end > begin && IsIniSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// The INI lines one by one, so that one damaged line costs only itself: a comment (';' or '#'), a line
// without '=' or without a key, or an unclosed section header, is skipped; a key given twice keeps its last
// value; a UTF-8 byte-order mark and everything from a NUL byte on are ignored. A section header hides the
// keys after it, as the file has no sections of its own.
Tree ReadIniLines(std::istream& in) {
  Tree tree;
  bool inSection = false;
  bool first = true;
  for (std::string line; std::getline(in, line);) {
    if (first && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    first = false;
    if (size_t nul = line.find('\0'); nul != std::string::npos) line.erase(nul);
    line = Trim(line);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      if (line.find(']') != std::string::npos) inSection = true;
      continue;
    }
    size_t equals = line.find('=');
    if (equals == std::string::npos || equals == 0 || inSection) continue;
    std::string key = Trim(line.substr(0, equals));
    std::string value = Trim(line.substr(equals + 1));
    if (auto existing = tree.find(key); existing != tree.not_found())
      existing->second.put_value(value);
    else
      tree.push_back({key, Tree(value)});
  }
  return tree;
}

}  // namespace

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
    std::visit(Overloaded{[](KeyBinding Preferences::*) {},
                          [&](int32_t Preferences::*field) { this->*field = entry.defaultValue; },
                          [&](bool Preferences::*field) { this->*field = entry.defaultValue != 0; },
                          [&](std::string Preferences::*field) { this->*field = entry.defaultText; }},
               entry.field);
  }
}

bool Preferences::GetConfigPath(std::string& out) {
  std::string folder;
  if (!Daxo::Folders::GetSavedGamesDirectory(folder)) return false;
  out = folder + "/Orvane/config.ini";
  return true;
}

void Preferences::Load() {
  std::string path;
  if (GetConfigPath(path)) {
    LoadFromFile(path);
  } else {
    std::istringstream empty;
    LoadFromStream(empty);
  }
}

void Preferences::LoadFromFile(const std::string& path) {
  // Only a regular file: a FIFO or a folder named config.ini counts as no file.
  std::vector<uint8_t> bytes;
  Daxo::FileHandle::ReadWholeFile(path, bytes);
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  LoadFromStream(in);
}

void Preferences::LoadFromStream(std::istream& in) {
  Tree tree = ReadIniLines(in);

  // Every entry takes the table's default unless the file holds a readable value.
  for (const ConfigEntry& entry : kPreferencesEntries) {
    std::visit(Overloaded{[&](KeyBinding Preferences::*field) {
                            KeyBinding& binding = this->*field;
                            int32_t code = entry.defaultValue;
                            if (auto value = tree.get_optional<int32_t>(entry.key)) code = *value;
                            if (!KeyNames::Find(code)) code = entry.defaultValue;
                            binding.current = code;
                          },
                          [&](int32_t Preferences::*field) {
                            this->*field = tree.get<int32_t>(entry.key, entry.defaultValue);
                          },
                          [&](bool Preferences::*field) {
                            this->*field = tree.get<bool>(entry.key, entry.defaultValue != 0);
                          },
                          [&](std::string Preferences::*field) {
                            this->*field = tree.get<std::string>(entry.key, entry.defaultText);
                          }},
               entry.field);
  }

  videoMode = std::clamp(videoMode, 0, 2);
  drawDistance = std::clamp(drawDistance, kLeastDrawDistance, kLargestDrawDistance);
  extraViewSize = std::clamp(extraViewSize, 0, 100);
}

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
  std::string text = ToIniText();
  std::string folder;
  if (!Daxo::Folders::GetSavedGamesDirectory(folder)) return;
  folder += "/Orvane";
  if (!Daxo::Folders::CreateFolder(folder)) return;
  // A file that cannot be written leaves the old one; the options are then not stored.
  Daxo::AtomicFile::Write(folder + "/config.ini", text);
}

const char* Preferences::KeyBinding::Name() const {
  const KeyNames::Entry* entry = KeyNames::Find(current);
  return entry != nullptr && entry->name != nullptr ? entry->name : "";
}
