/*
 * Runs the screen where a new character gets a name, sex, race, portrait and six skills. Enter
 * sets the defaults and calls Layout, which picks a background and a builder for the screen's
 * layout code; the builder computes an Arrangement and PlaceControls creates the controls from it.
 * Clicks arrive in OnCommand, which opens a picker or changes a value directly. While a picker is
 * open, the next command counts as its answer. Only the start and back commands return a state
 * number; the others return 0.
 */
#include "States/SStateGenerate.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "Controls/CtrlStateBits.h"
#include "Controls/SPanels.h"
#include "Core/GamePictures.h"
#include "Core/Geometry.h"
#include "Core/Preferences.h"
#include "Core/ResourcePicture.h"
#include "Core/SFont.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/Memory/FatalError.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/SControlPictures.h"
#include "Game/SGame.h"
#include "Game/SGameContext.h"
#include "Game/SMediaObject.h"
#include "Game/SMediaStore.h"
#include "Game/SSoundManager.h"
#include "States/SStateGame.h"
#include "States/SStateInventory.h"

namespace {

constexpr uint32_t kGenerateLight = 0xFFC8C8C8u;
constexpr uint32_t kGenerateShade = 0xFF161616u;
constexpr uint32_t kLit = 0xFF1AFFFFu;
constexpr int32_t kHealing = 8;
constexpr int32_t kUndeadMagic = 12;
// Only measured, by GetRaceColumnWidth; the name shown after a choice comes from game->races. A
// race with a wider name has to be added here too, or its label would be too narrow.
constexpr const char* kRaceNames[] = {"Rasvim", "Etherim", "Seiry", "Derth", "Nogur"};

// The race rule: the undead race never holds healing magic, the others never undead magic.
int32_t ForRace(int32_t skill, int32_t race) {
  // For race 1, 8 becomes 12; for the others, 12 becomes 8. Running the rule twice changes nothing
  // more, so callers may apply it to skills that already follow it.
  if (race == 1 && skill == kHealing) return kUndeadMagic;
  if (race != 1 && skill == kUndeadMagic) return kHealing;
  return skill;
}

void Caption(SLabelCtrl& label, SWindow* window, int32_t x, int32_t y, int32_t w, int32_t h, const char* text,
             int32_t align) {
  label.AddToWindowAt(window, x, y, w, h, 0);
  label.align = align;
  label.topColour = kGenerateLight;
  label.bottomColour = kGenerateShade;
  label.SetText(text);
}

void StoneButton(SButtonCtrl& button, SWindow* window, int32_t x, int32_t y, const char* caption,
                 int32_t command) {
  button.AddToWindowAt(window, x, y, 232, 52, command);
  button.SetupWithPicturePair(Picture("controls/general/stonebutton"_picture),
                              Picture("controls/general/stonebuttonp"_picture), caption, command, 0);
  // Cleared after the setup, so that nothing the setup stored there remains and the button answers
  // to no hotkey.
  button.hotkeys.clear();
  button.normalTopColour = kGenerateLight;
  button.normalBottomColour = kGenerateShade;
  button.pressedTopColour = 0xFF00FFFFu;
  button.pressedBottomColour = kGenerateShade;
}

void IconButton(SButtonCtrl& button, SWindow* window, int32_t x, int32_t y, int32_t w, int32_t h,
                const char* normal, const char* pressed, int32_t command, int32_t hotkey) {
  button.AddToWindowAt(window, x, y, w, h, command);
  button.SetupIconPair(Picture(normal), Picture(pressed), command, hotkey);
  // Only a hotkey of 0 empties the list, so the start and back buttons keep the keys they pass in.
  if (hotkey == 0) button.hotkeys.clear();
}

void Choice(SChoiceCtrl& choice, SWindow* window, int32_t x, int32_t y, int32_t w, int32_t h,
            const char* text, int32_t command) {
  choice.AddToWindowAt(window, x, y, w, h, command);
  choice.SetupBulleted(text, command, kGenerateLight, kLit, kGenerateShade);
  choice.hotkeys.clear();
}

}  // namespace

bool SStateGenerate::IsPortraitName(const char* name, bool npcFaces, bool isleLoaded) {
  // Head pictures pass whatever the flags are. Faces of other characters need npcFaces, and
  // isleLoaded matters only for those.
  return SCharacterCreationHost::IsHead(name) ||
         (npcFaces && SCharacterCreationHost::IsNpcFace(name, isleLoaded));
}

SStateGenerate::SStateGenerate() = default;

SStateGenerate::~SStateGenerate() {
  // The controls and pickers are members that were added as child windows. They are taken off
  // here, while they still exist, because members are destroyed after this body has run.
  shown = 0;
  suspended = 0;
  ClearChildren();
}

