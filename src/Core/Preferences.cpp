#include "Core/Preferences.h"

#include <algorithm>
#include <boost/property_tree/ini_parser.hpp>
#include <boost/property_tree/ptree.hpp>
#include <fstream>
#include <sstream>
#include <variant>

#include "Core/KeyNames.h"
#include "Daxo/Memory/FatalError.h"
#include "Daxo/OS/AtomicFile.h"
#include "Platform/Folders.h"

namespace {

using Tree = boost::property_tree::ptree;

using Field = std::variant<Preferences::KeyBinding Preferences::*, int32_t Preferences::*,
                           bool Preferences::*, std::string Preferences::*>;

struct Entry {
  const char* key;
  Field field;
  int32_t defaultValue;  // key code, integer or boolean
  const char* defaultText;
};

using P = Preferences;

// The keys of config.ini, in the order they are written.
const Entry kEntries[] = {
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

}  // namespace

Preferences::Preferences() {
  for (const Entry& entry : kEntries) {
    if (auto* binding = std::get_if<KeyBinding Preferences::*>(&entry.field)) {
      (this->**binding).defaultCode = entry.defaultValue;
    }
  }
  ResetToDefaults();
}

void Preferences::ResetKeys() {
  for (const Entry& entry : kEntries) {
    if (auto* binding = std::get_if<KeyBinding Preferences::*>(&entry.field)) {
      (this->**binding).current = (this->**binding).defaultCode;
    }
  }
}

void Preferences::ResetToDefaults() {
  ResetKeys();
  for (const Entry& entry : kEntries) {
    std::visit(Overloaded{[](KeyBinding Preferences::*) {},
                          [&](int32_t Preferences::*field) { this->*field = entry.defaultValue; },
                          [&](bool Preferences::*field) { this->*field = entry.defaultValue != 0; },
                          [&](std::string Preferences::*field) { this->*field = entry.defaultText; }},
               entry.field);
  }
}

bool Preferences::GetConfigPath(std::string& out) {
  std::string folder;
  if (!Platform::Folders::GetSavedGamesDirectory(folder)) return false;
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
  std::ifstream in(path, std::ios::binary);
  if (in.is_open()) {
    LoadFromStream(in);
  } else {
    std::istringstream empty;
    LoadFromStream(empty);
  }
}

void Preferences::LoadFromStream(std::istream& in) {
  Tree tree;
  try {
    boost::property_tree::read_ini(in, tree);
  } catch (const boost::property_tree::ptree_error&) {
    // A malformed file counts as no file: every option takes its default.
    tree.clear();
  }

  // Every entry takes the table's default unless the file holds a readable value.
  for (const Entry& entry : kEntries) {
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
  drawDistance = std::clamp(drawDistance, 7, 21);
  extraViewSize = std::clamp(extraViewSize, 0, 100);
}

std::string Preferences::ToIniText() const {
  Tree tree;
  for (const Entry& entry : kEntries) {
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
  if (!Platform::Folders::GetSavedGamesDirectory(folder)) return;
  folder += "/Orvane";
  if (!Platform::Folders::CreateFolder(folder)) return;
  // A file that cannot be written leaves the old one; the options are then not stored.
  Daxo::AtomicFile::Write(folder + "/config.ini", text);
}
