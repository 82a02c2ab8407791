/*
 * Gathers a course's metadata into a fixed table of columns and writes that table as CSV, upright
 * or lying. The constructor converts the column names to CP932, ReadCourse then fills the values
 * from the course folder, and only after that do the two writers have something to show.
 * Curriculum codes do double duty: BuildCurriculumText turns them into one text and also sets the
 * marks that ValueCell later writes. Both writers walk the names up to the first empty slot and
 * ask ValueCell for the matching value.
 */
#include "course/csvexport/lom_metadata.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/inifile.h"
#include "core/pathutil.h"
#include "course/csvexport/csv_text.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"

using csvexport::Decimal;
using csvexport::LeadingInt;
using csvexport::Quoted;
using platform::text::Sjis;

namespace {

constexpr std::size_t kValueBuffer = 1023;

// The position in this list is the column number that ValueCell, MarkedColumns and `marks` use, so
// inserting or moving a name means renumbering all of them. For example, 29 is "小学校１年生" and 67 is
// "初中利用".
const char* const kColumnNames[CLOMout::kColumns] = {
    "id", "タイトル", "概要", "サムネイル", "内容のまとまり", "権利説明", "ファイルサイズ", "画面サイズ横",
    "画面サイズ縦", "再生時間", "価格", "製作者氏名", "製作者所属", "製作者郵便番号", "製作者住所", "製作者電話",
    "製作者ファックス", "製作者e-mailアドレス", "URL", "キーワード", "幼児教育", "初等中等教育", "高等教育",
    "職業教育", "生涯学習", "高齢者学習", "特別支援教育", "教育分野その他", "小学校入学前", "小学校１年生",
    "小学校２年生", "小学校３年生", "小学校４年生", "小学校５年生", "小学校６年生", "中学校１年", "中学校２年",
    "中学校３年", "高校・高専", "大学", "大学院", "２０歳代", "３０歳代", "４０歳代", "５０歳代", "６０歳以上",
    "対象年齢その他", "教材", "学習指導案", "教員研修", "実践報告", "研究報告", "実践事例", "ダウンロード",
    "大分類その他", "学習指導要領", "学習者", "教員", "保護者", "想定利用者その他", "地域時代季節", "幼児複製",
    "幼児修正", "幼児利用", "幼児配布", "初中複製", "初中修正", "初中利用", "初中配布", "高等複製", "高等修正",
    "高等利用", "高等配布", "職業複製", "職業修正", "職業利用", "職業配布", "生涯複製", "生涯修正", "生涯利用",
    "生涯配布", "高齢者複製", "高齢者修正", "高齢者利用", "高齢者配布", "特別支援複製", "特別支援修正",
    "特別支援利用", "特別支援配布", "その他複製", "その他修正", "その他利用", "その他配布",
    "教育を目的とした利用に限る", "ＭＩＭＥ", "言語"};

// The level-3 letters of a curriculum code; "へ" is the hiragana letter, as stored.
const char* const kLevel3Letters[30] = {"ア", "イ", "ウ", "エ", "オ", "カ", "キ", "ク", "ケ", "コ",
                                        "サ", "シ", "ス", "セ", "ソ", "タ", "チ", "ツ", "テ", "ト",
                                        "ナ", "ニ", "ヌ", "ネ", "ノ", "ハ", "ヒ", "フ", "へ", "ホ"};

// The number of `count` characters of `code` from `pos`; characters missing count as none.
int CodeNumber(const std::string& code, std::size_t pos, std::size_t count) {
  // substr throws when the start lies past the end, so a code too short to hold this field is
  // caught first.
  if (pos >= code.size()) return 0;
  return LeadingInt(std::string_view(code).substr(pos, count));
}

// The columns marked for one curriculum code's school kind, subject and grade.
std::vector<int> MarkedColumns(int school, int subject, int grade) {
  // The numbers are positions in kColumnNames. School 2, subject 8, grade 1 gives 21 and 67 for
  // the school kind, then 33 and 34 for the fifth and sixth primary years.
  std::vector<int> columns;
  // One push per column: GCC 12's -O3 flow analysis takes a range insert here for an overflow.
  const auto add = [&](std::initializer_list<int> list) {
    for (int column : list) columns.push_back(column);
  };
  switch (school) {
    case 1: add({20, 28, 63}); break;
    case 2:
      add({21, 67});
      if (subject == 2 || subject == 5 || subject == 7 || subject == 9 || subject == 10) {
        if (grade == 1) add({29, 30});
        if (grade == 2) add({31, 32});
        if (grade == 3) add({33, 34});
      } else if (subject == 8) {
        if (grade == 1) add({33, 34});
      } else if (subject == 6) {
        // Odd grades mark a pair of school years and even grades only the first of that pair:
        // grade 3 gives 31 and 32, grade 4 gives 31.
        static const std::vector<std::vector<int>> kByGrade = {{29, 30}, {29}, {31, 32}, {31}, {33, 34}, {33}};
        if (grade >= 1 && grade <= 6) columns.insert(columns.end(), kByGrade[grade - 1].begin(), kByGrade[grade - 1].end());
      } else if (subject == 3) {
        // Grades above 6 have no column of their own and mark nothing more.
        if (grade >= 1 && grade <= 6) add({28 + grade});
      } else if (subject == 4) {
        // Grade 1 of this subject is the third primary year, column 31, and grade 4 the sixth,
        // column 34.
        if (grade >= 1 && grade <= 4) add({30 + grade});
      }
      break;
    case 3:
      add({21, 67});
      if (subject == 1 || subject == 3 || subject == 5) {
        if (grade == 1) add({35});
        if (grade == 2) add({36, 37});
      }
      break;
    case 4: add({22, 38, 71}); break;
    // An unknown school kind marks nothing; its text is still written by BuildCurriculumText.
    default: break;
  }
  return columns;
}

}  // namespace