int32_t SStateGenerate::Enter(int32_t p1, int32_t p2, int32_t p3, int32_t p4) {
  SState::Enter(p1, p2, p3, p4);
  messageBox.Attach(game);
  // These values have to be set before Layout, since PlaceControls copies the name, race, sex and
  // portrait into the controls.
  characterName = "Joueur";
  raceName = "Etherim";
  portraitName = kFirstPortrait;
  race = 2;
  sex = 1;
  // Six different skills that already fit race 2: healing, 8, is among them and undead magic, 12,
  // is not.
  const int32_t defaults[6] = {2, 5, 1, 8, 15, 14};
  std::copy(defaults, defaults + 6, skills);
  for (SWindow* picker : {static_cast<SWindow*>(&namePicker), static_cast<SWindow*>(&racePicker),
                          static_cast<SWindow*>(&classPicker), static_cast<SWindow*>(&skillPicker)})
    picker->Attach(game);
  Layout();
  shown = 1;
  pickerMode = kNoPicker;
  return 0;
}

void SStateGenerate::Relayout() {
  // The screen is rebuilt first, as the name picker's field is then limited by the new width of
  // nameLabel. Its own Relayout may widen the field again, so the limit is applied last.
  Layout();
  if (modalChild != nullptr) modalChild->Relayout();
  if (modalChild == &namePicker) FitNamePicker();
}

int32_t SStateGenerate::OnRawKeyDown(int32_t) {
  return 0;
}

// ---- Layout

void SStateGenerate::Layout() {
  // Layout also runs on a screen that is already built. Without this the same member controls
  // would be added as children a second time.
  ClearChildren();
  hoveredControl = nullptr;
  drawBackground = 1;
  backgroundImage = nullptr;
  const int32_t code = SGameContext(game).ScreenLayoutCode();
  const char* background = nullptr;
  switch (code) {
    case 19:
    case 23:
      background = "controls/inventory/background16x9"_picture;
      break;
    case 20:
    case 25:
      background = "controls/inventory/background16x10"_picture;
      break;
    case 21:
      background = "controls/inventory/background3x4"_picture;
      break;
    case 22:
      background = "controls/inventory/background4x3"_picture;
      break;
    case 24:
      background = "controls/inventory/background9x16"_picture;
      break;
    case 26:
      background = "controls/inventory/background10x16"_picture;
      break;
    case 27:
    case 29:
      background = "controls/inventory/backgroundI9x16"_picture;
      break;
    case 28:
    case 30:
      background = "controls/inventory/backgroundI16x9"_picture;
      break;
    // Codes 19 to 30 each have a background; another code is a fatal error, so no picture is
    // looked up with a null name.
    default:
      FATAL_ERROR("States/SStateGenerate", 73);
  }
  backgroundImage = Picture(background);
  // Codes 27 and 29 get the tall layout and 28 and 30 the inverted one with lower rows; 19 to 26
  // share the common one.
  if (code == 27 || code == 29)
    BuildLayoutI9x16();
  else if (code == 28 || code == 30)
    BuildLayout(160, true);
  else
    BuildLayout(180, false);
  // Both calls need PlaceControls to have run: it creates the skill choices with empty captions
  // and looks up portraitIndex, which decides the arrows.
  RefreshSkillChoices();
  UpdatePortraitArrows();
}

int32_t SStateGenerate::GetRaceColumnWidth() const {
  int32_t widest = 0;
  for (const char* name : kRaceNames) widest = std::max(widest, font->GetAdvanceWidth(name));
  return widest;
}

int32_t SStateGenerate::GetSkillColumnWidth() const {
  int32_t widest = 0;
  for (int32_t skill = 1; skill <= SSkills::kCount; ++skill) {
    // The text is only measured. The two extra characters make the column wider than the bare
    // name, as with the words for the sexes.
    const std::string text = std::string("H ") + game->skills.GetName(skill);
    widest = std::max(widest, font->GetAdvanceWidth(text.c_str()));
  }
  return widest;
}

// Where each control of the screen goes; the builders fill it, PlaceControls makes the screen.
struct SStateGenerate::Arrangement {
  // All positions are in logical screen pixels, and rectangles are x, y, width, height.
  // PlaceControls puts the window itself at 0, 0, so no further offset is added.
  Rect panel{};
  int32_t r1 = 0, r2 = 0, r3 = 0;  // the row lines
  int32_t divider = 0;             // the picture cell's left line
  Rect title{};
  int32_t captionAlign = 0;
  Rect nameCaption{}, nameFrame{}, name{};
  Point rename{};
  Rect sexCaption{}, female{}, male{};
  Rect raceCaption{}, race{};
  int32_t raceAlign = 0;
  Point changeRace{};
  Rect pictureCaption{};
  Point portraitFrame{};
  Rect skillsCaption{}, classCaption{}, hint{};
  Point chooseClass{};
  // The left edges of the two skill columns, each holding three choices.
  int32_t skillColumns[2] = {};
  int32_t skillWidth = 0, skillHeight = 0;
  Point start{};
  // Only x is needed, because the back button takes its y from start.
  int32_t backX = 0;
};

