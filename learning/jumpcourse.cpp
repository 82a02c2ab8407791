/*
 * Builds the texts and lists behind a course jump's inheritance setting, where variables are named
 * by a letter and two digits. A selection travels as list indices: JumpSourceItems fixes what each
 * source index means, and the range-end functions and BuildInheritEntry decode the same index with
 * kRanges, kGoalPart and kGoalLetters, so the lists and the decoding must change together.
 * AppendInheritEntry then adds the built entry to the text, and InheritTextToStore normalizes that
 * text for storage. No state is kept between calls.
 */
#include "learning/jumpcourse.h"

#include <cstdio>

#include "platform/text/cp932.h"

namespace {

using platform::text::Sjis;

// Pads the number to two digits, so 3 gives "G03"; BuildInheritEntry cuts the digits out at
// positions 1 and 2 and depends on this width.
std::string Variable(char letter, int number) {
  char name[8];
  std::snprintf(name, sizeof name, "%c%02d", letter, number);
  return name;
}

void AddVariables(StringList& list, char letter, int first, int last) {
  for (int number = first; number <= last; ++number) list.push_back(Variable(letter, number));
}

// The letter and last number of the variables of a family (the goals' first part: G).
struct FamilyRange {
  char letter;
  int last;
};
// Indexed by JumpFamily, so the order must follow the enum. F has the last number 0 because it
// offers no single variables.
constexpr FamilyRange kRanges[kJumpFamilyCount] = {{'G', 16}, {'C', 16}, {'F', 0}, {'I', 56}, {'U', 44}, {'D', 8}};

// The goals' list holds three parts of 17 items: a whole-part item, then 16 variables.
constexpr int kGoalPart = 17;
// The letter of each goals part, found by index / kGoalPart: item 19 is part 1 and place 2, which
// is Q02.
constexpr char kGoalLetters[3] = {'G', 'Q', 'P'};

bool IsBlankByte(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool InheritsEverything(const std::string& text) { return text.empty() || EqualsNoCaseMb(text, "all"); }

// With partial set, " G0307=I03 ,", a line break and "C02" are stored as "G0307=I03,C02".
std::string InheritTextToStore(bool partial, const std::string& text) {
  if (!partial) return "all";
  // ",", CR and LF are single bytes below any trail byte: the text splits safely byte by byte.
  std::string stored;
  std::string entry;
  // Trims the collected entry, adds it when something is left, and empties it for the next one.
  // The comma goes in before an entry that follows another, so the stored text has none at its
  // start or end.
  const auto flush = [&] {
    std::size_t first = 0;
    std::size_t last = entry.size();
    while (first < last && IsBlankByte(entry[first])) ++first;
    while (last > first && IsBlankByte(entry[last - 1])) --last;
    if (last > first) {
      if (!stored.empty()) stored += ',';
      stored.append(entry, first, last - first);
    }
    entry.clear();
  };
  for (const char c : text) {
    if (c == ',' || c == '\r' || c == '\n')
      flush();
    else
      entry += c;
  }
  // The last entry has no separator behind it, so it is flushed here.
  flush();
  return stored.empty() ? "all" : stored;
}

// The whole-part items stand at indices 0, 17 and 34 for the goals and at 0 for the other
// families. This makes the index within a part equal to the variable's number, which the functions
// below rely on.
StringList JumpSourceItems(int family) {
  StringList items;
  switch (family) {
    case kJumpGoals:
      items.push_back(Sjis("Gxx正答数全て"));
      AddVariables(items, 'G', 1, 16);
      items.push_back(Sjis("Qxx問題数全て"));
      AddVariables(items, 'Q', 1, 16);
      items.push_back(Sjis("Pxx問題数全て"));
      AddVariables(items, 'P', 1, 16);
      break;
    case kJumpCategories:
    case kJumpI:
    case kJumpU:
    case kJumpD: {
      const FamilyRange range = kRanges[family];
      items.push_back(std::string(1, range.letter) + Sjis("xx全て"));
      AddVariables(items, range.letter, 1, range.last);
      break;
    }
    case kJumpF: items.push_back(Sjis("Fxx全て")); break;
    default: break;
  }
  return items;
}

bool JumpRangeEndAllowed(bool partial, int family, int n) {
  if (!partial || n < 0) return false;
  // The remainder 0 is a whole-part item and 16 is the last variable of its part; neither can
  // start a range.
  if (family == kJumpGoals) return n < 3 * kGoalPart && n % kGoalPart != 0 && n % kGoalPart != 16;
  if (family == kJumpF || family < 0 || family >= kJumpFamilyCount) return false;
  return n > 0 && n < kRanges[family].last;
}

// For goals item 19 the list runs from Q02 to Q16. The check comes first because it also keeps the
// indices into kGoalLetters and kRanges within bounds.
StringList JumpRangeEndItems(int family, int n) {
  StringList items;
  if (!JumpRangeEndAllowed(true, family, n)) return items;
  if (family == kJumpGoals)
    AddVariables(items, kGoalLetters[n / kGoalPart], n % kGoalPart, 16);
  else
    AddVariables(items, kRanges[family].letter, n, kRanges[family].last);
  return items;
}

// The first four items are the targets 0 to 3 that BuildInheritEntry handles by number; the
// variables start at 4 and are passed on by their text.
StringList JumpTargetItems() {
  StringList items{Sjis("同じ変数へ"), Sjis("Ixxの同じ番号へ"), Sjis("Uxxの同じ番号へ"), Sjis("Dxxの同じ番号へ")};
  AddVariables(items, 'G', 1, 16);
  AddVariables(items, 'Q', 1, 16);
  AddVariables(items, 'I', 1, 56);
  AddVariables(items, 'U', 1, 44);
  AddVariables(items, 'D', 1, 8);
  return items;
}

// Forms the source half first, as one variable or as a letter with first and last number, then
// adds "=" and the target. Goals item 17 gives "Q0116"; the source "G03" with the end "G07" gives
// "G0307", and target 1 makes it "G0307=I03".
std::string BuildInheritEntry(int family, int n, const std::string& source_text, const std::string& end_text, int t,
                              const std::string& target_text) {
  std::string entry;
  if (family == kJumpGoals && n >= 0 && n < 3 * kGoalPart && n % kGoalPart == 0) {
    entry = std::string(1, kGoalLetters[n / kGoalPart]) + "0116";
  } else if (family == kJumpGoals && n >= 0 && n < 3 * kGoalPart && n % kGoalPart == 16) {
    // F is tested before the general whole-family branch, which would build "F0100" from its last
    // number 0.
    entry = Variable(kGoalLetters[n / kGoalPart], 16);
  } else if (family == kJumpF) {
    entry = "F0116";
  } else if (family > kJumpGoals && family < kJumpFamilyCount && n == 0) {
    entry = std::string(1, kRanges[family].letter) + "01" +
            Variable(kRanges[family].letter, kRanges[family].last).substr(1);
  } else if (family > kJumpGoals && family < kJumpFamilyCount && n == kRanges[family].last) {
    entry = Variable(kRanges[family].letter, kRanges[family].last);
  } else {
    entry = source_text;
    // An end equal to the source is no range, so the entry stays a single variable.
    if (!end_text.empty() && end_text != source_text && end_text.size() >= 3) entry += end_text.substr(1, 2);
  }

  // The first number of the source, "03" for "G0307". The length test matters because substr(1, 2)
  // throws on an empty string.
  const std::string numbers = entry.size() >= 3 ? entry.substr(1, 2) : std::string();
  switch (t) {
    case 0: break;
    case 1:
      // Within the same family the same number is the variable itself, so no target is written.
      if (family != kJumpI) entry += "=I" + numbers;
      break;
    case 2:
      if (family != kJumpU) entry += "=U" + numbers;
      break;
    case 3:
      if (family != kJumpD) entry += "=D" + numbers;
      break;
    default:
      // A target equal to the first source variable adds nothing either: "G03" to "G03" stays
      // "G03".
      if (t > 3 && !target_text.empty() && target_text != entry.substr(0, 3)) entry += "=" + target_text;
      break;
  }
  return entry;
}

std::string AppendInheritEntry(const std::string& text, const std::string& entry) {
  if (text.empty() || text.back() == ',') return text + entry;
  return text + "," + entry;
}
