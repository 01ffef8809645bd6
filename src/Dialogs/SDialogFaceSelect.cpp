/*
 * Lets the player step through a sorted list of portrait names. Open places the controls, has
 * BuildList filter the face table into names, and then looks up the player's present portrait to
 * set currentIndex. The index refers to that sorted list, so it has to be set again whenever the
 * list is rebuilt. After each change of the index, UpdateArrows and ShowCurrent must both run to
 * bring the arrows and the picture into line with it.
 */
#include "Dialogs/SDialogFaceSelect.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Controls/GameKey.h"
#include "Core/GamePictures.h"
#include "Core/Preferences.h"
#include "Core/ResourcePicture.h"
#include "Core/SFont.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/Memory/FatalError.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Dialogs/DialogParts.h"
#include "Game/SCharacterCreationHost.h"
#include "Game/SControlPictures.h"
#include "Game/SGameContext.h"
#include "Game/SPlayer.h"
#include "Game/SWorldList.h"
#include "Objects/SFace.h"
#include "Objects/SFaces.h"

namespace {

constexpr int32_t kWidth = 500;
constexpr int32_t kFaceSelectHeight = 400;

// A prefix followed by exactly two digits, within [low, high].
bool TwoDigitsIn(const std::string& name, const char* prefix, int low, int high) {
  const size_t n = std::strlen(prefix);
  // The length test comes first, so both digit positions exist when they are read. It also means
  // "bres_npc7" and "bres_npc100" fail for the prefix "bres_npc", while "bres_npc07" goes on to
  // the range test.
  if (name.size() != n + 2 || name.compare(0, n, prefix) != 0) return false;
  if (name[n] < '0' || name[n] > '9' || name[n + 1] < '0' || name[n + 1] > '9') return false;
  const int value = (name[n] - '0') * 10 + (name[n + 1] - '0');
  return value >= low && value <= high;
}

}  // namespace

SDialogFaceSelect::SDialogFaceSelect() = default;

SDialogFaceSelect::~SDialogFaceSelect() = default;

// Accepts an exact match with one of the race heads, or "bres_head" with a two-digit number in the
// range set by the creation host.
bool SDialogFaceSelect::IsPlayerPortrait(const std::string& name) {
  for (const char* head : SCharacterCreationHost::kRaceHeads)
    if (name == head) return true;
  return TwoDigitsIn(name, "bres_head", SCharacterCreationHost::kFirstHead,
                     SCharacterCreationHost::kLastHead);
}

bool SDialogFaceSelect::IsTownsfolkFace(const std::string& name, bool isleLoaded) {
  // Must stand before the range test, since 79 lies within 1 to 80 and would otherwise be accepted
  // without the isle world.
  if (name == "bres_npc79") return isleLoaded;
  if (TwoDigitsIn(name, "bres_npc", 1, 80)) return true;
  // Listed one by one because the numbers have gaps, such as 85 and 86, and some have three
  // digits, which TwoDigitsIn rejects.
  static constexpr const char* kIsleFaces[] = {"isle_npc81", "isle_npc82", "isle_npc83",  "isle_npc84",
                                               "isle_npc87", "isle_npc88", "isle_npc89",  "isle_npc90",
                                               "isle_npc91", "isle_npc92", "isle_npc93",  "isle_npc95",
                                               "isle_npc98", "isle_npc99", "isle_npc100", "base_npc101"};
  for (const char* face : kIsleFaces)
    if (name == face) return true;
  return false;
}

std::vector<std::string> SDialogFaceSelect::OfferedNames(const std::vector<std::string>& tableNames,
                                                         bool npcFaces, bool isleLoaded) {
  std::vector<std::string> offered;
  for (const std::string& name : tableNames) {
    if (IsPlayerPortrait(name))
      offered.push_back(name);
    else if (npcFaces && IsTownsfolkFace(name, isleLoaded))
      offered.push_back(name);
  }
  // Byte order compares characters and not numbers, so "isle_npc100" comes before "isle_npc81".
  std::sort(offered.begin(), offered.end());
  return offered;
}

void SDialogFaceSelect::BuildList() {
  SGameContext context = Context();
  const bool isle = context.Worlds().FindWorld("isle") != nullptr;
  std::vector<std::string> tableNames;
  const SFaces& faces = context.Faces();
  for (int i = 0; i < faces.faces.Size(); ++i) {
    const SFace* face = faces.faces[i];
    // A null face or name becomes an empty string, because a std::string cannot be built from a
    // null pointer.
    tableNames.emplace_back(face != nullptr && face->name != nullptr ? face->name : "");
  }
  names = OfferedNames(tableNames, context.GetPreferences().canSelectNPCFaces, isle);
}

