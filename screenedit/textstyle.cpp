/*
 * Turns text styles into the words and colours that dialogs show, and applies edits to a list of
 * styles or to a single one. StyleListModelC edits its own copies: SetStyles takes them in and
 * GetStyles writes them out, so the caller's table stays as it was until then. Adding runs from
 * NewStyle, which only prepares a record, to Append, which stores it. AcceptStyleDetail fills one
 * record from the control values and leaves the list alone.
 */
#include "screenedit/textstyle.h"

#include <cstdio>
#include <cstdlib>

#include "core/fontlist.h"
#include "core/strutil.h"
#include "platform/text/cp932.h"

using platform::text::Sjis;

// ---- Texts ----------------------------------------------------------------------------------------

std::string StyleSizeText(int tenths) {
  // Long arithmetic: the magnitude of the smallest int does not fit an int.
  const long long value = tenths;
  const long long magnitude = std::llabs(value);
  // The sign is written apart because -5 / 10 is 0 and would lose it. For 105 the division gives
  // "10" and the remainder ".5"; for 120 the remainder is 0, so the text is just "12".
  std::string text = value < 0 ? "-" : "";
  text += std::to_string(magnitude / 10);
  if (magnitude % 10 != 0) text += "." + std::to_string(magnitude % 10);
  return text;
}

bool ParseStyleSize(std::string_view text, int& tenths) {
  // The last argument below asks for one decimal place, so "10.5" reads as 105.
  if (text.empty()) return false;
  return ParseFixedPoint(text, tenths, 1);
}

std::string StyleWordsText(int bold, int italic, int underline) {
  std::string words;
  const std::string comma = Sjis("、");
  for (const auto& [set, word] : {std::pair{bold, "太"}, std::pair{italic, "斜"}, std::pair{underline, "線"}}) {
    if (!set) continue;
    // The separator goes in front of every word but the first, so bold with underline gives "太、線"
    // with no stray comma.
    if (!words.empty()) words += comma;
    words += Sjis(word);
  }
  return words;
}

std::string AlignmentText(int align) {
  switch (align) {
    case 1: return Sjis("中央揃え");
    case 2: return Sjis("右寄せ");
    default: return Sjis("左寄せ");
  }
}

const std::vector<std::string>& AlignmentChoices() {
  // The position of each entry must equal its alignment code in AlignmentText, because
  // AcceptStyleDetail stores the combo's index as the alignment itself. The list is built on the
  // first call and lives on, so the returned reference stays valid.
  static const std::vector<std::string> choices = {Sjis("左寄せ"), Sjis("中央揃え"), Sjis("右寄せ")};
  return choices;
}

int AlignmentChoiceFor(int align) { return align >= 0 && align <= 2 ? align : 0; }

std::string StyleDetailTitle(int mode) { return Sjis(mode == 1 ? "新しいｽﾀｲﾙの作成" : "ｽﾀｲﾙの編集"); }

int FindStyleFace(const FontListC& fonts, const std::string& face) {
  for (int i = 0; i < fonts.GetCount(); ++i) {
    const char* name = fonts.GetFaceName(i);
    // The null test must come first: comparing a std::string with a null pointer is undefined.
    if (name && face == name) return i;
  }
  return -1;
}

int SizeFromSlider(int pos) { return pos > 0 ? pos : 1; }

// ---- The list dialog ----------------------------------------------------------------------------

StyleFormatViewC DescribeStyle(const StrStyleInfoC* style) {
  StyleFormatViewC view;
  if (!style) return view;
  // The indexes 0 to 5 used below follow the order of StyleAttribute, so a new or moved attribute
  // has to change in both places. Values are taken over whatever their flag says.
  int enabled[kStyleAttributeCount] = {};
  int size = 0, bold = 0, italic = 0, underline = 0, align = 0;
  style->GetFont(&enabled[0], &view.face);
  style->GetSize(&enabled[1], &size);
  style->GetStyle(&enabled[2], &bold, &italic, &underline);
  style->GetColor(&enabled[3], nullptr);
  style->GetBackColor(&enabled[4], nullptr, nullptr);
  style->GetAlign(&enabled[5], &align);
  for (int i = 0; i < kStyleAttributeCount; ++i) view.enabled[i] = enabled[i] != 0;
  view.size = StyleSizeText(size);
  view.words = StyleWordsText(bold, italic, underline);
  view.align = AlignmentText(align);
  return view;
}

StyleSwatchC TextColorSwatch(const StrStyleInfoC* style, COLORREF empty) {
  StyleSwatchC swatch{empty, false};
  if (style) style->GetColor(nullptr, &swatch.fill);
  return swatch;
}

StyleSwatchC BackColorSwatch(const StrStyleInfoC* style, COLORREF empty) {
  if (!style) return {empty, false};
  int none = 0;
  COLORREF color = 0;
  style->GetBackColor(nullptr, &none, &color);
  // The "none" flag wins over any colour the style reports with it.
  if (none) return {0xFFFFFF, true};
  return {color, false};
}

StyleControlStatesC StyleControlStates(int count) {
  StyleControlStatesC states;
  // With 0 styles only add is on, with 10 only list, and from 1 to 9 all three.
  states.list = count >= 1;
  states.add = count < kMaxStyles;
  states.copy = count >= 1 && count < kMaxStyles;
  return states;
}

