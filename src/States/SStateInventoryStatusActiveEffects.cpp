// The active-effects sub-page: the effect categories that hold effects of the filter, then the
// diseases, and one line per effect of the selected row. Also the list-and-description shape that
// this sub-page and the abilities sub-page share.
#include <cstdlib>
#include <string>

#include "Core/NumberText.h"
#include "Core/SFont.h"
#include "Core/String.h"
#include "Daxo/Memory/FatalError.h"
#include "Game/SControlPictures.h"
#include "Game/SDiseaseLookup.h"
#include "Game/SGameContext.h"
#include "Game/SPlayer.h"
#include "Game/SPlayerEffect.h"
#include "Objects/SAbility.h"
#include "Objects/SAttribute.h"
#include "Objects/SAttributes.h"
#include "Objects/SDiseaseType.h"
#include "Objects/SItemType.h"
#include "Objects/SSkill.h"
#include "Objects/SSkills.h"
#include "Objects/SSpell.h"
#include "Objects/SSpells.h"
#include "States/PageArrows.h"
#include "States/SStateInventory.h"

namespace {

constexpr uint32_t kActiveEffectsTitleTop = 0xffc8c8c8u;
constexpr uint32_t kActiveEffectsTitleBottom = 0xff161616u;
constexpr uint32_t kActiveEffectsListFill = 0xa0000000u;

// Texts of the game's language in the font's code page.
constexpr const char* kActiveEffectsTitle = "Active Effects:";
constexpr const char* kFilterTitle = "Montrer:";
// The index is the filter number that Passes tests, so captions and commands must keep the same
// order.
constexpr const char* kActiveEffectsFilterCaptions[3] = {"Temporaire", "Permanent", "Tout"};
constexpr int32_t kFilterCommands[3] = {SStateInventory::kCommandEffectTemporary,
                                        SStateInventory::kCommandEffectPermanent,
                                        SStateInventory::kCommandEffectAll};
// A translation has to keep %u before %s, since the arguments are passed in that order.
constexpr const char* kMinutesLeft = " (encore %u minute%s)";
constexpr const char* kFromSpell = "(sort %s)";
constexpr const char* kFromDisease = "(maladie %s)";
constexpr const char* kUnknownDisease = "maladie inconnue";
constexpr const char* kUnknownSpell = "sort inconnu";
constexpr const char* kSpellShield = "Bouclier de sorts";
constexpr const char* kCategory18 = "Actif";
constexpr const char* kParalysed = "Napa$u{";
// The minus sign is part of the text, so the number put in has to be a magnitude.
constexpr const char* kLifeLost = "-%u points de vie";

// An effect lasts as long as its source when that is worn equipment, a disease or an ability. Any
// other source kind counts as temporary.
bool IsPermanent(uint8_t sourceKind) {
  return sourceKind == SPlayer::kSourceWorn || sourceKind == SPlayer::kSourceDisease ||
         sourceKind == SPlayer::kSourceAbility;
}

// Whether an effect shows under a filter: 0 temporary, 1 permanent, 2 all.
bool Passes(const SPlayerEffect& effect, int32_t filter) {
  if (filter == 2) return true;
  // Under filter 1 the effect must be permanent, under 0 it must not be. A worn item's effect
  // gives true == true under filter 1 and passes, but true == false under filter 0 and is dropped.
  return IsPermanent(effect.sourceKind) == (filter == 1);
}

// Keeps null names away from the %s formats and the text setters.
const char* Or(const char* text, const char* fallback) {
  return text != nullptr ? text : fallback;
}

}  // namespace

// ---- The shared shape

