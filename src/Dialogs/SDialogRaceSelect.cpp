#include "Dialogs/SDialogRaceSelect.h"

#include <string>

#include "Controls/GameKey.h"
#include "Core/GamePictures.h"
#include "Core/SFont.h"
#include "Dialogs/DialogParts.h"
#include "Game/SControlPictures.h"
#include "Game/SGameContext.h"
#include "Objects/SAbilities.h"
#include "Objects/SRaces.h"

namespace {

struct RaceRow {
  const char* name;
  int32_t race;
};

constexpr RaceRow kRows[SDialogRaceSelect::kRaceCount] = {
    {"Rasvim", 1}, {"Etherim", 2}, {"Seiry", 3}, {"Derth", 4}, {"Nogur", 5}};

// Sizes the list; never shown.
constexpr const char* kRaceSelectListMeasure = " Etherim ";

#define ORVANE_STRENGTH "- Strength affects melee damage and encumbrance."
#define ORVANE_DEXTERITY "- Dexterity affects melee and ranged damage, armor and encumbrance."
#define ORVANE_ENDURANCE "- Endurance affects health, resistances and encumbrance."
#define ORVANE_INTELLIGENCE                                                                              \
  "- Intelligence affects mana, magic and paralysis resistance and the maximum number of positions for " \
  "Mark."
#define ORVANE_PERSONALITY \
  "- Personality affects item prices, paralysis resistance and how much the character is liked by others."

// What the attributes that each race leans on affect, by race 1..5.
constexpr const char* kAttributeHints[SDialogRaceSelect::kRaceCount + 1] = {
    nullptr,
    ORVANE_STRENGTH "\r" ORVANE_DEXTERITY "\r" ORVANE_INTELLIGENCE "\r" ORVANE_PERSONALITY,
    ORVANE_DEXTERITY "\r" ORVANE_ENDURANCE,
    ORVANE_STRENGTH "\r" ORVANE_DEXTERITY "\r" ORVANE_INTELLIGENCE "\r" ORVANE_PERSONALITY,
    ORVANE_STRENGTH "\r" ORVANE_DEXTERITY "\r" ORVANE_ENDURANCE "\r" ORVANE_INTELLIGENCE,
    ORVANE_STRENGTH "\r" ORVANE_DEXTERITY "\r" ORVANE_ENDURANCE "\r" ORVANE_INTELLIGENCE
                    "\r" ORVANE_PERSONALITY,
};

#undef ORVANE_STRENGTH
#undef ORVANE_DEXTERITY
#undef ORVANE_ENDURANCE
#undef ORVANE_INTELLIGENCE
#undef ORVANE_PERSONALITY

// Where a text block of the detail side goes: a place relative to the dialog, a width and a height in
// lines.
struct Block {
  int32_t x;
  int32_t y;       // pixels below the dialog's top ...
  int32_t yLines;  // ... and that many line heights more
  int32_t width;
  int32_t lines;
};

struct RaceLayout {
  int32_t width;
  int32_t height;
  int32_t separatorX;
  Block description;
  Block columns[2];
  int32_t buttonsX;
  int32_t buttonGap;
};

// The portrait sits in the middle of the side right of the separator; the description 30 pixels under
// the picture, the ability columns 20 pixels under the description.
constexpr RaceLayout kRaceSelectWide = {
    1400, 900, 350, {450, 208, 0, 850, 5}, {{450, 228, 5, 415, 5}, {885, 228, 5, 415, 5}}, 50, 10};
constexpr RaceLayout kTall = {
    1080, 1200, 295, {345, 208, 0, 710, 6}, {{345, 228, 6, 710, 5}, {345, 228, 11, 710, 5}}, 50, 10};
// The narrow screen has no room for the buttons left of the separator: they go to the bottom right.
constexpr RaceLayout kRaceSelectNarrow = {
    750, 1125, 220, {232, 208, 0, 500, 6}, {{232, 228, 6, 500, 5}, {232, 228, 11, 500, 5}}, 750 - 50 - 207,
    15};
constexpr RaceLayout kRaceSelectLow = {
    1125, 750, 265, {285, 208, 0, 820, 5}, {{285, 228, 5, 370, 5}, {735, 228, 5, 370, 5}}, 50, 15};

const RaceLayout& RaceLayoutOf(int32_t code) {
  static constexpr const RaceLayout* kByShape[] = {&kRaceSelectWide, &kTall, &kRaceSelectNarrow,
                                                   &kRaceSelectLow};
  return *kByShape[int(DialogParts::ShapeOf(code))];
}

}  // namespace

SDialogRaceSelect::SDialogRaceSelect() = default;

