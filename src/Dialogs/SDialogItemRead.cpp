/*
 * Shows a book or letter as pages of text over a full-screen picture. Open picks the pictures for
 * the screen code, places the text panel and hangs the buttons off the page rectangle; SetText
 * then fills the panel and must come after it, since it also decides which page buttons show.
 * Commands arrive in OnCommand and wheel movement in OnWheel, and both turn pages through
 * TurnPage. Relayout repeats Open and SetText from the stored title and body.
 */
#include "Dialogs/SDialogItemRead.h"

#include "Controls/GameKey.h"
#include "Controls/SPanels.h"
#include "Core/GamePictures.h"
#include "Core/ResourcePicture.h"
#include "Daxo/Graphics/Image.h"
#include "Daxo/Memory/FatalError.h"
#include "Daxo/ResourceSystem/ResourceSystem.h"
#include "Game/SEngineManager.h"
#include "Game/SGameContext.h"
#include "Objects/SSounds.h"

namespace {

// The pictures of one screen layout code.
struct ReadLayout {
  const char* bookPicture;
  const char* letterBackground;
  const char* letterPicture;
  int32_t stretchW, stretchH;  // 0: the picture's own size; -1: the screen's size
};

// The default serves codes 28 and 30, since Open has already stopped on codes outside 19 to 30.
// Books use the first picture alone; letters lay the third over the second.
ReadLayout ReadLayoutOf(int32_t code) {
  switch (code) {
    case 19:
      return {"controls/inventory/background-book16x9"_picture, "controls/inventory/background16x9"_picture,
              "controls/inventory/background-quests16x9"_picture, 0, 0};
    case 20:
      return {"controls/inventory/background-book16x9"_picture, "controls/inventory/background16x10"_picture,
              "controls/inventory/background-quests16x9"_picture, -1, -1};
    case 21:
      return {"controls/inventory/background-book3x4"_picture, "controls/inventory/background3x4"_picture,
              "controls/inventory/background-quests3x4"_picture, 0, 0};
    case 22:
      return {"controls/inventory/background-book4x3"_picture, "controls/inventory/background4x3"_picture,
              "controls/inventory/background-quests4x3"_picture, 0, 0};
    case 23:
      return {"controls/inventory/background-book16x9"_picture, "controls/inventory/background16x9"_picture,
              "controls/inventory/background-quests16x9"_picture, 1920, 1080};
    case 24:
      return {"controls/inventory/background-book3x4"_picture, "controls/inventory/background9x16"_picture,
              "controls/inventory/background-quests9x16"_picture, 1080, 1920};
    case 25:
      return {"controls/inventory/background-book16x9"_picture, "controls/inventory/background16x10"_picture,
              "controls/inventory/background-quests16x9"_picture, 1728, 1080};
    case 26:
      return {"controls/inventory/background-book3x4"_picture, "controls/inventory/background10x16"_picture,
              "controls/inventory/background-quests9x16"_picture, 1080, 1728};
    case 27:
    case 29:
      return {"controls/inventory/background-bookI9x16"_picture, "controls/inventory/backgroundI9x16"_picture,
              "controls/inventory/background-questsI9x16"_picture, -1, -1};
    default:
      return {"controls/inventory/background-bookI16x9"_picture, "controls/inventory/backgroundI16x9"_picture,
              "controls/inventory/background-questsI16x9"_picture, -1, -1};
  }
}

// Whether every texel of the picture is opaque: drawn over the whole screen, it hides all beneath it.
bool IsOpaque(const Daxo::Image* image) {
  // Formats without alpha are opaque by nature, two others are scanned, and an unknown one counts
  // as not opaque. False is the cautious answer: the screen beneath is then still drawn.
  switch (image->format) {
    case Daxo::kImageBgrx8:
    case Daxo::kImageRgb565:
    case Daxo::kImagePvrtcRgb4:
    case Daxo::kImageEtc2Rgb8:
    case Daxo::kImageEtc2Srgb8:
      return true;
    case Daxo::kImageBgra8: {
      // Rows are stored at storedWidth, which may exceed the visible width: 900 visible of 1024
      // stored steps 4096 bytes a row and tests 900 texels. Data too short for that is answered
      // with false before a byte is read.
      const size_t stride = static_cast<size_t>(image->storedWidth) * 4;
      if (image->width > image->storedWidth || image->height > image->storedHeight ||
          image->pixels.size() < stride * static_cast<size_t>(image->height))
        return false;
      for (int32_t row = 0; row < image->height; ++row) {
        const uint8_t* texel = image->pixels.data() + stride * static_cast<size_t>(row);
        for (int32_t column = 0; column < image->width; ++column, texel += 4) {
          if (texel[3] != 255) return false;
        }
      }
      return true;
    }
    case Daxo::kImageDxt1: {
      // A block whose first colour is not above its second codes index 3 as a clear texel.
      const size_t blocks = static_cast<size_t>((image->storedWidth + 3) / 4) *
                            static_cast<size_t>((image->storedHeight + 3) / 4);
      // Each 4x4 block takes 8 bytes: a 10x6 picture has 3 * 2 = 6 blocks and needs 48 bytes.
      if (image->storedWidth <= 0 || image->storedHeight <= 0 || image->pixels.size() < blocks * 8)
        return false;
      for (size_t b = 0; b < blocks; ++b) {
        const uint8_t* block = image->pixels.data() + 8 * b;
        const uint32_t colour0 = block[0] | (uint32_t(block[1]) << 8);
        const uint32_t colour1 = block[2] | (uint32_t(block[3]) << 8);
        if (colour0 > colour1) continue;
        // Bytes 4 to 7 hold sixteen two-bit indices. A byte of 0xC0 gives 3 at shift 6, so that
        // texel is clear and the picture is not opaque.
        for (int i = 4; i < 8; ++i) {
          for (int shift = 0; shift < 8; shift += 2) {
            if (((block[i] >> shift) & 3) == 3) return false;
          }
        }
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

SDialogItemRead::SDialogItemRead() = default;

SDialogItemRead::~SDialogItemRead() = default;

void SDialogItemRead::Open() {
  ClearChildren();
  SGameContext context = Context();
  const int32_t code = context.ScreenLayoutCode();
  if (code < 19 || code > 30) FATAL_ERROR("Dialogs/SDialogItemRead", 64);
  // A box that was never attached has no font to measure its text with.
  messageBox.Attach(game);
  x = 0;
  y = 0;
  width = context.LogicalWidth();
  height = context.LogicalHeight();
  const bool letter = IsLetter();
  context.Sounds().Play(letter ? "bsnd_letteropenclose" : "bsnd_bookopen", 10, false);

  const ReadLayout at = ReadLayoutOf(code);
  backgroundPicture = nullptr;
  bool pageCovers = false;
  int32_t px = 0;
  int32_t py = 0;
  // The page starts as the whole window, which a stretch of -1 and code 19's book keep; the other
  // cases set their own size below. The text panel and Close button are then placed from this
  // rectangle.
  int32_t pw = width;
  int32_t ph = height;
  if (code == 19 && !letter) {
    // The book spread is the window's own background.
    backgroundImage = Picture(at.bookPicture);
    drawBackground = 1;
  } else {
    if (letter) {
      backgroundImage = Picture(at.letterBackground);
      drawBackground = 1;
    } else {
      backgroundImage = nullptr;
      drawBackground = 0;
    }
    const char* pictureId = letter ? at.letterPicture : at.bookPicture;
    const Daxo::Image* image = Picture(pictureId);
    if (at.stretchW == 0) {
      pw = image->width;
      ph = image->height;
      // Code 19's letter sits at the top centre; the others at the corner.
      if (code == 19) px = (width - pw) / 2;
    } else if (at.stretchW > 0) {
      pw = at.stretchW;
      ph = at.stretchH;
    }
    pagePicture.CreateFromName(this, pictureId, px, py, pw, ph);
    // The page must match the window exactly to count. Code 23 stretches to 1920 by 1080, so on a
    // logical screen of another size the page alone doesn't cover what lies beneath.
    pageCovers = px == 0 && py == 0 && pw == width && ph == height && IsOpaque(image);
  }
  // An opaque book or letter over the whole screen hides the screen that opened it: that is not drawn.
  coversScreen =
      (drawBackground != 0 && backgroundImage != nullptr && IsOpaque(backgroundImage)) || pageCovers;

  int32_t closeX = 0;
  int32_t closeY = 0;
  // The panel's right edge ends 30 left of the Close button in all four cases. For a code 23 book
  // the page is 1920 by 1080: text runs from 160 to 160 + 1564 = 1724, and Close is at 1920 - 166
  // = 1754.
  if (code <= 26) {
    if (letter)
      textPanel.AddToWindowAt(this, px + 100, py + 70, pw - 286, ph - 140, 0);
    else
      textPanel.AddToWindowAt(this, px + 160, py + 70, pw - 356, ph - 140, 0);
    closeX = letter ? px + pw - 156 : px + pw - 166;
    closeY = py + ph - 126;
  } else {
    if (letter)
      textPanel.AddToWindowAt(this, px + 100, py + 50, pw - 286, ph - 100, 0);
    else
      textPanel.AddToWindowAt(this, px + 150, py + 50, pw - 336, ph - 100, 0);
    closeX = px + pw - 156;
    closeY = py + ph - 116;
  }
  if (letter)
    textPanel.Setup(0xff151c34u, 0xff151c34u, 0xff95c8e5u, false, 0, 0, 0xffffffffu, 0xffffffffu);
  else
    // The title in the body's dark ink: the page under it must be light for the body, and a pale
    // title could not be read there.
    textPanel.Setup(0xff151c34u, 0xff151c34u, 0xff5a8a87u, false, 0, 0, 0xffffffffu, 0xffffffffu);
  textPanel.gapAfterTitle = 1;

  closeButton.AddToWindowAt(this, closeX, closeY, 96, 76, 0);
  closeButton.SetupIconPair(Picture("controls/inventory/bookok"_picture),
                            Picture("controls/inventory/bookokp"_picture), kCommandClose, kKeyUse);
  closeButton.hotkeys.push_back(kKeyCancel);

  // The page buttons stand above Close by default: next spans closeY - 82 to closeY - 30, and
  // previous ends 20 above it. Codes 28 and 30 have larger buttons and keep the gap of 30; codes
  // 27 and 29 put both in a row from the text panel's left edge, so the panel must be placed
  // first.
  int32_t prevX = closeX;
  int32_t prevY = closeY - 154;
  int32_t nextX = closeX;
  int32_t nextY = closeY - 82;
  int32_t size = 52;
  if (code == 28 || code == 30) {
    size = 76;
    prevY = closeY - 197;
    nextY = prevY + 76 + 15;
  } else if (code == 27 || code == 29) {
    size = 76;
    prevX = textPanel.x;
    prevY = closeY;
    nextX = prevX + 76 + 15;
    nextY = closeY;
  }
  previousButton.AddToWindowAt(this, prevX, prevY, size, size, 0);
  previousButton.SetupIconPair(Picture("controls/inventory/spellmoreup"_picture),
                               Picture("controls/inventory/spellmoreupp"_picture), kCommandPreviousPage,
                               kKeyForward);
  previousButton.hotkeys.push_back(kKeyPageUp);
  nextButton.AddToWindowAt(this, nextX, nextY, size, size, 0);
  nextButton.SetupIconPair(Picture("controls/inventory/spellmoredown"_picture),
                           Picture("controls/inventory/spellmoredownp"_picture), kCommandNextPage, kKeyBack);
  nextButton.hotkeys.push_back(kKeyPageDown);
}

// Null arguments become empty strings. The body is stored as given and variables are expanded in a
// copy, so Relayout expands them again from the source text; the title is shown unexpanded. The
// page returns to 0 before the buttons are updated, as they depend on it.
void SDialogItemRead::SetText(const char* newTitle, const char* newBody) {
  title = newTitle != nullptr ? newTitle : "";
  body = newBody != nullptr ? newBody : "";
  std::string shown = body;
  if (SEngineManager* engine = Context().EngineManager()) engine->ExpandTextVariables(shown);
  textPanel.SetText(title.c_str(), shown.c_str(), false, false);
  textPanel.page = 0;
  UpdatePageButtons();
}

// Pages count from 0 inside and from 1 in the result. With 3 pages, page 2 hides the next button,
// as 2 + 1 < 3 fails, and returns 3. A single page hides both buttons.
int32_t SDialogItemRead::UpdatePageButtons() {
  auto show = [](SCtrl& control, bool visible) {
    if (visible)
      control.state |= SCtrl::kVisible;
    else
      control.state &= uint16_t(~SCtrl::kVisible);
  };
  show(previousButton, textPanel.page > 0);
  show(nextButton, textPanel.page + 1 < textPanel.PageCount());
  return textPanel.page + 1;
}

void SDialogItemRead::ShowMessageBox(const char* text) {
  SPanels::ShowMessageBox(Context(), text, SMessageBox::kOk, &messageText, &messageBox);
  messageBox.modalChild = nullptr;
  messageBox.hoveredControl = nullptr;
  modalChild = &messageBox;
  messageBox.parent = this;
  hoveredControl = nullptr;
}

// The sound plays even if the page can't turn. OnWheel tests the range itself before calling, so
// the wheel is silent at either end.
void SDialogItemRead::TurnPage(int32_t step) {
  Context().Sounds().Play("bsnd_bookpage", 10, false);
  if (step < 0 && textPanel.page > 0) --textPanel.page;
  if (step > 0 && textPanel.page + 1 < textPanel.PageCount()) ++textPanel.page;
  UpdatePageButtons();
}

int32_t SDialogItemRead::OnCommand(int32_t command) {
  switch (command) {
    case kCommandPreviousPage:
      TurnPage(-1);
      return 0;
    case kCommandNextPage:
      TurnPage(1);
      return 0;
    case kCommandClose:
      Context().Sounds().Play(IsLetter() ? "bsnd_letteropenclose" : "bsnd_bookclose", 10, false);
      if (parent != nullptr) parent->OnCommand(kCommandClose);
      return 0;
    case 1:
      modalChild = nullptr;
      hoveredControl = nullptr;
      return 0;
    default:
      return 0;
  }
}

// Movement below 120 is dropped rather than added up, and one large step of 360 still turns a
// single page.
int32_t SDialogItemRead::OnWheel(int32_t px, int32_t py, int32_t delta, bool leftHeld) {
  if (modalChild != nullptr) return SWindow::OnWheel(px, py, delta, leftHeld);
  if (delta >= 120 && textPanel.page > 0)
    TurnPage(-1);
  else if (delta <= -120 && textPanel.page + 1 < textPanel.PageCount())
    TurnPage(1);
  return 0;
}

// Copies are passed because SetText overwrites title and body while reading its arguments. The
// reader lands on the first page again, because SetText resets it.
void SDialogItemRead::Relayout() {
  const std::string keptTitle = title;
  const std::string keptBody = body;
  Open();
  SetText(keptTitle.c_str(), keptBody.c_str());
  if (modalChild == &messageBox) messageBox.Relayout();
}
