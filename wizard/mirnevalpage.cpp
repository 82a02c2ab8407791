// The closing screens of a generated screen group: the goal and category evaluation pages, filled
// line by line from fixed templates, and the retry page, copied from the program folder. Their
// learning-control files are copies of the program folder's, changed only where a run with try
// count needs an action. Every failure is a result with a message naming the file, so a
// generation run stops at the first screen it could not make.
#include <cstdio>
#include <memory>

#include "convert/conv_html.h"
#include "core/appenv.h"
#include "core/message.h"
#include "core/pathutil.h"
#include "markup/screenfiles/pageskeleton.h"
#include "markup/screenfiles/scnobj.h"
#include "platform/fs/fs.h"
#include "platform/fs/special_folders.h"
#include "platform/text/cp932.h"
#include "wizard/mirnfilejournal.h"
#include "wizard/mirnhtmlobj.h"

namespace {

using platform::text::Sjis;

constexpr int kEvaluationRows = 16;
// The value element "<FONT id=SstX01>X01</FONT>" is this long; the unit follows it.
constexpr std::size_t kValueElementLength = 26;
constexpr std::string_view kElementIdStart = "<FONT id=Sst";

std::string Format(const char* format, int a, int b) {
  char buf[128];
  std::snprintf(buf, sizeof buf, format, a, b);
  return buf;
}

std::string ScriptLine(char letter, int n) {
  char format[] = "\t\treplaceHtml('SstX%02d',top.document.TolvexCAI.getSstV('X%02d'));";
  for (char& c : format) {
    if (c == 'X') c = letter;
  }
  return Format(format, n, n);
}

std::string ValueElement(char letter, int n) {
  char format[] = "<FONT id=SstX%02d>X%02d</FONT>";
  for (char& c : format) {
    if (c == 'X') c = letter;
  }
  return Format(format, n, n);
}

// The texts of one row of a template.
struct EvaluationRow {
  std::string placeholders[3];
  std::string script;
  std::string element;
  std::string retry_script;
  std::string retry_id;  // "U%02d", over the letter and digits of the element's id
};

EvaluationRow RowOf(MirnEvaluationKind kind, int i) {
  const bool goal = kind == MirnEvaluationKind::kGoal;
  const char letter = goal ? 'P' : 'C';
  EvaluationRow row;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%%MIRN%s%d%%", goal ? Sjis("目標").c_str() : Sjis("カテゴリー").c_str(), i);
  row.placeholders[0] = buf;
  std::snprintf(buf, sizeof buf, goal ? Sjis("％ＭＩＲＮ目標%d％").c_str() : Sjis("％ＭＩＲＮカテゴリー%d％").c_str(), i);
  row.placeholders[1] = buf;
  row.placeholders[2] = ToFullWidth(row.placeholders[1]);
  row.script = ScriptLine(letter, i);
  row.element = ValueElement(letter, i);
  row.retry_script = ScriptLine('U', i + 16);
  std::snprintf(buf, sizeof buf, "U%02d", i + 16);
  row.retry_id = buf;
  return row;
}

// Removes the first occurrence of `text` (at a character boundary); true when there was one.
bool RemoveFirst(std::string& line, const std::string& text) {
  const int at = FindSubstring(line, text);
  if (at < 0) return false;
  line.erase(static_cast<std::size_t>(at), text.size());
  return true;
}

// Where the row's placeholder stands: its first form, else the second, else the third.
int FindPlaceholder(const std::string& line, const EvaluationRow& row, std::size_t& length) {
  for (const std::string& form : row.placeholders) {
    const int at = FindSubstring(line, form);
    if (at >= 0) {
      length = form.size();
      return at;
    }
  }
  return -1;
}

std::string TemplateName(MirnEvaluationKind kind) {
  return kind == MirnEvaluationKind::kGoal ? Sjis("評価目標画面.html") : Sjis("評価応答画面.html");
}

std::string Shown(const std::string& path) { return platform::fs::ToUserPath(path); }

// The folder a program-folder file was found in, with its trailing separator.
std::string FolderOf(const std::string& path) { return GetPathFolder(path); }

std::string ProgramFolderOrRunning(const std::string& program_folder) {
  return program_folder.empty() ? GetAppEnv().GetPath(3) : program_folder;
}

// Copies a program-folder file into the screen folder; a missing source is named, a failing copy
// is reported by the copy itself.
bool CopyProgramFile(const std::string& source, const std::string& target) {
  if (!FileExists(source)) {
    const std::string shown = Shown(source);
    ShowMessage("MID_FileAcc_cannotOpen", &shown);
    return false;
  }
  return MirnBeforeFileWrite(target) && CopyFileSafe(source, target);
}

// Loads a copied learning-control file; one that does not load is named (a file that cannot be
// read at all was already named by the load).
bool LoadCopiedControlFile(DScnObjC& scn, const std::string& path) {
  scn.SetFullPath(path);
  if (scn.Load()) return true;
  if (scn.GetLoadResult().status != ScnLoadStatus::kCannotRead) {
    const std::string shown = Shown(path);
    ShowMessage("MID_FileAcc_cannotOpen", &shown);
  }
  return false;
}

}  // namespace