// The common builder (codes 19 to 26) and, with rows of 160 percent and a lower panel at the top, the
// inverted wide one (codes 28 and 30).
void SStateGenerate::BuildLayout(int32_t rowPercent, bool inverted) {
  const SGameContext context(game);
  const int32_t w = context.LogicalWidth();
  const int32_t h = context.LogicalHeight();
  // L is the height of a text line and t the height of a row, a percentage of the font's text
  // height. Each row takes t plus an 8-pixel line.
  const int32_t L = font->GetTextHeight();
  const int32_t t = font->GetTextHeightPercent(rowPercent);
  // One width serves all four captions at the left, so their fields start at the same x, vx.
  const int32_t g = font->GetAdvanceWidth("  Gender:");
  const int32_t fF = font->GetAdvanceWidth("H Female");
  const int32_t fM = font->GetAdvanceWidth("H Male");
  const int32_t wP = font->GetTextWidth(kPictureCaption);
  const int32_t wC = font->GetTextWidth(kClassCaption);
  const int32_t wH = font->GetTextWidth(kSkillsHint);
  const int32_t r = GetRaceColumnWidth();
  const int32_t s = GetSkillColumnWidth();

  const int32_t panelHeight = inverted ? 610 : 660;
  const int32_t bx = (w - 1040) / 2;
  const int32_t by = inverted ? 46 : (h - 660) / 2;
  // Centres a text line in the first row: with t 45 and L 25 it starts 18 pixels below by. The
  // later rows add t + 8 each.
  const int32_t cy = by + 8 + (t - L) / 2;
  const int32_t vx = bx + 36 + g;
  // Centres a 52-pixel button in the same row. With t 45 the button is taller than the row, and
  // (45 - 52) / 2 is -3, so it starts 5 pixels below by.
  const int32_t renameY = by + 8 + (t - 52) / 2;
  const int32_t frameRight = inverted ? 700 : 693;
  const int32_t right = 0;  // right-aligned: neither left nor centred

  Arrangement a;
  a.panel = {bx, by, 1040, panelHeight};
  a.r1 = by + t + 8;
  a.r2 = by + 2 * t + 16;
  a.r3 = by + 3 * t + 24;
  a.divider = bx + (inverted ? 660 : 693);
  a.title = inverted ? Rect{bx, 0, 1040, L} : Rect{bx, 16, 1040, by - 16};
  a.captionAlign = right;
  a.nameCaption = {bx + 8, cy, g, L};
  // The frame reaches 8 pixels beyond the name label on each side, so its x, width and height must
  // change together with those of a.name.
  a.nameFrame = {bx + 28 + g, cy - 8, frameRight - 28 - g, L + 16};
  a.name = {vx, cy, frameRight - 44 - g, L};
  a.rename = {bx + frameRight + 10, renameY};
  a.sexCaption = {bx + 8, cy + t + 8, g, L};
  a.female = {vx, cy + t + 8, fF, L};
  a.male = {vx + fF + 10, cy + t + 8, fM, L};
  a.raceCaption = {bx + 8, cy + 2 * t + 16, g, L};
  a.race = {vx, cy + 2 * t + 16, r, L};
  a.raceAlign = SLabelCtrl::kAlignCentre;
  a.changeRace = {vx + r + 20, renameY + 2 * t + 16};
  const int32_t pictureX = bx + (inverted ? 678 : 711);
  // The portrait cell spans the second and third rows, so the caption is centred over 2 * t + 8
  // pixels.
  a.pictureCaption = {pictureX, by + t + 16 + (2 * t + 8 - L) / 2, wP, L};
  a.portraitFrame = {pictureX + 10 + wP, by + t + 7 + (2 * t - 120) / 2};
  a.skillsCaption = {bx + 8, cy + 3 * t + 24, g, L};
  a.classCaption = {vx, cy + 3 * t + 24, wC, L};
  a.chooseClass = {vx + wC + 20, renameY + 3 * t + 24};
  a.hint = {vx, cy + 3 * t + 34 + L, wH, L};
  // The columns end and begin 20 pixels from the panel's middle at 520, which leaves a gap of 40
  // between them.
  a.skillColumns[0] = bx + 520 - 20 - s;
  a.skillColumns[1] = bx + 520 + 20;
  a.skillWidth = s;
  a.skillHeight = font->GetLineHeight() - font->GetDescent();
  if (inverted) {
    // Two 96-pixel buttons with a gap of 15 are 207 wide, so the back button starts 111 to the
    // right. They are centred in the space below the panel.
    a.start = {(w - 207) / 2, by + panelHeight + 1 + (h - by - panelHeight - 76) / 2};
    a.backX = a.start.x + 111;
  } else {
    // Here the gap is 10 pixels, which gives a width of 202 and an offset of 106.
    a.start = {(w - 202) / 2, by + 660 + (h - by - 752) / 2};
    a.backX = a.start.x + 106;
  }
  PlaceControls(a);
}