CLOMout::CLOMout(const std::string& folder) : folder_(folder) { BuildColumnNames(); }

void CLOMout::BuildColumnNames() {
  for (int i = 0; i < kColumns; ++i) names_[i] = Sjis(kColumnNames[i]);
}

std::string CLOMout::CutOutline(const std::string& text) {
  std::string cut = text.substr(0, text.find('\0'));
  if (cut.size() <= kOutlineBytes) return cut;
  std::size_t end = 0;
  // The walk starts at the front because a trail byte can have the value of a lead byte, so the
  // bytes around the limit do not tell where a character begins. With 199 single bytes followed by
  // a double-byte character, 199 + 2 exceeds 200 and the cut falls at 199.
  while (end < kOutlineBytes) {
    const std::size_t width = platform::text::IsLeadByte(static_cast<unsigned char>(cut[end])) ? 2 : 1;
    if (end + width > kOutlineBytes) break;  // the last character would be split: keep it out
    end += width;
  }
  return cut.substr(0, end);
}

void CLOMout::ReadCourse(int details, const std::vector<std::string>& left_out) {
  const std::string cap = CapPath();
  const auto value = [&](const char* key) {
    // A missing key reads as "0", which gives zero for TIME and no 'x' for SCREEN.
    return ReadPrivateProfileString("COMMON", key, "0", cap, kValueBuffer);
  };
  title = value("COURSE");
  author = value("AUTHOR");
  organisation = value("ORGANNAME");
  playing_time = LeadingInt(value("TIME"));
  const std::string screen = value("SCREEN");
  const std::size_t x = screen.find('x');
  // "800x600" is split into "800" and "600". Without an 'x' both sizes keep their initial 0, and
  // ValueCell then leaves their cells empty.
  if (x != std::string::npos) {
    screen_width = LeadingInt(std::string_view(screen).substr(0, x));
    screen_height = LeadingInt(std::string_view(screen).substr(x + 1));
  }
  curriculum = BuildCurriculumText(details);
  std::string text;
  // A course without a readable outline.txt simply keeps an empty outline.
  if (platform::fs::ReadTextFile(folder_ + "\\outline.txt", text)) outline = CutOutline(text);
  total_size = SumFileSizes(folder_, left_out);
  language = "ja";
  mime_type = "text/html";
}

std::uint64_t CLOMout::SumFileSizes(const std::string& folder, const std::vector<std::string>& left_out) {
  FolderWalkGuard guard;
  if (!guard.Start(folder)) return 0;
  std::uint64_t total = 0;
  // Folders still to be listed; a stack of its own, so that no depth of folders is too deep.
  std::vector<std::string> pending{folder};
  // The start folder is the first one popped, so `top` is true for it alone; a file in a
  // sub-folder that shares a name with `left_out` is still counted.
  bool first = true;
  while (!pending.empty()) {
    const std::string current = std::move(pending.back());
    pending.pop_back();
    const bool top = first;
    first = false;
    std::vector<platform::fs::DirEntry> entries;
    // A folder that cannot be listed adds nothing, and the walk goes on with the others.
    if (!platform::fs::ListFolder(current + "\\*.*", entries)) continue;
    for (const auto& entry : entries) {
      const std::string path = current + "\\" + entry.name;
      if (entry.info.is_directory) {
        // The test for a dot also keeps out "." and "..", and it comes first so that the guard is
        // asked only about folders that may be entered.
        if (entry.name.find('.') == std::string::npos && guard.Enter(path, entry.info)) pending.push_back(path);
        continue;
      }
      if (top && std::any_of(left_out.begin(), left_out.end(),
                             [&](const std::string& name) { return platform::fs::SameName(name, entry.name); })) {
        continue;
      }
      platform::fs::InputFile file;
      if (file.Open(path)) total += file.SizeAtOpen();
    }
  }
  return total;
}