SDialogRaceSelect::~SDialogRaceSelect() = default;

void SDialogRaceSelect::Open(int32_t race) {
  isOpen = 1;
  ClearChildren();
  backgroundPicture = Context().Pictures().background;
  Layout(ScreenLayoutCode({"Dialogs/SDialogRaceSelect", 63}));
  raceList.Clear();
  for (const RaceRow& row : kRows) raceList.AddValueItem(row.race, row.name);
  raceList.Refresh(false);
  raceList.SetSelection(race - 1);
  // The race follows the row: a race without a row (the creature race) opens on the first.
  selectedRace = raceList.GetSelectedValue();
  ShowRace();
}

void SDialogRaceSelect::Layout(int32_t code) {
  using namespace DialogParts;
  const RaceLayout& l = RaceLayoutOf(code);
  Centre(*this, l.width, l.height);
  const int32_t th = font->GetTextHeight();
  const int32_t lh = font->GetLineHeight();
  const int32_t c = StoneCornerHeight(*this);

  PlaceStoneFrame(dialogFrame, *this);
  PlaceTitle(titleLabel, *this, x + 50, y + 50, kPrompt);
  PlaceLine(separator, *this, x + l.separatorX, y + c, 8, l.height - 2 * c, x + l.separatorX,
            y + l.height - c - 8);

  raceList.AddToWindowAt(this, x + 50, y + 80 + th, font->GetTextWidth(kRaceSelectListMeasure) + 16,
                         kRaceCount * lh, kCommandList);
  raceList.Setup(kTextTop, kListFill, nullptr);

  // A 144-pixel frame, less one pixel, centred right of the separator; the picture 9 pixels inside.
  const int32_t frameX = x + l.separatorX + (l.width - l.separatorX - 144) / 2 - 1;
  portraitFrame.CreateSized(this, "controls/inventory/playerframe"_picture, frameX, y + 41);
  racePicture.CreateFromPicture(this, nullptr, frameX + 9, y + 50, 128, 128);
  racePicture.fill = 0;

  auto place = [&](SLabelCtrl& label, const Block& b) {
    PlaceLabel(label, *this, x + b.x, y + b.y + b.yLines * lh, b.width, b.lines * lh, kTextTop, nullptr);
  };
  place(descriptionLabel, l.description);
  place(abilityColumns[0], l.columns[0]);
  place(abilityColumns[1], l.columns[1]);

  const int32_t buttonsY = y + l.height - 126;
  PlaceOk(okButton, *this, x + l.buttonsX, buttonsY, kKeyUse);
  PlaceCancel(cancelButton, *this, x + l.buttonsX + kButtonWidth + l.buttonGap, buttonsY);
}

void SDialogRaceSelect::ShowRace() {
  const int32_t race = selectedRace;
  SRace& row = Context().Races().Get(race);
  racePicture.image = Context().Pictures().raceHeads[race];
  // Race 0 has no head: nothing is drawn in its place.
  if (racePicture.image != nullptr)
    racePicture.state |= SCtrl::kVisible;
  else
    racePicture.state &= ~SCtrl::kVisible;
  descriptionLabel.SetText(row.description.name);
  ShowAbility(row);
  if (race >= 1 && race <= kRaceCount) abilityColumns[0].tooltipText = kAttributeHints[race];
}

void SDialogRaceSelect::ShowAbility(const SRace& row) {
  std::string columns[2];
  // A race naming an ability the world lacks shows no effects rather than failing.
  const SAbility* ability =
      row.abilityName.name != nullptr ? Context().Abilities().Find(row.abilityName.name) : nullptr;
  if (ability != nullptr) {
    const int n = ability->effects.Size();
    const int k = (n + 1) / 2;
    ability->DescribeEffectRange(*game, columns[0], 0, k);
    ability->DescribeEffectRange(*game, columns[1], k, n);
  }
  abilityColumns[0].SetTextString(columns[0]);
  abilityColumns[1].SetTextString(columns[1]);
}

void SDialogRaceSelect::Relayout() {
  const int32_t row = raceList.selection;
  Open(selectedRace);
  raceList.SetSelection(row);
  ShowRace();
}

void SDialogRaceSelect::Draw() {
  if (isOpen != 0) SWindow::Draw();
}

int32_t SDialogRaceSelect::OnCommand(int32_t command) {
  if (command == DialogParts::kCommandOk || command == DialogParts::kCommandCancel)
    return DialogParts::Close(*this, command);
  if (command != kCommandList) return 0;
  DialogParts::PlaySelectionClick(*this);
  selectedRace = raceList.GetSelectedValue();
  ShowRace();
  return 0;
}