// The tall screen (codes 27 and 29): a narrow panel on the left, each caption left-aligned above its
// field, so that every row holds two lines.
void SStateGenerate::BuildLayoutI9x16() {
  const SGameContext context(game);
  const int32_t w = context.LogicalWidth();
  const int32_t h = context.LogicalHeight();
  const int32_t L = font->GetTextHeight();
  const int32_t t = font->GetTextHeightPercent(140);
  const int32_t fF = font->GetAdvanceWidth("H Female");
  const int32_t fM = font->GetAdvanceWidth("H Male");
  const int32_t wC = font->GetTextWidth(kClassCaption);
  const int32_t r = GetRaceColumnWidth();
  // The choices show the short names here, and two columns of the long ones would not fit.
  int32_t s = 0;
  for (int32_t skill = 1; skill <= SSkills::kCount; ++skill) {
    const char* shortName = game->skills.GetShortName(skill);
    const std::string text = std::string("H ") + (shortName != nullptr ? shortName : "");
    s = std::max(s, font->GetAdvanceWidth(text.c_str()));
  }
  auto width = [this](const char* text) { return font->GetTextWidth(text); };

  const int32_t bx = 0;
  const int32_t by = (h - 870) / 2;
  // Two text rows and 16 pixels, so that a caption and its field fit one above the other.
  const int32_t row = 2 * t + 16;
  const int32_t fieldX = bx + 16;
  // The caption's top in a row, and its field 10 pixels below the caption.
  auto captionY = [&](int32_t rowIndex) { return by + rowIndex * row + 8 + (t - L) / 2; };
  auto fieldY = [&](int32_t rowIndex) { return captionY(rowIndex) + L + 10; };
  // A 52-pixel button centred in its row, beside both lines.
  auto buttonY = [&](int32_t rowIndex) { return by + rowIndex * row + (row - 52) / 2; };

  Arrangement a;
  a.panel = {bx, by, 750, 870};
  a.r1 = by + row;
  a.r2 = by + 2 * row;
  a.r3 = by + 3 * row;
  a.divider = bx + 500;
  a.title = {0, 0, 750, by};
  a.captionAlign = SLabelCtrl::kAlignLeft;
  a.nameCaption = {fieldX, captionY(0), width(kNameCaption), L};
  // The width leaves room for the rename button. With w 750 the frame is 484 wide from x 8, the
  // button starts at 502, and its 232 pixels end at 734, 16 before the screen's edge.
  a.nameFrame = {fieldX - 8, fieldY(0) - 8, w - 266, L + 16};
  a.name = {fieldX, fieldY(0), w - 282, L};
  a.rename = {a.nameFrame.x + a.nameFrame.width + 10, buttonY(0)};
  a.sexCaption = {fieldX, captionY(1), width(kSexCaption), L};
  a.female = {fieldX, fieldY(1), fF, L};
  a.male = {fieldX + fF + 10, fieldY(1), fM, L};
  a.raceCaption = {fieldX, captionY(2), width(kRaceCaption), L};
  a.race = {fieldX, fieldY(2), r, L};
  a.raceAlign = SLabelCtrl::kAlignLeft;
  a.changeRace = {fieldX + r + 20, buttonY(2)};
  a.pictureCaption = {a.divider + 16, captionY(1), width(kPictureCaption), L};
  a.portraitFrame = {a.divider + 16, fieldY(1)};
  a.skillsCaption = {fieldX, captionY(3), width(kSkillsCaption), L};
  a.classCaption = {fieldX, fieldY(3), wC, L};
  // The 52-pixel button is centred on the caption's line, so with L 25 it begins 13 pixels above
  // the caption.
  a.chooseClass = {fieldX + wC + 20, fieldY(3) + (L - 52) / 2};
  // The hint wraps within the panel when the narrow screen cannot hold it on one line.
  int32_t hintWidth = 0, hintLines = 1;
  // The limit is 718 pixels: the panel's 750 less the 8-pixel line, the left margin of 16 and 8
  // spare. hintLines starts at 1 and receives the number of lines.
  font->MeasureTextBlock(kSkillsHint, 750 - 8 - fieldX - 8, hintWidth, hintLines);
  // The hint goes below whichever ends lower, the caption or the button. With L 25 these are 35
  // and 43 pixels under the field's top, so the button decides. Each line after the first adds a
  // line height.
  a.hint = {fieldX, std::max(fieldY(3) + L + 10, a.chooseClass.y + 52 + 4),
            std::min(width(kSkillsHint), 750 - 8 - fieldX - 8),
            L + std::max(hintLines - 1, 0) * font->GetLineHeight()};
  // The panel is 750 wide, so the columns lie on either side of 375.
  a.skillColumns[0] = bx + 375 - 20 - s;
  a.skillColumns[1] = bx + 375 + 20;
  a.skillWidth = s;
  a.skillHeight = font->GetLineHeight() - font->GetDescent();
  a.start = {(w - 207) / 2, by + 870 + 1 + (h - by - 870 - 76) / 2};
  a.backX = a.start.x + 111;
  PlaceControls(a);
}