void MirnHtmlObjC::FillEvaluationLine(std::string& line, MirnEvaluationKind kind, const StringList& learner_texts,
                                      bool retry_pass) {
  const bool goal = kind == MirnEvaluationKind::kGoal;
  const std::string unit = goal ? Sjis("点") : Sjis("回");
  for (int i = 1; i <= kEvaluationRows; ++i) {
    const std::size_t entry = static_cast<std::size_t>(i - 1);
    const std::string empty;
    const std::string& text = entry < learner_texts.size() ? learner_texts[entry] : empty;
    const EvaluationRow row = RowOf(kind, i);
    std::size_t placeholder_length = 0;
    if (!text.empty()) {
      if (retry_pass) {
        const int at = FindSubstring(line, row.script);
        if (at >= 0) line.replace(static_cast<std::size_t>(at), row.script.size(), row.retry_script);
      }
      const int at = FindPlaceholder(line, row, placeholder_length);
      if (at >= 0) line.replace(static_cast<std::size_t>(at), placeholder_length, text);
      const int element = FindSubstring(line, row.element);
      if (element >= 0) {
        const std::size_t start = static_cast<std::size_t>(element);
        if (retry_pass) line.replace(start + kElementIdStart.size(), row.retry_id.size(), row.retry_id);
        line.insert(start + kValueElementLength, unit);
      }
    } else {
      const int at = FindPlaceholder(line, row, placeholder_length);
      if (at >= 0) line.erase(static_cast<std::size_t>(at), placeholder_length);
      RemoveFirst(line, row.script);
      if (goal) {
        RemoveFirst(line, ScriptLine('Q', i));
        RemoveFirst(line, ScriptLine('G', i));
      }
      RemoveFirst(line, row.element);
      if (goal) {
        RemoveFirst(line, ValueElement('G', i));
        RemoveFirst(line, ValueElement('Q', i));
      }
    }
  }
}

std::string MirnHtmlObjC::EvaluationEntryAction(MirnEvaluationKind kind, const StringList& learner_texts) {
  StringList terms;
  for (std::size_t k = 0; k < learner_texts.size() && k < kEvaluationRows; ++k) {
    if (learner_texts[k].empty()) continue;
    const int n = static_cast<int>(k) + 17;
    if (kind == MirnEvaluationKind::kGoal) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "I56=U%02d%%256,U%02d=U%02d/256*100/I56", n, n, n);
      terms.push_back(buf);
    } else {
      const int packed = static_cast<int>(k) / 2 + 33;
      terms.push_back(Format(k % 2 == 0 ? "U%02d=U%02d%%256" : "U%02d=U%02d/256", n, packed));
    }
  }
  if (terms.empty()) return "";
  auto action = [&](std::size_t from, std::size_t to) {
    std::string out = "A(";
    for (std::size_t t = from; t < to; ++t) out += (t > from ? "," : "") + terms[t];
    return out + ")";
  };
  // Sixteen goal terms are too long for one action of the player: two of eight.
  if (kind == MirnEvaluationKind::kGoal && terms.size() == kEvaluationRows) {
    return action(0, 8) + "," + action(8, terms.size());
  }
  return action(0, terms.size());
}

bool MirnHtmlObjC::WriteGoalEvaluationPage(const std::string& screen_folder, const StringList& learner_texts,
                                           bool retry_pass, const std::string& program_folder) {
  return WriteEvaluationPage(MirnEvaluationKind::kGoal, screen_folder, learner_texts, retry_pass, program_folder);
}

bool MirnHtmlObjC::WriteCategoryEvaluationPage(const std::string& screen_folder, const StringList& learner_texts,
                                               bool retry_pass, const std::string& program_folder) {
  return WriteEvaluationPage(MirnEvaluationKind::kCategory, screen_folder, learner_texts, retry_pass,
                             program_folder);
}