void SStateInventory::PlaceSheetList(const SheetListLayout& at, const SheetListControls& c) {
  // Works from top to bottom: title, list frame, list and its arrows, then text frame, text and
  // its arrows. Each frame is placed before its contents, because they take their position from
  // it. With titleY 170, T 20, titleGap 10, 5 rows and L 24, the list frame starts at 200 and is
  // 136 high, so with textGap 20 the text frame starts at 356.
  SControlPictures& pictures = Context().Pictures();
  const int32_t T = font->GetTextHeight();
  const int32_t L = font->GetLineHeight();
  auto frame = [&](SFrameCtrl& control, int32_t px, int32_t py, int32_t w, int32_t h) {
    control.AddToWindowAt(this, px, py, w, h, 0);
    control.borderSet = &pictures.borderSet8;
    control.edgeMask = 15;
    control.fill = 0;
  };
  auto arrows = [&](SButtonCtrl& down, SButtonCtrl& up, const SFrameCtrl& against, int32_t downId,
                    int32_t upId) {
    // The down button ends level with the frame's bottom edge, and the up button starts arrowStep
    // above it. With arrow 52 and arrowStep 64, 12 pixels stay free between the two.
    const int32_t ax = against.x + against.width + at.arrowGap;
    const int32_t downY = against.y + against.height - at.arrow;
    down.AddToWindowAt(this, ax, downY, at.arrow, at.arrow, downId);
    down.SetupIconSet(pictures.moreDownButton, downId, 0);
    up.AddToWindowAt(this, ax, downY - at.arrowStep, at.arrow, at.arrow, upId);
    up.SetupIconSet(pictures.moreUpButton, upId, 0);
  };

  c.title->AddToWindowAt(this, at.titleX, at.titleY, 300, T, 0);
  c.title->align = SLabelCtrl::kAlignLeft;
  c.title->topColour = kActiveEffectsTitleTop;
  c.title->bottomColour = kActiveEffectsTitleBottom;
  c.title->SetText(c.titleText);
  // The extra 16 covers the 8 pixel inset above and below, so the list inside has room for exactly
  // the given number of line heights.
  frame(*c.listFrame, at.titleX, at.titleY + T + at.titleGap, at.listW, at.rows * L + 16);
  c.list->AddToWindowAt(this, c.listFrame->x + 8, c.listFrame->y + 8, c.listFrame->width - 16,
                        c.listFrame->height - 16, c.listId);
  c.list->Setup(0xffc8c8c8u, kActiveEffectsListFill, nullptr);
  arrows(*c.listDown, *c.listUp, *c.listFrame, c.listDownId, c.listUpId);
  frame(*c.textFrame, at.titleX, c.listFrame->y + c.listFrame->height + at.textGap, at.textW, at.textH);
  c.text->AddToWindowAt(this, c.textFrame->x + 8, c.textFrame->y + 8, c.textFrame->width - 16,
                        c.textFrame->height - 16, 0);
  c.text->Setup(0xffffffffu, 0xffc8c8c8u, kActiveEffectsListFill, true, 2, 2, 0xffffffffu, 0xffffffffu);
  arrows(*c.textDown, *c.textUp, *c.textFrame, c.textDownId, c.textUpId);
}

// ---- Layouts

void SStateInventory::LayoutActiveEffects() {
  // Selects the placement for the screen code and then marks the active filter. Filling the list
  // is left to SetEffectFilter, which LayoutCharacterTab calls next.
  const int32_t code = Context().ScreenLayoutCode();
  switch (code) {
    case 19:
    case 20:
    case 22:
    case 23:
      LayoutActiveEffects19();
      break;
    // Code 25 stands apart from 19 because its list and text are wider, while the abilities
    // sub-page treats both alike.
    case 25:
      LayoutActiveEffects25();
      break;
    case 21:
    case 24:
    case 26:
      LayoutActiveEffects21();
      break;
    case 27:
      LayoutActiveEffects27();
      break;
    case 28:
    case 30:
      LayoutActiveEffects28();
      break;
    case 29:
      LayoutActiveEffects29();
      break;
    default:
      FATAL_ERROR("States/SStateInventoryStatusActiveEffects", 51);
  }
  for (int32_t i = 0; i < 3; ++i) {
    // The choices were just set up again, so the mark is put on the current filter and taken off
    // the others.
    if (i == effectFilter)
      effectFilterChoices[i].state |= SCtrl::kHighlighted;
    else
      effectFilterChoices[i].state &= uint16_t(~SCtrl::kHighlighted);
  }
}