void SDialogFaceSelect::Open() {
  isOpen = 1;
  ClearChildren();
  SGameContext context = Context();
  const int32_t code = context.ScreenLayoutCode();
  // Only layout codes 19 to 30 are accepted; the arrow placement below splits this range at 26.
  if (code < 19 || code > 30) FATAL_ERROR("Dialogs/SDialogFaceSelect", 67);
  DialogParts::Centre(*this, kWidth, kFaceSelectHeight);
  const Daxo::Image* corner = context.Pictures().stoneBorder.pieces[0];
  const int32_t cw = corner != nullptr ? corner->width : 0;
  const int32_t ch = corner != nullptr ? corner->height : 0;
  const int32_t th = font->GetTextHeight();

  DialogParts::PlaceStoneFrame(dialogFrame, *this);
  titleLabel.AddToWindowAt(this, x + cw, y + 30, kWidth - 2 * cw, th, 0);
  titleLabel.align = SLabelCtrl::kAlignCentre;
  titleLabel.topColour = 0xffffffffu;
  titleLabel.bottomColour = 0xff585858u;
  titleLabel.SetText(kPrompt);
  // The frame starts 9 pixels left of and above the 128 by 128 portrait, so it shows around it.
  portraitFrame.CreateSized(this, "controls/inventory/playerframe"_picture, x + 151, y + 111);
  portrait.AddToWindowAt(this, x + 160, y + 120, 128, 128, 0);
  // Codes 19 to 26 get 44-pixel arrows and 27 to 30 get 52-pixel ones with other pictures. The
  // commands and keys are the same in both.
  if (code <= 26) {
    previousButton.AddToWindowAt(this, x + 308, y + 140, 44, 44, 0);
    previousButton.SetupIconPair(Picture("controls/inventory/itemdescup"_picture),
                                 Picture("controls/inventory/itemdescupp"_picture), kCommandPrevious,
                                 kKeyForward);
    nextButton.AddToWindowAt(this, x + 308, y + 194, 44, 44, 0);
    nextButton.SetupIconPair(Picture("controls/inventory/itemdescdown"_picture),
                             Picture("controls/inventory/itemdescdownp"_picture), kCommandNext, kKeyBack);
  } else {
    previousButton.AddToWindowAt(this, x + 303, y + 120, 52, 52, 0);
    previousButton.SetupIconPair(Picture("controls/inventory/moreup"_picture),
                                 Picture("controls/inventory/moreupp"_picture), kCommandPrevious,
                                 kKeyForward);
    nextButton.AddToWindowAt(this, x + 303, y + 196, 52, 52, 0);
    nextButton.SetupIconPair(Picture("controls/inventory/moredown"_picture),
                             Picture("controls/inventory/moredownp"_picture), kCommandNext, kKeyBack);
  }
  DialogParts::PlaceOk(okButton, *this, x + 146, y + 314 - ch, kKeyUse);
  DialogParts::PlaceCancel(cancelButton, *this, x + 257, y + 314 - ch);

  BuildList();
  const std::string& current = context.Player().portrait;
  // The index stays -1 when the player's portrait is not among the offered names, for instance a
  // townsfolk face while the preference excludes them. Among duplicates the first match wins.
  currentIndex = -1;
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == current) {
      currentIndex = int32_t(i);
      break;
    }
  }
  UpdateArrows();
  ShowCurrent();
}

// With five names, index 0 hides the previous arrow and index 4 the next one. At -1 only the next
// arrow shows, and it leads to the first name. The size is made signed before 1 is subtracted; an
// empty list then gives -1 and hides both arrows, where an unsigned size would wrap round.
void SDialogFaceSelect::UpdateArrows() {
  auto show = [](SCtrl& control, bool visible) {
    if (visible)
      control.state |= SCtrl::kVisible;
    else
      control.state &= uint16_t(~SCtrl::kVisible);
  };
  show(previousButton, currentIndex > 0);
  show(nextButton, currentIndex < int32_t(names.size()) - 1);
}

void SDialogFaceSelect::ShowCurrent() {
  // Covers both -1 and an index past the end of a rebuilt list by showing a stock picture instead
  // of reading names.
  if (currentIndex < 0 || size_t(currentIndex) >= names.size()) {
    portrait.SetPicture(Context().Pictures().picture3286);
    portrait.colour = 0xff000000u;
    return;
  }
  portrait.ShowByName(names[size_t(currentIndex)].c_str(), 0xff000000u);
}

// Open moves the index back to the player's stored portrait, which would lose the one being
// viewed. The saved index is put back, and the arrows and picture are refreshed a second time to
// match it.
void SDialogFaceSelect::Relayout() {
  const int32_t kept = currentIndex;
  Open();
  currentIndex = kept;
  UpdateArrows();
  ShowCurrent();
}

void SDialogFaceSelect::Draw() {
  if (isOpen != 0) SWindow::Draw();
}

int32_t SDialogFaceSelect::OnCommand(int32_t command) {
  // Closing leaves names and currentIndex as they are, so the owner can still read the choice.
  if (command == DialogParts::kCommandOk || command == DialogParts::kCommandCancel)
    return DialogParts::Close(*this, command);
  if (command != kCommandPrevious && command != kCommandNext) return 0;
  DialogParts::PlaySelectionClick(*this);
  currentIndex += command == kCommandPrevious ? -1 : 1;
  UpdateArrows();
  ShowCurrent();
  return 0;
}
