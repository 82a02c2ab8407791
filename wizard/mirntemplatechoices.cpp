/*
 * Builds the frame lists by letting each one grow out of the one before, then judges the indices
 * chosen in them. Because the lists share a common beginning, comparing plain indices is enough to
 * tell whether two choices mean the same frame.
 */
#include "wizard/mirntemplatechoices.h"

#include "platform/text/cp932.h"

namespace {

using platform::text::Sjis;

void AppendPrefixed(StringList& list, const char* kind_utf8, const StringList& names) {
  const std::string kind = Sjis(kind_utf8);
  const std::string blank = Sjis("　");
  for (std::size_t i = 0; i < names.size(); ++i) {
    list.push_back(kind + blank + DigitsToFullWidth(std::to_string(i + 1)) + blank + names[i]);
  }
}

}  // namespace

MirnTemplateChoiceLists BuildMirnTemplateChoiceLists(const std::string& default_extension, const StringList& texts,
                                                     const StringList& pictures, const StringList& drawings) {
  MirnTemplateChoiceLists lists;
  const std::string none = Sjis("なし");
  lists.number.push_back(none);
  AppendPrefixed(lists.number, "文字枠", texts);
  lists.title = lists.number;
  AppendPrefixed(lists.title, "画像枠", pictures);
  AppendPrefixed(lists.title, "描画枠", drawings);
  lists.question = lists.title;
  // Taken from the number list: with two text frames it is 3, so indices 0 to 2 are "なし" or a text
  // frame and the first picture frame has index 3.
  lists.text_list_length = static_cast<int>(lists.number.size());
  const bool answers = default_extension != "htm";
  lists.number_enabled = answers;
  lists.question_enabled = answers;
  return lists;
}

// A negative index, as for a list without a selection, also closes the format.
bool MirnQuestionFormatEnabled(int question_choice, int text_list_length) {
  return question_choice >= 0 && question_choice < text_list_length;
}

// Index 0 is exempt from each test, since several lists may stay at "なし" together. The first clash
// found decides the message.
std::string MirnTemplateChoiceRefusal(int number_choice, int question_choice, int title_choice) {
  if (number_choice > 0 && number_choice == question_choice)
    return Sjis("「問題番号」と「問題」に同じ文字枠を選択する事はできません");
  if (title_choice > 0 && title_choice == question_choice)
    return Sjis("「画面タイトル」と「問題」に同じ枠を選択する事はできません");
  if (title_choice > 0 && title_choice == number_choice)
    return Sjis("「画面タイトル」と「問題番号」に同じ文字枠を選択する事はできません");
  return std::string();
}

std::string MirnTemplateFormatResult(bool number_mode, const std::string& typed) {
  if (!typed.empty()) return typed;
  return number_mode ? "%d" : "%s";
}

std::string MirnTemplateFormatCaption(bool number_mode) {
  return Sjis(number_mode ? "問題番号書式" : "問題文書式");
}

std::string MirnTemplateFormatLabel(bool number_mode) {
  return Sjis(number_mode ? "問題番号は%d(半角数値)又は%m(全角数値)で指定してください" : "問題文は%sで指定してください");
}