// Adds the filter heading and its three choices to the shared shape. They stand to the right of
// the list frame, so the shape has to be placed first.
void SStateInventory::PlaceEffectsPage(const SheetListLayout& at, int32_t filterGap, bool filterAtTitle) {
  PlaceSheetList(
      at, {&effectTitle, kActiveEffectsTitle, &effectListFrame, &effectList, kCommandEffectList,
           &effectListDown, &effectListUp, kCommandEffectListDown, kCommandEffectListUp, &effectTextFrame,
           &effectText, &effectTextDown, &effectTextUp, kCommandEffectTextDown, kCommandEffectTextUp});
  const int32_t T = font->GetTextHeight();
  const int32_t L = font->GetLineHeight();
  // For code 19 this is 170 + 400 + 150 = 720, for code 27 it is 10 + 400 + 95 = 505.
  const int32_t fx = effectListFrame.x + effectListFrame.width + filterGap;
  // The heading lines up either with the page title or with the top of the list frame.
  const int32_t fy = filterAtTitle ? effectTitle.y : effectListFrame.y;
  effectFilterTitle.AddToWindowAt(this, fx, fy, 300, T, 0);
  effectFilterTitle.align = SLabelCtrl::kAlignLeft;
  effectFilterTitle.topColour = kActiveEffectsTitleTop;
  effectFilterTitle.bottomColour = kActiveEffectsTitleBottom;
  effectFilterTitle.SetText(kFilterTitle);
  for (int32_t i = 0; i < 3; ++i) {
    SChoiceCtrl& choice = effectFilterChoices[i];
    // The heading takes the first line and choice i the line i + 1 below it. With fy 200 and L 24
    // the choices sit at 224, 248 and 272.
    choice.AddToWindowAt(this, fx, fy + L * (i + 1), 300, T, kFilterCommands[i]);
    choice.SetupBulleted(kActiveEffectsFilterCaptions[i], kFilterCommands[i], 0xffc8c8c8u, 0xff1affffu,
                         0xff585858u);
    // Replaces whatever width and height the setup left, so all three choices share one size.
    choice.width = 300;
    choice.height = T;
  }
}

void SStateInventory::LayoutActiveEffects19() {
  PlaceEffectsPage({170, 170, 10, 400, 5, 52, 64, 10, 20, 1000, 500}, 150, false);
}

// The wider list moves the filter column to 170 + 800 + 150 = 1120.
void SStateInventory::LayoutActiveEffects25() {
  PlaceEffectsPage({170, 170, 10, 800, 5, 52, 64, 10, 20, 1200, 500}, 150, false);
}

void SStateInventory::LayoutActiveEffects21() {
  PlaceEffectsPage({20, 280, 10, 400, 5, 52, 64, 10, 20, 940, 570}, 150, false);
}

void SStateInventory::LayoutActiveEffects27() {
  PlaceEffectsPage({10, 260, 10, 400, 5, 76, 91, 5, 20, 650, 570}, 95, true);
}

// Serves codes 28 and 30 alike, with the filter column at 140 + 400 + 150 = 690.
void SStateInventory::LayoutActiveEffects28() {
  PlaceEffectsPage({140, 150, 5, 400, 4, 76, 91, 5, 10, 850, 290}, 150, true);
}

void SStateInventory::LayoutActiveEffects29() {
  PlaceEffectsPage({10, 215, 5, 400, 5, 76, 91, 5, 10, 650, 460}, 95, true);
}

// ---- The list and the description

void SStateInventory::SetEffectFilter(int32_t filter) {
  // Stored before the list is filled, because FillEffectList and ShowEffectDescription both read
  // effectFilter.
  effectFilter = filter;
  for (int32_t i = 0; i < 3; ++i) {
    if (i == filter)
      effectFilterChoices[i].state |= SCtrl::kHighlighted;
    else
      effectFilterChoices[i].state &= uint16_t(~SCtrl::kHighlighted);
  }
  FillEffectList();
}

// Gives one row to each category that has at least one effect passing the filter, then adds the
// diseases. A category row's key is its number in digits and a disease row's key is the disease
// name, and ShowEffectDescription tells the rows apart by that.
void SStateInventory::FillEffectList() {
  const SPlayer& player = Context().Player();
  effectList.Clear();
  // Category 0 gets no row. ShowEffectDescription uses it for keys that are not a category number.
  for (int c = 1; c < SPlayer::kEffectCategories; ++c) {
    for (const auto& effect : player.effects[c]) {
      if (effect == nullptr || !Passes(*effect, effectFilter)) continue;
      std::string key;
      String::Format(key, "%u", unsigned(c));
      effectList.AddItem(key.c_str(), player.GetCategoryName(c), 0);
      // One passing effect is enough for a row, and going on would list the category once per
      // effect.
      break;
    }
  }
  // Diseases count as permanent, so they are left out only under the temporary filter.
  if (effectFilter != 0) {
    for (const SDiseaseType* disease : player.diseases) {
      if (disease == nullptr) continue;
      const char* name = Or(disease->name.name, "");
      // Without a display name the row shows the internal name that also serves as its key.
      effectList.AddItem(name, Or(disease->displayName, name), 0);
    }
  }
  effectList.visibleRows = effectList.rowHeight > 0 ? effectList.height / effectList.rowHeight : 0;
  effectList.top = 0;
  effectList.selection = effectList.rows.empty() ? -1 : 0;
  ShowEffectDescription();
  UpdateEffectListArrows();
  // ShowEffectDescription has paths that return before the text arrows are updated, so a fresh
  // list updates them here.
  UpdateEffectTextArrows();
}

