/*
 * Runs the dialog in which the player picks an ingredient for a slot of the alchemy dialog.
 * Opening it or changing the screen builds the controls with Layout and then loads the grid with
 * Fill, in that order because Layout sets up the grid anew. The effects, the potion preview and
 * the page buttons all depend on the grid, so each path that moves the selection refreshes all
 * three. Choosing, cancelling and clearing end in one close call that carries the command.
 */
#include "Dialogs/AlchemyIngredient.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Controls/CtrlStateBits.h"
#include "Controls/SPanels.h"
#include "Core/GamePictures.h"
#include "Core/ResourcePicture.h"
#include "Core/SFont.h"
#include "Core/String.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Dialogs/DialogParts.h"
#include "Dialogs/SDialogAlchemy.h"
#include "Game/SControlPictures.h"
#include "Game/SGameContext.h"
#include "Objects/SAlchemy.h"
#include "Objects/SItemList.h"
#include "Objects/SItemType.h"

namespace {

constexpr uint32_t kAlchemyIngredientWhite = 0xFFFFFFFFu;
constexpr uint32_t kAlchemyIngredientBody = 0xFFC8C8C8u;
constexpr int32_t kCellPitch = 124;  // a 116-pixel cell and its line
constexpr int32_t kPreviewWidth = 450;

struct AlchemyIngredientShape {
  int32_t width, height;  // 0: the whole screen
  int32_t columns, rows;
};

// Maps a screen layout code to the size of the dialog and the cells of its grid; codes not listed
// share the last shape.
AlchemyIngredientShape IngredientShapeOf(int32_t code) {
  switch (code) {
    case 21:
    case 24:
    case 26:
      return {1050, 1400, 8, 5};
    case 22:
    case 23:
    case 25:
      return {1400, 980, 7, 5};
    case 27:
      return {0, 0, 6, 5};
    case 28:
      return {0, 0, 7, 4};
    case 29:
      return {0, 0, 6, 3};
    case 30:
      return {0, 0, 6, 4};
    default:
      return {1520, 980, 8, 5};
  }
}

}  // namespace

SDialogAlchemy* AlchemyIngredient::Alchemy() const {
  // Null when there is no parent or it is a dialog of another type, so callers must test the
  // result.
  return dynamic_cast<SDialogAlchemy*>(parent);
}

void AlchemyIngredient::Open(SItemList* list, int32_t skill, int32_t position) {
  source = list;
  alchemySkill = skill;
  // No cell has the number -1, so the first click on a cell cannot pair with one from an earlier
  // opening.
  lastClickedCell = -1;
  lastClickTime = Context().Milliseconds();
  Layout();
  // A negative position opens the dialog on the first cell.
  Fill(position < 0 ? 0 : position);
}

void AlchemyIngredient::Fill(int32_t position) {
  // Without a source the grid keeps what it holds, and only the selection and the panes around it
  // are renewed.
  if (source != nullptr) grid.Fill(*source, kIngredientCategory, nullptr);
  // Must come before the three refreshes, which read the grid's selection and page.
  grid.SetSelection(position);
  UpdatePageButtons();
  ShowEffects();
  ShowPreview();
}

void AlchemyIngredient::Relayout() {
  // Saved before Layout, which sets the grid up again, so that the same ingredient is selected
  // afterwards.
  const int32_t kept = grid.selection;
  Layout();
  Fill(kept);
  if (modalChild != nullptr) modalChild->Relayout();
}

const SItemType* AlchemyIngredient::SelectedType() const {
  // Covers both no selection and an empty grid; callers take null as nothing to show.
  if (grid.selection < 0 || grid.selection >= grid.Count()) return nullptr;
  return grid.entries[size_t(grid.selection)]->type;
}

void AlchemyIngredient::UpdatePageButtons() {
  Show(previousPageButton, grid.pageStart > 0);
  // With 8 by 5 cells and 95 entries the button shows at page starts 0 and 40, and hides at 80
  // because 80 + 40 passes 95.
  Show(nextPageButton, grid.pageStart + grid.columns * grid.rows < grid.Count());
}