bool MirnHtmlObjC::WriteEvaluationPage(MirnEvaluationKind kind, const std::string& screen_folder,
                                       const StringList& learner_texts, bool retry_pass,
                                       const std::string& program_folder) {
  const std::string programs = ProgramFolderOrRunning(program_folder);
  const std::string screen = RemoveTrailingSeparator(screen_folder) + "\\";
  const std::string page_path = screen + "text.html";
  const std::string name = TemplateName(kind);

  // The author's template folder first; the program folder's copy when it has none.
  std::string template_folder = RemoveTrailingSeparator(GetAppEnv().GetIniString("SYSTEM", "DefaultMirnDir"));
  std::string template_path = template_folder + "\\" + name;
  if (template_folder.empty() || !FileExists(template_path)) {
    template_path = platform::fs::ProgramDataFile(name, programs);
    template_folder = RemoveTrailingSeparator(FolderOf(template_path));
  }
  std::string text;
  if (!platform::fs::ReadTextFile(template_path, text)) {
    const std::string shown = Shown(template_path);
    ShowMessage("MID_FileAcc_cannotOpen", &shown);
    return false;
  }

  // Line by line, as read without line ends; a line left empty is dropped.
  std::string page;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(from, end - from);
    from = end + 1;
    FillEvaluationLine(line, kind, learner_texts, retry_pass);
    if (line.empty()) continue;
    std::string rewritten;
    RewriteSourcePaths(rewritten, line);
    page += rewritten + "\n";
    if (CopyReferencedFiles(template_folder, line, screen, true) < 0) return false;
  }
  // An evaluation template without the player's script library would give a page whose values
  // never show: the page gets the line in its head.
  AddPlayerScriptText(page);
  if (!MirnBeforeFileWrite(page_path) ||
      !platform::fs::SaveFileAtomically(page_path, platform::fs::ToTextMode(page))) {
    const std::string shown = Shown(page_path);
    ShowMessage("MID_FileAcc_cannotMake", &shown);
    return false;
  }
  if (PageRefersToPlayerClass(page_path) == 1) {
    if (!MirnBeforeFileWrite(page_path + ".new") || !MirnBeforeFileWrite(page_path + ".old")) return false;
    CConvHtml conversion(page_path);
    conversion.SetOldVersion("1.3");
    const bool converted = conversion.Convert() == 0 && conversion.Commit();
    platform::fs::RemoveFile(page_path + ".old");
    if (!converted) {
      const std::string shown = Shown(page_path);
      ShowMessage("MID_FileAcc_cannotMake", &shown);
      return false;
    }
  }

  const std::string control_path = screen + "frame.scn";
  if (!CopyProgramFile(platform::fs::ProgramDataFile("frame.scn", programs), control_path)) return false;
  if (!retry_pass) return true;

  DScnObjC scn;
  if (!LoadCopiedControlFile(scn, control_path)) return false;
  SCN_FRAME_INFO frame;
  scn.GetFrameInfo(frame);
  frame.attribute = '\0';
  frame.attempts = 1;
  frame.free_text = EvaluationEntryAction(kind, learner_texts);
  frame.pd_flag = 1;
  scn.SetFrameInfo(frame);
  SCN_HEAD_INFO head;
  scn.GetHeadInfo(head);
  head.status = '1';
  scn.SetHeadInfo(head);
  return MirnBeforeFileWrite(control_path) && scn.Save();
}

bool MirnHtmlObjC::GivePlayerScript(const std::string& path) {
  std::string bytes;
  if (!platform::fs::ReadFileBytes(path, bytes)) return false;
  if (!AddPlayerScriptText(bytes)) return true;
  return MirnBeforeFileWrite(path) && platform::fs::SaveFileAtomically(path, bytes);
}

bool MirnHtmlObjC::WriteRetryPage(const std::string& screen_folder, int mode, const std::string& program_folder) {
  const std::string programs = ProgramFolderOrRunning(program_folder);
  const std::string screen = RemoveTrailingSeparator(screen_folder) + "\\";
  const std::string control_path = screen + "frame.scn";
  if (!CopyProgramFile(platform::fs::ProgramDataFile("mirnrty.html", programs), screen + "text.html") ||
      !CopyProgramFile(platform::fs::ProgramDataFile("mirnrty.scn", programs), control_path) ||
      !GivePlayerScript(screen + "text.html")) {
    return false;
  }
  if (mode == 0) return true;

  DScnObjC scn;
  if (!LoadCopiedControlFile(scn, control_path)) return false;
  FDScnAnssC columns;
  std::unique_ptr<FDScnAnswerC> click;
  scn.GetAnswers(columns, click);
  if (!click) return true;
  FDScnExpAnssC* expected = click->GetExpectedList();
  EXPANS_ITEM item;
  for (int k = 0; expected->GetAt(k, &item); ++k) {
    if (item.flag1 != 'Z') continue;
    // The answer that starts another try keeps the first try's totals (mode 1) or clears them.
    item.text2 = mode == 1 ? "A(I55=SCR,I54=ALP)" : "A(SCR=0,ALP=0)";
    expected->SetAt(k, item);
    scn.SetAnswers(&columns, click.get());
    return MirnBeforeFileWrite(control_path) && scn.Save();
  }
  return true;
}