// Takes a single 100 off values beyond 100 in either direction: 130 becomes 30, -130 becomes -30,
// and 100 itself stays. The result can still exceed 100, as 250 becomes 150.
int32_t SStateInventory::FoldPercent(int32_t value) {
  if (value < -100) return value + 100;
  if (value > 100) return value - 100;
  return value;
}

// Builds one line per effect, made of the value, the remaining time and the source. The selected
// row's key decides whether the text ends as a category or as a disease.
void SStateInventory::ShowEffectDescription() {
  UpdateEffectListArrows();
  if (!effectList.HasValidSelection()) {
    effectText.SetText("", "", false, false);
    return;
  }
  SGameContext context = Context();
  const SPlayer& player = context.Player();
  const std::string& key = effectList.rows[size_t(effectList.selection)].key;
  // A disease's name need not start with a letter: digits read past the lists count as category 0.
  int c = 0;
  if (!key.empty() && key[0] >= '0' && key[0] <= '9') {
    const long number = std::strtol(key.c_str(), nullptr, 10);
    c = number >= 0 && number < SPlayer::kEffectCategories ? int(number) : 0;
  }
  std::string body;
  // For a disease row c is 0, so the lines come from category 0 and the disease's own effects are
  // added after the loop.
  for (const auto& effect : player.effects[c]) {
    if (effect == nullptr || !Passes(*effect, effectFilter)) continue;
    const int32_t v = effect->value;
    // Only the percentage cases use the folded value; the plain numbers show v as stored.
    const int32_t folded = FoldPercent(v);
    const char* name = effect->name.name;
    std::string line;
    switch (c) {
      case 1: {
        // In categories 1 and 2 the parameter is the id of the skill or attribute the value
        // applies to.
        const SSkill* skill = context.Skills().GetSkill(effect->parameter);
        String::Format(line, "%+d %s", v, Or(skill->name, ""));
        break;
      }
      case 2: {
        const SAttribute* attribute = context.Attributes().GetAttribute(effect->parameter);
        String::Format(line, "%+d %s", v,
                       attribute != nullptr ? Or(attribute->name, "") : "Attribut inconnu");
        break;
      }
      case 7:
      case 8:
      case 11:
      case 12:
      case 15:
      case 16:
        // The format writes the sign itself, so 15 is shown as +15%.
        String::Format(line, "%+d%%", folded);
        break;
      case 9: {
        // Here the effect's name is the key of the disease it acts on. In categories 13 and 14 it
        // is the key of a spell.
        const SDiseaseType* disease = SDiseaseLookup::Find(*game, name);
        String::Format(line, "%+d%% %s", folded,
                       disease != nullptr ? Or(disease->displayName, "") : kUnknownDisease);
        break;
      }
      case 13:
      case 14: {
        const SSpell* spell = name != nullptr ? SGameContext::Spells(*game).Find(name) : nullptr;
        String::Format(line, "%+d%% %s", folded,
                       spell != nullptr ? Or(spell->displayName, "") : kUnknownSpell);
        break;
      }
      case 17:
        line = kSpellShield;
        break;
      case 18:
        line = kCategory18;
        break;
      case 19:
        String::Format(line, "%u%%", unsigned(folded));
        break;
      case 21:
        line = kParalysed;
        break;
      case 22:
        line = "Maladie";
        break;
      case 23:
      case 24:
        // The text already carries the minus, so 5 and -5 both read as -5 points.
        String::Format(line, kLifeLost, unsigned(v < 0 ? -v : v));
        break;
      default:
        String::Format(line, "%+d", v);
        break;
    }
    const uint8_t kind = effect->sourceKind;
    // Time is shown only for used items, spells and monsters, and only while minutes remain. One
    // minute gives "(encore 1 minute)" and twelve give "(encore 12 minutes)".
    if (effect->minutes != 0 &&
        (kind == SPlayer::kSourceUsed || kind == SPlayer::kSourceSpell || kind == SPlayer::kSourceMonster)) {
      std::string note;
      String::Format(note, kMinutesLeft, unsigned(effect->minutes), effect->minutes == 1 ? "" : "s");
      line += note;
    }
    // Separates the source from what precedes it. For kinds without a source text, such as
    // monsters, the line simply ends in this space.
    line += ' ';
    std::string source;
    // The source pointer has no type of its own here, so sourceKind must agree with the object it
    // points to. A wrong pair would make the casts below read one type as another.
    switch (kind) {
      case SPlayer::kSourceWorn:
      case SPlayer::kSourceUsed: {
        const auto* type = static_cast<const SItemType*>(effect->source);
        const char* shown = type != nullptr ? Or(type->displayName, "") : "";
        String::Format(source, kind == SPlayer::kSourceWorn ? "(%s)" : "(%s potion)", shown);
        break;
      }
      case SPlayer::kSourceSpell: {
        const auto* spell = static_cast<const SSpell*>(effect->source);
        String::Format(source, kFromSpell, spell != nullptr ? Or(spell->displayName, "") : "");
        break;
      }
      case SPlayer::kSourceDisease: {
        const auto* disease = static_cast<const SDiseaseType*>(effect->source);
        String::Format(source, kFromDisease, disease != nullptr ? Or(disease->displayName, "") : "");
        break;
      }
      case SPlayer::kSourceAbility: {
        const auto* ability = static_cast<const SAbility*>(effect->source);
        String::Format(source, "(%s abilet$)", ability != nullptr ? Or(ability->displayName, "") : "");
        break;
      }
      default:
        break;
    }
    line += source;
    body += line;
    // Each effect, including the last, ends its line with a carriage return.
    body += '\r';
  }
  // The key is tried as a disease name only under the filters that list diseases. When no disease
  // is found, the category text below is used.
  if (effectFilter != 0) {
    if (const SDiseaseType* disease = SDiseaseLookup::Find(*game, key.c_str())) {
      std::string effects;
      disease->DescribeEffects(*game, effects);
      body += effects;
      effectText.SetText(Or(disease->displayName, ""), body.c_str(), false, false);
      return;
    }
  }
  // Converted once, after all lines are joined, so every digit of the body is covered. The title
  // is passed unconverted.
  NumberText::UseNumberGlyphs(body);
  effectText.SetText(player.GetCategoryName(c), body.c_str(), false, false);
  UpdateEffectTextArrows();
}