std::string CLOMout::BuildCurriculumText(int details) {
  const std::string cap = CapPath();
  int count = LeadingInt(ReadPrivateProfileString("COMMON", "YELVONUM", "0", cap, kValueBuffer));
  // At most YELVO1 to YELVO100 are read; a count of zero or less gives an empty text.
  if (count > 100) count = 100;
  std::string text;
  for (int i = 1; i <= count; ++i) {
    const std::string section = "YELVO" + Decimal(i);
    const auto value = [&](const char* key) {
      return ReadPrivateProfileString(section, key, "0", cap, kValueBuffer);
    };
    const std::string school = value("SCHOOL");
    // "0" is also what a missing section gives; such an entry adds neither text nor marks.
    if (school == "0") continue;
    const std::string code = value("CODE");
    // Fields sit at fixed places in the code: school at 2, subject at 3 to 5, grade at 6 and 7,
    // then two digits for each level. "00200801010203" gives the levels "A", "(2)" and "エ" and
    // marks columns 21, 67, 33 and 34.
    std::string levels[3];
    const int level1 = CodeNumber(code, 8, 2);
    if (level1 > 0) levels[0] = std::string(1, static_cast<char>('A' + level1 - 1));
    const int level2 = CodeNumber(code, 10, 2);
    // Levels 2 and 3 count from zero, unlike level 1, so a code that ends before them still gives
    // "(0)" and "ア".
    if (level2 >= 0) levels[1] = "(" + Decimal(level2) + ")";
    const int level3 = CodeNumber(code, 12, 2);
    if (level3 >= 0 && level3 < 30) levels[2] = Sjis(kLevel3Letters[level3]);
    std::string entry = school + "/" + value("SUBJECT") + "/" + value("GRADE") + "/";
    static const char* const kDetailKeys[3] = {"DETAIL1", "DETAIL2", "DETAIL3"};
    for (int level = 0; level < 3; ++level) {
      entry += levels[level];
      if (details) {
        const std::string detail = value(kDetailKeys[level]);
        if (detail != "0") entry += ":" + detail;
      }
      entry += "/";
    }
    if (!text.empty()) text += " ";
    text += entry;
    // Marks add up over all the codes, and a column named twice just stays "t". The highest column
    // MarkedColumns gives is 71, inside the array.
    for (const int column : MarkedColumns(CodeNumber(code, 2, 1), CodeNumber(code, 3, 3), CodeNumber(code, 6, 2))) {
      marks[column] = "t";
    }
  }
  return text;
}

std::string CLOMout::ValueCell(int column) const {
  const bool has_screen = screen_width != 0 && screen_height != 0;
  switch (column) {
    case 1: return Quoted(title);
    case 2: return Quoted(outline);
    case 3: return Quoted(thumbnail);
    case 4: return Quoted(content_unit);
    case 5: return Quoted(rights);
    case 6: return Quoted(std::to_string(total_size));
    // Both sizes must be known, or neither is written; the cell is then empty without quotes.
    case 7: return has_screen ? Quoted(Decimal(screen_width)) : std::string();
    case 8: return has_screen ? Quoted(Decimal(screen_height)) : std::string();
    case 9: return Quoted(Decimal(playing_time));
    case 11: return Quoted(author);
    case 12: return Quoted(organisation);
    case 55: return Quoted(curriculum);
    case 94: return Quoted(mime_type);
    case 95: return Quoted(language);
    default:
      // These ranges are the columns that can carry marks; the remaining columns have no source
      // and get a quoted empty text.
      if ((column >= 20 && column <= 46) || (column >= 61 && column <= 93)) return Quoted(marks[column]);
      return Quoted("");
  }
}

void CLOMout::WriteVertical(std::string& out) const {
  // Only kColumns of the kSlots names are filled, so the first empty name, slot 96, ends the loop
  // before ValueCell is asked for a column that does not exist.
  for (int slot = 0; slot < kSlots && !names_[slot].empty(); ++slot) {
    out += Quoted(names_[slot]) + "," + ValueCell(slot) + "\n";
  }
}

void CLOMout::WriteHorizontal(std::string& out) const {
  // Both lines grow in the same loop, which keeps each value under its name.
  std::string names, values;
  for (int slot = 0; slot < kSlots && !names_[slot].empty(); ++slot) {
    if (slot > 0) {
      names += ",";
      values += ",";
    }
    names += Quoted(names_[slot]);
    values += ValueCell(slot);
  }
  out += names + "\n" + values + "\n";
}