std::string CopyStyleName(const StyleTable& table, const std::string& source) {
  std::string name;
  // With "A" and "A2" in the table, copying "A" finds "A2" taken and returns "A3". When the source
  // is itself in the table, one candidate is sure to be free: there are as many candidates as
  // styles, and the source's own name, being shorter, matches none of them.
  const int candidates = static_cast<int>(table.size());
  for (int n = 2; n < 2 + candidates; ++n) {
    name = source + std::to_string(n);
    bool taken = false;
    for (const auto& style : table)
      if (style && style->GetName() == name) taken = true;
    if (!taken) break;
  }
  return name;
}

void StyleListModelC::SetStyles(const StyleTable& styles) {
  // styles() exposes the working table, so it can come back as the argument; clearing it first
  // would destroy the very styles to be copied.
  if (&styles == &styles_) return;
  styles_.clear();
  for (const auto& style : styles)
    if (style) styles_.push_back(std::make_unique<StrStyleInfoC>(*style));
  selection_ = styles_.empty() ? -1 : 0;
}

void StyleListModelC::GetStyles(StyleTable& styles) const {
  if (&styles == &styles_) return;
  styles.clear();
  for (const auto& style : styles_) styles.push_back(std::make_unique<StrStyleInfoC>(*style));
}

void StyleListModelC::Select(int index) { selection_ = index >= 0 && index < count() ? index : -1; }

const StrStyleInfoC* StyleListModelC::selected() const {
  return selection_ >= 0 && selection_ < count() ? styles_[selection_].get() : nullptr;
}

void StyleListModelC::ToggleAttribute(StyleAttribute attribute) {
  if (!selected()) return;
  StrStyleInfoC& style = *styles_[selection_];
  // Passing null for the values limits both the read and the write to the enable flag, so the
  // attribute's value survives being switched off and on.
  int enabled = 0;
  switch (attribute) {
    case StyleAttribute::Font: style.GetFont(&enabled, nullptr); break;
    case StyleAttribute::Size: style.GetSize(&enabled, nullptr); break;
    case StyleAttribute::Style: style.GetStyle(&enabled, nullptr, nullptr, nullptr); break;
    case StyleAttribute::Color: style.GetColor(&enabled, nullptr); break;
    case StyleAttribute::Background: style.GetBackColor(&enabled, nullptr, nullptr); break;
    case StyleAttribute::Align: style.GetAlign(&enabled, nullptr); break;
  }
  // Any nonzero flag counts as on and becomes 0; only 0 becomes 1.
  const int flipped = enabled ? 0 : 1;
  switch (attribute) {
    case StyleAttribute::Font: style.SetFont(&flipped, nullptr); break;
    case StyleAttribute::Size: style.SetSize(&flipped, nullptr); break;
    case StyleAttribute::Style: style.SetStyle(&flipped, nullptr, nullptr, nullptr); break;
    case StyleAttribute::Color: style.SetColor(&flipped, nullptr); break;
    case StyleAttribute::Background: style.SetBackColor(&flipped, nullptr, nullptr); break;
    case StyleAttribute::Align: style.SetAlign(&flipped, nullptr); break;
  }
}

bool StyleListModelC::NewStyle(StrStyleInfoC& style) const {
  if (!states().add) return false;
  // Starting from a fresh record keeps old contents of the caller's variable out of the new style.
  style = StrStyleInfoC();
  style.SetName(NewStyleName(styles_));
  return true;
}

bool StyleListModelC::Append(const StrStyleInfoC& style) {
  if (!states().add) return false;
  styles_.push_back(std::make_unique<StrStyleInfoC>(style));
  selection_ = count() - 1;
  return true;
}

bool StyleListModelC::ReplaceSelected(const StrStyleInfoC& style) {
  // selected() also checks the range, so the index below is valid whenever it returns a style.
  if (!selected()) return false;
  *styles_[selection_] = style;
  return true;
}

bool StyleListModelC::DeleteSelected() {
  if (!selected()) return false;
  styles_.erase(styles_.begin() + selection_);
  // With three styles and index 2 selected, two remain and the selection becomes 1. Deleting the
  // only style gives 0 - 1, which is the -1 for no selection.
  if (selection_ >= count()) selection_ = count() - 1;
  return true;
}

bool StyleListModelC::CopySelected() {
  if (!selected() || !states().copy) return false;
  auto copy = std::make_unique<StrStyleInfoC>(*styles_[selection_]);
  // The name is chosen before the copy joins the table, so the copy, still bearing the source's
  // name, is not among the names searched.
  copy->SetName(CopyStyleName(styles_, styles_[selection_]->GetName()));
  styles_.push_back(std::move(copy));
  selection_ = count() - 1;
  return true;
}

// ---- The detail dialog --------------------------------------------------------------------------

std::string StyleDetailMessage(StyleDetailResult result) {
  switch (result) {
    case StyleDetailResult::NoName: return Sjis("ｽﾀｲﾙ名を入力してください");
    case StyleDetailResult::NoSize: return Sjis("文字ｻｲｽﾞを入力してください");
    case StyleDetailResult::Ok: break;
  }
  return "";
}

StyleDetailResult AcceptStyleDetail(const StyleDetailInputC& input, StrStyleInfoC& style) {
  if (input.name.empty()) return StyleDetailResult::NoName;
  style.SetName(input.name);
  // An empty face means nothing was selected, so the style keeps the face it has.
  if (!input.face.empty()) style.SetFont(nullptr, &input.face);
  // Parsing goes into a local, so a text that fails to read never reaches the style's size; "12.5"
  // is stored as 125.
  int size = 0;
  if (!ParseStyleSize(input.sizeText, size)) return StyleDetailResult::NoSize;
  style.SetSize(nullptr, &size);
  style.SetStyle(nullptr, &input.bold, &input.italic, &input.underline);
  style.SetAlign(nullptr, &input.alignChoice);
  return StyleDetailResult::Ok;
}