void AlchemyIngredient::ShowEffects() {
  if (SelectedType() == nullptr) {
    effectsText.SetText("", "", false, false);
    return;
  }
  // The index is within range here, since SelectedType returned a type for it.
  const SItemGridEntry& cell = *grid.entries[size_t(grid.selection)];
  const std::string body = SDialogAlchemy::EffectsText(*this, *cell.item, alchemySkill);
  const char* name = cell.type->displayName != nullptr ? cell.type->displayName : "";
  effectsText.SetText(name, body.c_str(), false, false);
}

// Lists the potions that would be possible if the selected ingredient went into the slot being
// picked, together with what the other slots already hold.
void AlchemyIngredient::ShowPreview() {
  const SItemType* selected = SelectedType();
  if (selected == nullptr) {
    preview.SetText("");
    return;
  }
  const SItemType* types[3] = {nullptr, nullptr, nullptr};
  const SDialogAlchemy* alchemy = Alchemy();
  // Without an alchemy dialog as parent the selection stands alone in slot 0.
  const int32_t picking = alchemy != nullptr ? alchemy->pickingSlot : 0;
  for (int32_t k = 0; k < 3; ++k)
    types[k] = k == picking ? selected : (alchemy != nullptr ? alchemy->SlotType(k) : nullptr);
  // Equal ingredients in two slots count once.
  if (types[0] != nullptr) {
    // Repeats are blanked, not moved up: A, A, B becomes A, none, B.
    if (types[1] == types[0]) types[1] = nullptr;
    if (types[2] == types[0]) types[2] = nullptr;
  }
  // Compared apart from slot 0, which may be empty while the other two match.
  if (types[1] != nullptr && types[2] == types[1]) types[2] = nullptr;
  std::vector<SAlchemyResult> matches;
  Context().Alchemy().FindPotions(matches, alchemySkill, types[0], types[1], types[2]);
  std::string text;
  // A carriage return separates the names, with none after the last, so the label gets no empty
  // line at its end.
  for (size_t i = 0; i < matches.size(); ++i)
    String::AppendFormat(text, i + 1 < matches.size() ? "%s\r" : "%s", matches[i].name.c_str());
  preview.SetTextString(text);
}

void AlchemyIngredient::OnGridCommand() {
  // Both numbers are milliseconds, and subtracting 1 folds the two limits into one unsigned
  // comparison. A gap of 0 wraps to a huge value and fails, 400 gives 399 and passes, 401 fails.
  const uint32_t now = Context().Milliseconds();
  // A second command on the same cell 1 to 400 ms after the first chooses it.
  if (grid.selection == lastClickedCell && now - lastClickTime - 1u <= kDoubleClickMillis - 1u) {
    OnCommand(kCommandOk);
    return;
  }
  DialogParts::PlaySelectionClick(*this);
  // Remembers this click as the possible first half of a double click; a different cell starts a
  // new pair.
  lastClickedCell = grid.selection;
  lastClickTime = now;
  ShowEffects();
  UpdatePageButtons();
  ShowPreview();
}

void AlchemyIngredient::Page(int32_t direction) {
  DialogParts::PlaySelectionClick(*this);
  const int32_t page = grid.columns * grid.rows;
  const int32_t target = grid.selection + direction * page;
  // Moves by a whole page and stops at the ends: from 70 of 95 entries with 40 to a page, the
  // target 110 becomes 94. The inner max keeps the upper bound at 0 for an empty grid, as clamp
  // needs bounds in order.
  grid.SetSelection(std::clamp(target, 0, std::max(grid.Count() - 1, 0)));
  UpdatePageButtons();
  ShowEffects();
  ShowPreview();
}

int32_t AlchemyIngredient::OnCommand(int32_t command) {
  switch (command) {
    case kCommandOk:
    case kCommandCancel:
    case kCommandClear:
      // The command is passed along so that choosing, cancelling and clearing remain distinct
      // results.
      DialogParts::Close(*this, command);
      return 0;
    case kCommandGrid:
      OnGridCommand();
      return 0;
    case kCommandNextPage:
      Page(1);
      return 0;
    case kCommandPreviousPage:
      Page(-1);
      return 0;
    default:
      return 0;
  }
}