void SStateGenerate::PlaceControls(const Arrangement& a) {
  const SGameContext context(game);
  x = 0;
  y = 0;
  width = context.LogicalWidth();
  height = context.LogicalHeight();
  const Rect& p = a.panel;

  gridLines.AddToWindowAt(this, p.x, p.y, p.width, p.height, 0);
  gridLines.borderSet = &context.Pictures().borderSet8;
  // gridLines is a member that outlives a layout, so the old lines are removed before new ones are
  // added.
  gridLines.segments.clear();
  gridLines.joints.clear();
  const int32_t bx = p.x, by = p.y, r1 = a.r1, r2 = a.r2, r3 = a.r3, D = a.divider;
  // R and B are the left and top edges of the last lines, which are 8 pixels thick and lie inside
  // the panel.
  const int32_t R = p.x + p.width - 8;
  const int32_t B = p.y + p.height - 8;
  // A line is split wherever another meets it from the side, so that the joints fall on segment
  // ends. The right border is not split at r2, because that line stops at the divider and leaves
  // the portrait cell two rows high.
  gridLines.AddSegment(bx, by, R, by);
  gridLines.AddSegment(R, by, R, r1);
  gridLines.AddSegment(R, r1, R, r3);
  gridLines.AddSegment(R, r3, R, B);
  gridLines.AddSegment(bx, B, R, B);
  gridLines.AddSegment(bx, by, bx, r1);
  gridLines.AddSegment(bx, r1, bx, r2);
  gridLines.AddSegment(bx, r2, bx, r3);
  gridLines.AddSegment(bx, r3, bx, B);
  gridLines.AddSegment(bx, r1, D, r1);
  gridLines.AddSegment(D, r1, R, r1);
  gridLines.AddSegment(bx, r2, D, r2);
  gridLines.AddSegment(bx, r3, D, r3);
  gridLines.AddSegment(D, r3, R, r3);
  gridLines.AddSegment(D, r1, D, r2);
  gridLines.AddSegment(D, r2, D, r3);
  // Works from the stored segments, so it must follow the last AddSegment.
  gridLines.ComputeJoints();

  auto caption = [this](SLabelCtrl& label, const Rect& at, const char* text, int32_t align) {
    Caption(label, this, at.x, at.y, at.width, at.height, text, align);
  };
  caption(titleLabel, a.title, kTitle, SLabelCtrl::kAlignCentre | SLabelCtrl::kAlignMiddle);
  // Set after the caption helper, which gives every label the common colours.
  titleLabel.topColour = 0xFFFFFFFFu;
  titleLabel.bottomColour = kGenerateShade;

  caption(nameCaption, a.nameCaption, kNameCaption, a.captionAlign);
  nameFrame.AddToWindowAt(this, a.nameFrame.x, a.nameFrame.y, a.nameFrame.width, a.nameFrame.height, 0);
  nameFrame.borderSet = &context.Pictures().stone2Border;
  nameFrame.edgeMask = SPanels::kAllEdges;
  nameFrame.fill = 1;
  nameFrame.fillColour = 0xA0000000u;
  nameLabel.AddToWindowAt(this, a.name.x, a.name.y, a.name.width, a.name.height, kName);
  nameLabel.align = SLabelCtrl::kAlignLeft;
  nameLabel.topColour = kGenerateLight;
  nameLabel.bottomColour = 0xFF000000u;
  // A click on the name itself sends kName, which opens the same picker as the rename button.
  nameLabel.clickable = 1;
  nameLabel.SetTextString(characterName);
  StoneButton(renameButton, this, a.rename.x, a.rename.y, kRenameCaption, kRename);

  caption(sexCaption, a.sexCaption, kSexCaption, a.captionAlign);
  Choice(femaleChoice, this, a.female.x, a.female.y, a.female.width, a.female.height, kFemaleWord, kFemale);
  Choice(maleChoice, this, a.male.x, a.male.y, a.male.width, a.male.height, kMaleWord, kMale);
  // The choices have just been set up anew, so the highlight for the current sex is put on again.
  ShowSex();

  caption(raceCaption, a.raceCaption, kRaceCaption, a.captionAlign);
  raceLabel.AddToWindowAt(this, a.race.x, a.race.y, a.race.width, a.race.height, 0);
  raceLabel.align = a.raceAlign;
  raceLabel.topColour = kLit;
  raceLabel.bottomColour = 0xFF000000u;
  raceLabel.SetTextString(raceName);
  StoneButton(changeRaceButton, this, a.changeRace.x, a.changeRace.y, kChangeCaption, kChangeRace);

  caption(pictureCaption, a.pictureCaption, kPictureCaption, SLabelCtrl::kAlignLeft);
  portraitFrame.CreateSized(this, "controls/inventory/playerframe"_picture, a.portraitFrame.x,
                            a.portraitFrame.y);
  // The picture sits 9 pixels inside its frame, and the arrows are placed relative to it.
  portrait.AddToWindowAt(this, portraitFrame.x + 9, portraitFrame.y + 9, 128, 128, 0);
  // The list is filled and sorted again on each layout, so the index has to be looked up by name
  // afterwards; an earlier index might point at another portrait.
  BuildPortraitList();
  portraitIndex = portraitNames.IndexOf(portraitName.c_str());
  portrait.SetMediaPicture(portraitName.c_str(), 0);
  IconButton(previousPortraitButton, this, portrait.x + 146, portrait.y + 12, 52, 52,
             "controls/inventory/moreup"_picture, "controls/inventory/moreupp"_picture, kPreviousPortrait, 0);
  IconButton(nextPortraitButton, this, portrait.x + 146, portrait.y + 74, 52, 52,
             "controls/inventory/moredown"_picture, "controls/inventory/moredownp"_picture, kNextPortrait, 0);

  caption(skillsCaption, a.skillsCaption, kSkillsCaption, a.captionAlign);
  caption(classCaption, a.classCaption, kClassCaption, SLabelCtrl::kAlignLeft);
  StoneButton(chooseClassButton, this, a.chooseClass.x, a.chooseClass.y, kChooseCaption, kChooseClass);
  caption(skillsHint, a.hint, kSkillsHint, SLabelCtrl::kAlignLeft);
  // The skills start below the whole hint, which can be several lines high on the tall screen.
  const int32_t y0 = a.hint.y + a.hint.height + 20;
  // The first three go down the left column and the rest down the right: i 4 is the second row of
  // the right one. Command kFirstSkill + i lets OnCommand recover the slot.
  for (int32_t i = 0; i < 6; ++i)
    Choice(skillChoices[i], this, a.skillColumns[i / 3], y0 + (i % 3) * (a.skillHeight + 10), a.skillWidth,
           a.skillHeight, "", kFirstSkill + i);

  IconButton(startButton, this, a.start.x, a.start.y, 96, 76, "controls/inventory/ok"_picture,
             "controls/inventory/okp"_picture, kStart, 7);
  IconButton(backButton, this, a.backX, a.start.y, 96, 76, "controls/inventory/exit"_picture,
             "controls/inventory/exitp"_picture, kBack, 10);
}