void SStateInventory::UpdateEffectListArrows() {
  PageArrows::ForList(effectList, effectListUp, effectListDown);
}

void SStateInventory::UpdateEffectTextArrows() {
  PageArrows::ForText(effectText, effectTextUp, effectTextDown);
}

// OnCharacterCommand asks this handler before the abilities one, and true means the command is
// used up.
bool SStateInventory::OnEffectsCommand(int32_t command) {
  switch (command) {
    case kCommandEffectList:
      // The list sends its own id, and the text then follows the row selected at that moment.
      ShowEffectDescription();
      return true;
    case kCommandEffectListUp:
    case kCommandEffectListDown:
      if (command == kCommandEffectListUp)
        effectList.PageUp();
      else
        effectList.PageDown();
      UpdateEffectListArrows();
      // Rebuilds the text for the row that is selected after the page step.
      ShowEffectDescription();
      return true;
    case kCommandEffectTextUp:
      if (effectText.page > 0) --effectText.page;
      UpdateEffectTextArrows();
      return true;
    case kCommandEffectTextDown:
      // Stops at the last page: with 2 pages, page 0 moves to 1 and page 1 stays.
      if (effectText.page + 1 < effectText.PageCount()) ++effectText.page;
      UpdateEffectTextArrows();
      return true;
    case kCommandEffectTemporary:
      // Changing the filter rebuilds the list and selects its first row again.
      SetEffectFilter(0);
      return true;
    case kCommandEffectPermanent:
      SetEffectFilter(1);
      return true;
    case kCommandEffectAll:
      SetEffectFilter(2);
      return true;
    default:
      return false;
  }
}