void AlchemyIngredient::Layout() {
  // Layout also runs on a dialog that is already built, so the old children must go before the
  // same controls are added again.
  ClearChildren();
  backgroundImage = Picture("controls/general/background"_picture);
  backgroundPicture = nullptr;
  drawBackground = 1;
  const int32_t code = ScreenLayoutCode({"Dialogs/AlchemyIngredient", 84});
  const AlchemyIngredientShape shape = IngredientShapeOf(code);
  const int32_t screenW = Context().LogicalWidth();
  const int32_t screenH = Context().LogicalHeight();
  const SControlPictures& pictures = Context().Pictures();
  const int32_t Ht = font->GetTextHeight();
  const int32_t Hl = font->GetLineHeight();
  const Daxo::Image* corner = pictures.stoneBorder.pieces[0];
  // A missing corner picture counts as a border of no thickness.
  const int32_t cw = corner != nullptr ? corner->width : 0;
  const int32_t ch = corner != nullptr ? corner->height : 0;
  width = shape.width > 0 ? shape.width : screenW;
  height = shape.height > 0 ? shape.height : screenH;
  // Centres the dialog: a width of 1520 on a screen of 1920 starts at 200.
  x = (screenW - width) / 2;
  y = (screenH - height) / 2;
  centreOnScreen = 1;

  auto panelFrame = [&](SFrameCtrl& frame, int32_t fx, int32_t fy, int32_t fw, int32_t fh) {
    frame.AddToWindowAt(this, fx, fy, fw, fh, 0);
    frame.borderSet = &pictures.stone2Border;
    frame.edgeMask = SPanels::kAllEdges;
    frame.fill = 1;
    frame.fillColour = DialogParts::kListFill;
  };
  auto placeHeading = [&](SLabelCtrl& label, int32_t lx, int32_t ly, const char* text) {
    label.AddToWindowAt(this, lx, ly, font->GetTextWidth(text), Ht, 0);
    label.align = SLabelCtrl::kAlignLeft;
    label.topColour = kAlchemyIngredientWhite;
    label.bottomColour = DialogParts::kShade;
    label.SetText(text);
  };

  outerFrame.AddToWindowAt(this, x, y, width, height, 0);
  outerFrame.borderSet = &pictures.stoneBorder;
  outerFrame.edgeMask = SPanels::kAllEdges;
  outerFrame.fill = 0;

  // Each column brings its own line, and the added 8 make room for the closing one: 8 columns take
  // 8 * 124 + 8 = 1000 pixels.
  const int32_t gridW = shape.columns * kCellPitch + 8;
  const int32_t gridH = shape.rows * kCellPitch + 8;
  // Narrow shapes get the margin that centres the grid. With a corner of 16 pixels and 8 columns,
  // a width of 1520 gives 36 and the preview fits beside, as 36 + 1000 + 10 + 450 = 1496 is within
  // 1504; a width of 1050 gives 25 and the preview goes below.
  const int32_t margin = std::min(cw + 20, (width - gridW) / 2);
  placeHeading(heading, x + margin + 2, y + ch + 15, kHeading);
  // Beside the grid whenever it fits inside the border; below it only on the narrow shapes.
  const bool previewBeside = margin + gridW + 10 + kPreviewWidth <= width - cw;

  const Daxo::Image* line = pictures.borderSet8.pieces[0];
  const int32_t lineW = line != nullptr ? line->width : 8;
  const int32_t lineH = line != nullptr ? line->height : 8;
  grid.AddToWindowAt(this, x + margin, heading.y + Ht + 10, gridW, gridH, kCommandGrid);
  // The cell is what the line picture leaves of the pitch, so cell and line together stay at 124
  // and match the grid's width.
  grid.Setup(0xA0000000u, &pictures.selectBorder, &pictures.borderSet8, kCellPitch - lineW,
             kCellPitch - lineH, shape.columns, shape.rows, 0, 10, false);

  const int32_t belowGrid = grid.y + grid.height + 10;
  // The 140 pixels leave room for the two page buttons, which end 65 + 52 = 117 pixels from the
  // grid's left edge.
  const int32_t effectsX = grid.x + 140;
  // Below the grid the frame holds four lines of text; the 16 are the 8 pixels of inset at the top
  // and bottom.
  const int32_t previewH = previewBeside ? grid.height : 4 * Hl + 16;
  const int32_t effectsRight = previewBeside ? grid.x + grid.width + 10 + kPreviewWidth : grid.x + grid.width;
  panelFrame(effectsFrame, effectsX, belowGrid, effectsRight - effectsX, 2 * Hl + 16);
  if (previewBeside) {
    panelFrame(previewFrame, grid.x + grid.width + 10, grid.y, kPreviewWidth, previewH);
    placeHeading(previewHeading, previewFrame.x, heading.y, kPreviewHeading);
  } else {
    // Here the heading is placed first because the frame hangs from it; beside the grid it is the
    // reverse, as the heading takes its x from the frame.
    placeHeading(previewHeading, grid.x, effectsFrame.y + effectsFrame.height + 10, kPreviewHeading);
    panelFrame(previewFrame, grid.x, previewHeading.y + Ht + 10, grid.width, previewH);
  }
  preview.AddToWindowAt(this, previewFrame.x + 8, previewFrame.y + 8, previewFrame.width - 16,
                        previewFrame.height - 16, 0);
  preview.align = SLabelCtrl::kAlignLeft;
  preview.topColour = kAlchemyIngredientBody;
  preview.bottomColour = DialogParts::kShade;
  preview.SetText("");
  effectsText.AddToWindowAt(this, effectsFrame.x + 8, effectsFrame.y + 8, effectsFrame.width - 16, 2 * Hl, 0);
  effectsText.Setup(kAlchemyIngredientWhite, kAlchemyIngredientBody, 0xFF000000u, false, 0, 0,
                    kAlchemyIngredientWhite, kAlchemyIngredientWhite);
  effectsText.singleLineTitle = 1;

  previousPageButton.AddToWindowAt(this, grid.x, belowGrid, 52, 52, 0);
  previousPageButton.SetupIconPair(Picture("controls/inventory/moreup"_picture),
                                   Picture("controls/inventory/moreupp"_picture), kCommandPreviousPage, 0);
  nextPageButton.AddToWindowAt(this, grid.x + 65, belowGrid, 52, 52, 0);
  nextPageButton.SetupIconPair(Picture("controls/inventory/moredown"_picture),
                               Picture("controls/inventory/moredownp"_picture), kCommandNextPage, 0);

  // The 207 pixels are two buttons of 96 and a gap of 15, which centres the pair; the second
  // therefore starts 111 to the right of the first.
  okButton.AddToWindowAt(this, x + (width - 207) / 2, y + height - ch - 96, 96, 76, 0);
  okButton.SetupIconPair(Picture("controls/inventory/ok"_picture), Picture("controls/inventory/okp"_picture),
                         kCommandOk, 7);
  cancelButton.AddToWindowAt(this, okButton.x + 111, okButton.y, 96, 76, 0);
  cancelButton.SetupIconPair(Picture("controls/inventory/exit"_picture),
                             Picture("controls/inventory/exitp"_picture), kCommandCancel, 10);
  // Lines up the bottom edge with the taller cancel button: 76 - 52 puts it 24 pixels lower than
  // that button's top.
  clearButton.AddToWindowAt(this, heading.x, cancelButton.y + cancelButton.height - 52, 232, 52, 0);
  clearButton.SetupWithPicturePair(Picture("controls/general/stonebutton"_picture),
                                   Picture("controls/general/stonebuttonp"_picture), kClearCaption,
                                   kCommandClear, 0);
  clearButton.hotkeys.clear();
  clearButton.normalTopColour = kAlchemyIngredientBody;
  clearButton.normalBottomColour = 0xFF585858u;
  clearButton.pressedTopColour = kAlchemyIngredientWhite;
  clearButton.pressedBottomColour = 0xFF585858u;
}