void SStateGenerate::BuildPortraitList() {
  portraitNames.Clear();
  const bool faces = game->preferences.canSelectNPCFaces != 0;
  // The isle world matters only for the extra faces, so it is not looked for while they are turned
  // off.
  const bool isle = faces && game->worldList.FindWorld("isle") != nullptr;
  const SMediaStore& store = game->mediaStore;
  // Entry 0 is passed over. The loop keeps within both the stated count and the real size of the
  // list, and skips empty or unnamed entries.
  for (uint32_t i = 1; i < store.imageCount && i < store.images.size(); ++i) {
    const SMediaObject* picture = store.images[i];
    if (picture == nullptr || picture->name == nullptr) continue;
    if (IsPortraitName(picture->name, faces, isle)) portraitNames.Add(picture->name);
  }
  // The arrows step through this order, so sorting must come before any index is taken.
  portraitNames.Sort();
}

void SStateGenerate::UpdatePortraitArrows() {
  // With five portraits, index 0 hides the previous arrow and index 4 the next one. A negative
  // index, for a portrait outside the list, hides both.
  Show(previousPortraitButton, portraitIndex > 0);
  Show(nextPortraitButton, portraitIndex >= 0 && portraitIndex < portraitNames.Size() - 1);
}

void SStateGenerate::ShowSex() {
  // Both states are written each time, so the choice that was highlighted before loses its mark.
  // Only that one bit is changed.
  femaleChoice.state = uint16_t(sex == 0 ? femaleChoice.state | SCtrl::kHighlighted
                                         : femaleChoice.state & ~SCtrl::kHighlighted);
  maleChoice.state =
      uint16_t(sex == 1 ? maleChoice.state | SCtrl::kHighlighted : maleChoice.state & ~SCtrl::kHighlighted);
}

