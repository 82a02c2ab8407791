// The rules of the course-jump dialog "他の教材へジャンプ" that need no window: the inheritance text
// ("all", or entries such as "G0307=I03" separated by commas) as shown and as stored, the lists of
// source variables, range ends and targets the author builds an entry from, and the entry built.
// Texts are CP932. The wx dialog in learning/gui fills its lists from these and adds the entries
// they build; choosing the target course is learning/jumpcoursechoice.h.
#pragma once

#include <string>

#include "core/strutil.h"

// The variable families of the radio buttons, in their order.
enum JumpFamily : int {
  kJumpGoals = 0,       // G (correct answers), Q (questions) and P of the goals
  kJumpCategories = 1,  // C
  kJumpF = 2,           // the F variables, as a whole only
  kJumpI = 3,
  kJumpU = 4,
  kJumpD = 5,
};
inline constexpr int kJumpFamilyCount = 6;

// True when the text means that everything is inherited: "" or "all" in any case.
bool InheritsEverything(const std::string& text);

// The inheritance text as OK stores it: "all" unless partial; otherwise the entries of the text,
// where line breaks separate entries as commas do, blanks around an entry are dropped and so are
// empty entries, joined by ","; "all" when no entry is left. The stored text never holds a line
// break, so the course's [succeed] line stays one line.
std::string InheritTextToStore(bool partial, const std::string& text);

// The source list of a family: its whole-family items ("Gxx正答数全て" and the like) and its
// variables; empty for a family out of range.
StringList JumpSourceItems(int family);
// The range ends for source item `n`: the variables from the one selected to the last of its part
// of the family; empty for a whole-family item, a last variable or an index out of range.
StringList JumpRangeEndItems(int family, int n);
// Whether the range-end list may be used: only while partial, with a source item selected that
// starts a range (neither a whole-family item nor a last variable); never for the F family.
bool JumpRangeEndAllowed(bool partial, int family, int n);
// The target list: "同じ変数へ", "Ixxの同じ番号へ", "Uxxの同じ番号へ", "Dxxの同じ番号へ", then G01-G16,
// Q01-Q16, I01-I56, U01-U44, D01-D08.
StringList JumpTargetItems();

// One entry from the lists' selections: source item `n` with its text, the range end's text ("" for
// none) and target item `t` with its text.
std::string BuildInheritEntry(int family, int n, const std::string& source_text, const std::string& end_text, int t,
                              const std::string& target_text);
// The text with the entry appended, after a "," unless the text is empty or already ends in one.
std::string AppendInheritEntry(const std::string& text, const std::string& entry);
