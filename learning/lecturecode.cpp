/*
 * Lets the author choose, inherit or inspect the curriculum code of a screen. The button functions
 * work on a local copy of the code and store it into the DlgPropScnCommonC after a completed
 * choice, so a cancel leaves the old code in place. RunCodeButton asks OnCodeButton for codes to
 * inherit and otherwise goes through EditCode, which runs the dialogs and builds the result with
 * JoinCode. The installed dialogs are one pointer shared by the program, used when a caller passes
 * none.
 */
#include "learning/lecturecode.h"

#include <cstdio>
#include <memory>

#include "core/appenv.h"
#include "core/message.h"
#include "core/winmsg.h"
#include "course/courselists.h"
#include "flowfile/flowfilekind.h"
#include "flowfile/flwobj.h"
#include "learning/guideline.h"
#include "markup/mlmanager.h"
#include "markup/screenfiles/scnobj.h"
#include "platform/text/cp932.h"
#include "storage/filemanager.h"

namespace {

// Not owned: whoever installs the dialogs must keep them alive until they are replaced or removed.
LectureDialogsI* g_dialogs = nullptr;

// The result can still be null when none are installed, so callers test it before use.
LectureDialogsI* DialogsOr(LectureDialogsI* dialogs) { return dialogs != nullptr ? dialogs : g_dialogs; }

// Whether the field `grade` of the chosen subject has first-level contents, so that the contents
// dialog follows the guideline selection.
bool FieldHasContents(const std::string& country, const std::string& school, int subject, int grade) {
  MLManagerC document;
  GuidelineCatalogC catalog(GetAppEnv());
  TAG_NODE* field = catalog.FindField(document, country, school, subject, grade);
  // A field missing from the catalog counts as one without contents, so EditCode then finishes
  // with the guideline selection alone.
  if (field == nullptr) return false;
  MLManagerC::NodeList details;
  document.GetChildTags(field, "detail", details);
  return !details.empty();
}

}  // namespace

// The earlier pointer is returned so that a caller can put it back afterwards.
LectureDialogsI* SetLectureDialogs(LectureDialogsI* dialogs) {
  LectureDialogsI* previous = g_dialogs;
  g_dialogs = dialogs;
  return previous;
}

LectureDialogsI* GetLectureDialogs() { return g_dialogs; }

// The leading :: picks the free function; without it the member would call itself without end.
// SplitCode below needs it for the same reason.
void DlgPropScnCommonC::SplitCodeText(const std::string& code, std::string& country, std::string& school,
                                      std::string& subject, std::string& grade, std::string& content1,
                                      std::string& content2, std::string& content3) {
  ::SplitCodeText(code, country, school, subject, grade, content1, content2, content3);
}

bool DlgPropScnCommonC::SplitCode(const std::string& code, std::string& country, std::string& school, int& subject,
                                  int& grade, int& content1, int& content2, int& content3) {
  return ::SplitCode(code, country, school, subject, grade, content1, content2, content3);
}

bool DlgPropScnCommonC::CheckCode(const std::string& code) { return CheckContentCode(code); }

// The parts "jp", "1", 5, 3, 2, 0 and 0 give "jp100503020000": two country letters, one school
// character and eleven digits, 14 in all.
std::string DlgPropScnCommonC::JoinCode(const std::string& country, const std::string& school, int subject, int grade,
                                        int content1, int content2, int content3) {
  // The widths in the format are minimums, so a larger number would lengthen the code and shift
  // the parts behind it. Checking the ranges first keeps the digits at eleven, which fit the
  // buffer with their terminator.
  if (subject < 0 || subject > 999) return "";
  for (int two_digits : {grade, content1, content2, content3})
    if (two_digits < 0 || two_digits > 99) return "";
  const std::string land = EqualsNoCaseMb(country, "jp") ? country : std::string("jp");
  // The school is one byte of the layout; a school id of a lead byte alone would not be a character.
  const bool own_kind = !school.empty() && !platform::text::IsLeadByte(static_cast<unsigned char>(school[0]));
  const char kind = own_kind ? school[0] : '1';
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d%02d%02d%02d%02d", subject, grade, content1, content2, content3);
  // Appended to a string of its own: GCC 12 at -O2 takes a string's assignment from a literal for a
  // copy of a range onto itself (-Wrestrict).
  std::string joined;
  joined.reserve(land.size() + 1 + sizeof digits);
  joined.append(land);
  joined.push_back(kind);
  joined.append(digits);
  return joined;
}