void SStateGenerate::ShowPortrait() {
  portrait.SetMediaPicture(portraitName.c_str(), 0);
}

// ---- Choices

void SStateGenerate::ApplyClass(int32_t classNumber) {
  // The number is checked before the table is read; classes are counted from 1.
  if (classNumber < 1 || classNumber > SClasses::kCount) FATAL_ERROR("Objects/SClasses", 43);
  const SClass& row = game->classes.Get(classNumber);
  for (int32_t i = 0; i < 6; ++i) skills[i] = row.skills[i];
  // A class row takes no account of the race, so the rule runs before the captions are refreshed.
  ApplyRaceToSkills();
  RefreshSkillChoices();
}

void SStateGenerate::ApplyRaceToSkills() {
  for (int32_t& skill : skills) skill = ForRace(skill, race);
}

void SStateGenerate::ApplyChosenSkill() {
  // The race rule comes before the search for a duplicate: for race 1 a picked 8 counts as 12, and
  // a 12 already held in another slot is then found.
  const int32_t chosen = ForRace(skillPicker.selectedSkill, race);
  const int32_t k = skillSlot;
  // A skill held elsewhere changes places with the old one, so the six stay different. From 2, 5,
  // 1, 8, 15, 14, picking 8 for slot 0 gives 8, 5, 1, 2, 15, 14. Picking the skill already in the
  // slot changes nothing.
  for (int32_t j = 0; j < 6; ++j)
    if (j != k && skills[j] == chosen) skills[j] = skills[k];
  skills[k] = chosen;
  RefreshSkillChoices();
}

void SStateGenerate::RefreshSkillChoices() {
  const int32_t code = SGameContext(game).ScreenLayoutCode();
  for (int32_t i = 0; i < 6; ++i) {
    const int32_t skill = skills[i];
    // The tall layout sized its columns for the short names, so the same two codes must choose
    // them here.
    const char* caption =
        code == 27 || code == 29 ? game->skills.GetShortName(skill) : game->skills.GetName(skill);
    skillChoices[i].SetText(caption);
    // A skill without a description gets an empty tooltip, which also replaces the text of the
    // skill shown there before.
    skillChoices[i].tooltipText =
        SSkills::skillDescriptions[skill] != nullptr ? SSkills::skillDescriptions[skill] : "";
  }
}

// ---- Commands

void SStateGenerate::PlayClick(bool second) {
  SSoundManager* sound = SGameContext(game).Sound();
  // The second sound belongs to leaving the screen, by start or back. Nothing is played when
  // clicks are turned off or the sound or its manager is missing.
  SSound* entry = second ? game->resultClickSound.get() : game->clickSound.get();
  if (game->preferences.clickSoundIsEnabled && sound != nullptr && entry != nullptr)
    sound->PlaySound(entry, 8, false, false);
}

void SStateGenerate::OpenPicker(SWindow& picker, int32_t mode) {
  // The mode tells OnCommand that the next command is this picker's answer. The callers open the
  // picker first, so its contents are ready when it becomes the modal child.
  pickerMode = mode;
  picker.parent = this;
  modalChild = &picker;
  hoveredControl = nullptr;
}

// The entry's field is wider than the label that the name row leaves beside its caption, which
// shows one line: a longer name would lose its end there.
void SStateGenerate::FitNamePicker() {
  // Only ever narrows the field, so it must run again after anything that sets the picker's width.
  namePicker.entryField.width = std::min(namePicker.entryField.width, nameLabel.width);
}

void SStateGenerate::ClosePicker() {
  pickerMode = kNoPicker;
  modalChild = nullptr;
  hoveredControl = nullptr;
}

void SStateGenerate::ShowLoadingBox() {
  game->ShowMessageBox(kLoadingText, 0, &messageText, &messageBox);
  messageBox.parent = this;
  modalChild = &messageBox;
  hoveredControl = nullptr;
}