// Works on the split parts and assigns the code after the join has succeeded, so the early returns
// leave both the caller's code and the settings alone.
bool DlgPropScnCommonC::EditCode(platform::ui::OwnerWindow parent, std::string& code, LectureDialogsI* dialogs) {
  dialogs = DialogsOr(dialogs);
  if (dialogs == nullptr) return false;
  std::string country, school;
  int subject = 0, grade = 0, content1 = 0, content2 = 0, content3 = 0;
  SplitCode(code, country, school, subject, grade, content1, content2, content3);
  AppEnvManC& env = GetAppEnv();
  // The empty code has the school "0". In that case the school remembered from an earlier choice
  // is offered as the starting point.
  if (school.empty() || school == "0") {
    const std::string remembered = env.GetIniString("CODE", "SCHOOL");
    if (!remembered.empty()) school = remembered;
  }
  // The chosen values stay in the variables between rounds, so after a cancel in the contents
  // dialog the guideline selection opens on the last choice.
  for (;;) {
    if (!dialogs->ChooseGuideline(parent, country, school, subject, grade)) return false;
    // Content numbers belong to one field, so the old ones are dropped after each guideline
    // selection. For a field without contents they stay 0 in the code.
    content1 = content2 = content3 = 0;
    if (!FieldHasContents(country, school, subject, grade)) break;
    if (dialogs->ChooseContents(parent, country, school, subject, grade, content1, content2, content3)) break;
    // Cancelling the contents goes back to the guideline selection.
  }
  const std::string joined = JoinCode(country, school, subject, grade, content1, content2, content3);
  if (joined.empty()) return false;
  code = joined;
  env.WriteIniString("CODE", "SCHOOL", school);
  env.WriteIniString("CODE", "SUBJECT", std::to_string(subject));
  env.WriteIniString("CODE", "GRADE", std::to_string(grade));
  return true;
}

std::string DlgPropScnCommonC::ReadScreenCode(const std::string& screen_id) {
  const std::shared_ptr<DScnObjC> control = GetFileManager().GetAs<DScnObjC>(kFileKindControl, screen_id);
  if (!control) return "";
  SCN_HEAD_INFO head;
  control->GetHeadInfo(head);
  return head.code;
}

// The list is emptied before the screen group is looked up, so an unreadable group leaves it empty
// and not with old entries.
void DlgPropScnCommonC::CollectCodes(const std::string& flow_id, const std::string& skip_id, StringList& list) {
  list.clear();
  FFileManagerC& cache = GetFileManager();
  const std::shared_ptr<DFlwObjC> flow = cache.GetAs<DFlwObjC>(kFileKindFlow, flow_id);
  if (!flow) return;
  list = CollectFlowContentCodes(cache, *flow, skip_id);
}

// The own code remains in the list just when the main window names no screen group. Otherwise
// CollectCodes clears the list first, even if it then finds nothing.
void DlgPropScnCommonC::OnCodeButton(const std::string& screen_id, StringList& list) const {
  list.clear();
  if (!code_.empty()) list.push_back(code_);
  std::string flow_id;
  // The main window writes the group's id through the pointer to the local string, so the message
  // must be handled before this call returns.
  SendToMainWindow(UM_GET_PARENT_FLOW_ID, AsWParam(screen_id.c_str()), AsLParam(&flow_id));
  if (!flow_id.empty()) CollectCodes(flow_id, screen_id, list);
}

// Works in three ways: a new choice through EditCode, the single code found, or a pick among
// several. SetCode is reached after a completed choice, and the result is true even if the code
// chosen equals the old one.
bool RunCodeButton(DlgPropScnCommonC& common, const std::string& screen_id, const std::string& name,
                   platform::ui::OwnerWindow parent, LectureDialogsI* dialogs) {
  dialogs = DialogsOr(dialogs);
  StringList codes;
  common.OnCodeButton(screen_id, codes);
  std::string code = common.GetCode();
  bool inherit = false;
  // The question is skipped when there is nothing to inherit, so the branches below for inheriting
  // can rely on at least one code.
  if (!codes.empty()) inherit = ShowMessage("MID_Confirm_succeed_LectureCode", nullptr, parent) == platform::ui::IDYES;
  if (!inherit) {
    if (!DlgPropScnCommonC::EditCode(parent, code, dialogs)) return false;
  } else if (codes.size() == 1) {
    code = codes.front();
  } else {
    std::string chosen;
    // Picking among several codes needs the dialogs; without them the press counts as cancelled.
    // Taking a single code works without them.
    if (dialogs == nullptr ||
        !dialogs->PickCode(parent, platform::text::Sjis("ｺｰﾄﾞ選択 - ") + name, common.GetCode(), codes, chosen))
      return false;
    code = chosen;
  }
  common.SetCode(code);
  return true;
}

// An invalid code has no details to show, so the press is handed on to RunCodeButton, which looks
// up the installed dialogs itself.
bool RunCodeDisplayButton(DlgPropScnCommonC& common, const std::string& screen_id, const std::string& name,
                          platform::ui::OwnerWindow parent, LectureDialogsI* dialogs) {
  if (!DlgPropScnCommonC::CheckCode(common.GetCode())) return RunCodeButton(common, screen_id, name, parent, dialogs);
  dialogs = DialogsOr(dialogs);
  // The detail dialog edits this copy, so changes made before a cancel do not reach the stored
  // code.
  std::string code = common.GetCode();
  if (dialogs == nullptr || !dialogs->ShowCodeDetail(parent, code)) return false;
  common.SetCode(code);
  return true;
}