int32_t SStateGenerate::StartGame() {
  PlayClick(true);
  if (SExplorationHost* exploration = game->Exploration()) exploration->StopMusic();
  ShowLoadingBox();
  // The box is drawn by hand here, before the new game is started. It is set and removed within
  // this one call, so waiting for the next regular drawing would be too late.
  game->Render();
  game->saveManager.StartNewGame();
  // Both states may be absent. Those that exist are reset, so that the new game does not open with
  // the last inventory page or with hidden equipment.
  if (game->stateGame != nullptr) {
    game->stateGame->suspended = 0;
    game->stateGame->inventoryPage = 0;
  }
  if (game->stateInventory != nullptr) game->stateInventory->equipmentHidden = false;
  modalChild = nullptr;
  hoveredControl = nullptr;
  entryParams[0] = 1;
  entryParams[1] = entryParams[2] = entryParams[3] = 0;
  suspended = 0;
  return SGame::kStateGame;
}

int32_t SStateGenerate::OnCommand(int32_t command) {
  if (pickerMode != kNoPicker) {
    // Copied first, because ClosePicker resets pickerMode and the switch below still needs it.
    const int32_t mode = pickerMode;
    ClosePicker();
    if (mode == kRacePicker) racePicker.isOpen = 0;
    // The picker is closed by any command, but only OK takes over its value; otherwise the
    // character stays as it was.
    if (command != SDialogTextEdit::kCommandOk) return 0;
    switch (mode) {
      case kNamePicker:
        characterName = namePicker.GetText();
        nameLabel.SetTextString(characterName);
        break;
      case kRacePicker: {
        // The race is stored first, as the name, the portrait and the skill rule below all depend
        // on it. A portrait chosen earlier is replaced by the race's own.
        race = racePicker.selectedRace;
        raceName = game->races.GetName(race);
        raceLabel.SetTextString(raceName);
        portraitName = RaceHead(race, raceName);
        // The arrows step from the race portrait from now on.
        portraitIndex = portraitNames.IndexOf(portraitName.c_str());
        ShowPortrait();
        UpdatePortraitArrows();
        // Changing from race 2 to race 1 turns a healing skill, 8, into 12, and the captions are
        // refreshed to show it.
        ApplyRaceToSkills();
        RefreshSkillChoices();
        break;
      }
      case kClassPicker:
        ApplyClass(classPicker.selectedClass);
        break;
      case kSkillPicker:
        ApplyChosenSkill();
        break;
      default:
        break;
    }
    return 0;
  }
  // The six skill commands follow one another, so the slot is the distance from kFirstSkill. It is
  // kept in skillSlot for ApplyChosenSkill, which runs when the picker answers.
  if (command >= kFirstSkill && command < kFirstSkill + 6) {
    skillSlot = command - kFirstSkill;
    PlayClick(false);
    skillPicker.Open(skills[skillSlot]);
    OpenPicker(skillPicker, kSkillPicker);
    return 0;
  }
  switch (command) {
    case kStart:
      return StartGame();
    case kBack:
      PlayClick(true);
      // Both ways out leave the same entry parameters, 1 followed by three zeros, and clear
      // suspended.
      entryParams[0] = 1;
      entryParams[1] = entryParams[2] = entryParams[3] = 0;
      suspended = 0;
      return SGame::kStateMain;
    case kName:
    case kRename:
      PlayClick(false);
      namePicker.Open(kNameCaption);
      // The field gets its final width before the current name is put into it.
      FitNamePicker();
      namePicker.SetText(characterName.c_str());
      OpenPicker(namePicker, kNamePicker);
      return 0;
    case kChangeRace:
      PlayClick(false);
      racePicker.Open(race);
      OpenPicker(racePicker, kRacePicker);
      return 0;
    case kFemale:
    case kMale:
      PlayClick(false);
      sex = command == kMale ? 1 : 0;
      ShowSex();
      return 0;
    case kChooseClass:
      PlayClick(false);
      classPicker.Open();
      OpenPicker(classPicker, kClassPicker);
      return 0;
    case kPreviousPortrait:
    case kNextPortrait: {
      const int32_t step = command == kNextPortrait ? 1 : -1;
      const int32_t next = portraitIndex + step;
      // The list does not wrap: a step past either end is ignored without a click.
      if (next < 0 || next >= portraitNames.Size()) return 0;
      PlayClick(false);
      portraitIndex = next;
      portraitName = portraitNames.At(portraitIndex);
      ShowPortrait();
      UpdatePortraitArrows();
      return 0;
    }
    default:
      return 0;
  }
}
