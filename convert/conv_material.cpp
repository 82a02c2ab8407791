#include "convert/conv_material.h"

#include <algorithm>
#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "convert/conv_course_cap.h"
#include "convert/conv_files.h"
#include "convert/conv_frameset.h"
#include "convert/conv_html.h"
#include "convert/conv_scn.h"
#include "convert/conv_text.h"
#include "convert/material_writes.h"
#include "core/strutil.h"
#include "core/message.h"
#include "core/pathutil.h"
#include "platform/fs/fs.h"
#include "platform/fs/special_folders.h"
#include "platform/text/cp932.h"

namespace {

// Messages of the failures: a file that could not be read, one that could not be written.
constexpr const char* kCannotOpen = "MID_FileAcc_cannotOpen";
constexpr const char* kCannotMake = "MID_FileAcc_cannotMake";

std::string JoinPath(const std::string& folder, std::string_view name) {
  return RemoveTrailingSeparator(folder) + "\\" + std::string(name);
}

bool HasPageExtension(std::string_view name) {
  return conv_text::EndsWithNoCase(name, ".htm") || conv_text::EndsWithNoCase(name, ".html") ||
         conv_text::EndsWithNoCase(name, ".js");
}

}  // namespace

CConvMaterial::CConvMaterial(ConvertProgress* progress, std::string program_folder)
    : progress_(progress), program_folder_(std::move(program_folder)) {}

ConvOutcome CConvMaterial::ClassifyVersion(const std::string& version) {
  if (conv_text::StartsWith(version, "2.3")) return ConvOutcome::kAlreadyConverted;
  if (EqualsNoCaseMb(version, "2.4")) return ConvOutcome::kAlreadyCurrent;
  if (CompareNoCaseMb(version, "2.3") > 0) return ConvOutcome::kNewer;
  return ConvOutcome::kConverted;
}

void CConvMaterial::NoteFailure(const char* message_id, const std::string& path) {
  if (!failure_id_.empty()) return;
  // A file handed to the writing thread before this failure that could not be written failed
  // first.
  std::string unwritten;
  if (writes_in_use_ != nullptr && !writes_in_use_->WaitForWrites(unwritten)) {
    failure_id_ = kCannotMake;
    failure_path_ = unwritten;
    return;
  }
  failure_id_ = message_id;
  failure_path_ = path;
}

void CConvMaterial::ShowFailure() {
  const std::string shown = platform::fs::ToUserPath(failure_path_);
  ShowMessage(failure_id_, &shown);
}

CConvMaterial::~CConvMaterial() = default;

bool CConvMaterial::FinishPending() {
  if (!pending_writes_) return true;
  std::unique_ptr<MaterialWrites> writes = std::move(pending_writes_);
  const bool kept = writes->Finish(true);
  writes.reset();
  if (!kept) return Fail();
  return true;
}

bool CConvMaterial::Fail() {
  result_.outcome = ConvOutcome::kFailed;
  result_.message_id = failure_id_;
  result_.file = failure_path_;
  if (show_failures_) ShowFailure();
  return false;
}

void CConvMaterial::Step(const std::string& file) {
  if (progress_ != nullptr) progress_->Step(file);
}

int CConvMaterial::RewriteScnCode(const std::string& screen_folder, const std::string& code) {
  CConvScn scn(screen_folder);
  int result = scn.RewriteCode(code);
  if (result == 0 && !scn.Commit()) result = -1;
  return result;
}

bool CConvMaterial::ListMaterialFolder(const std::string& folder, std::vector<ConvFolderEntry>& entries) {
  ConvFileOps& ops = CurrentConvFileOps();
  int left_out = 0;
  if (!ops.ListFolder(folder, entries, &left_out)) {
    // A folder the course does not have is nothing to convert; one it has but that can't be read
    // would leave its pages old in a course marked converted.
    if (ops.FolderExists(folder)) NoteFailure(kCannotOpen, folder);
    return false;
  }
  // Names without a CP932 form can't be opened: their pages would stay old unseen.
  if (left_out > 0) NoteFailure(kCannotOpen, folder);
  return true;
}

int CConvMaterial::ListSubfolders(const std::string& folder, const std::string& pattern,
                                  std::vector<std::string>& list) {
  list.clear();
  std::vector<ConvFolderEntry> entries;
  if (!ListMaterialFolder(folder, entries)) return 0;
  std::set<platform::fs::FileId> seen;
  PickSubfolders(folder, entries, pattern, seen, list);
  return static_cast<int>(list.size());
}

void CConvMaterial::PickSubfolders(const std::string& folder, const std::vector<ConvFolderEntry>& entries,
                                   const std::string& pattern, std::set<platform::fs::FileId>& seen,
                                   std::vector<std::string>& list) {
  // A linked folder is converted like any other, never skipped: left out, its pages would stay
  // old in a course marked converted. The writes resolve beneath the course, so one that leads
  // out fails naming the link. A folder reached both as itself and through a link (or through two
  // links, or through a link back up a walk) is converted once; folders under their own names
  // come first, so that the one converted is reached by its own name where it can be.
  std::vector<std::string> linked;
  for (const ConvFolderEntry& e : entries) {
    if (!e.is_folder || !platform::fs::MatchesWildcard(pattern, e.name)) continue;
    (e.is_link ? linked : list).push_back(JoinPath(folder, e.name));
  }
  const std::size_t own = list.size();
  std::vector<std::string> picked;
  for (std::size_t i = 0; i < own + linked.size(); ++i) {
    std::string& path = i < own ? list[i] : linked[i - own];
    platform::fs::FileId id;
    if (platform::fs::GetFileId(path, id) && !seen.insert(id).second) continue;
    picked.push_back(std::move(path));
  }
  list = std::move(picked);
}

void CConvMaterial::CollectHtmlTree(const std::string& folder, std::vector<std::string>& files) {
  std::set<platform::fs::FileId> seen;
  CollectTree(folder, HasPageExtension, [](std::string_view) { return true; }, seen, files);
}

void CConvMaterial::CollectMediaTree(const std::string& folder, std::vector<std::string>& files) {
  std::set<platform::fs::FileId> seen;
  CollectTree(
      folder, [](std::string_view name) { return conv_text::EndsWithNoCase(name, ".js"); },
      [](std::string_view name) { return !name.empty() && name[0] == 'd'; }, seen, files);
}

void CConvMaterial::CollectTree(const std::string& folder, bool (*wanted_file)(std::string_view name),
                                bool (*wanted_folder)(std::string_view name), std::set<platform::fs::FileId>& seen,
                                std::vector<std::string>& files) {
  std::vector<ConvFolderEntry> entries;
  if (!ListMaterialFolder(folder, entries)) return;
  // The walk's own top and every folder above it are seen before its sub-folders: a link back up
  // is a loop, and would walk the rest of the course with rules that are not its own.
  if (seen.empty()) {
    std::string up = RemoveTrailingSeparator(folder);
    for (int depth = 0; depth < 256 && !up.empty(); ++depth) {
      platform::fs::FileId id;
      if (platform::fs::GetFileId(up, id)) seen.insert(id);
      std::string next = RemoveTrailingSeparator(GetPathFolder(up));
      if (next == up) break;
      up = std::move(next);
    }
  }
  std::vector<ConvFolderEntry> folders;
  for (const ConvFolderEntry& e : entries) {
    if (e.is_folder && wanted_folder(e.name)) folders.push_back(e);
  }
  // Every sub-folder of this level is picked before any is walked, so that one reached again
  // deeper down is walked once, by its own name where it has one here.
  std::vector<std::string> picked;
  PickSubfolders(folder, folders, "*", seen, picked);
  for (const ConvFolderEntry& e : entries) {
    std::string path = JoinPath(folder, e.name);
    if (!e.is_folder) {
      if (wanted_file(e.name)) files.push_back(std::move(path));
    } else if (std::find(picked.begin(), picked.end(), path) != picked.end()) {
      CollectTree(path, wanted_file, wanted_folder, seen, files);
    }
  }
}

bool CConvMaterial::RewritePage(const std::string& path, Job job, const std::string& argument) {
  // A page the course does not have is passed over; one it has but that can't be rewritten is a
  // failure of the conversion.
  if (!CurrentConvFileOps().FileExists(path)) return false;
  // A read-only page is one its owner keeps as it is; converting the course around it would
  // leave it old in a course marked converted.
  if (CurrentConvFileOps().IsReadOnly(path)) {
    NoteFailure(kCannotMake, path);
    return false;
  }
  CConvHtml page(path, AttributeRule::kQuotedWhole);
  if (!page.IsInputOpen()) {
    NoteFailure(kCannotOpen, path);
    return false;
  }
  int result = -1;
  switch (job) {
    case Job::kPageCallPaths:
      result = page.RewritePageCallPaths();
      break;
    case Job::kMediaTags:
      result = page.RewriteMediaTags();
      break;
    case Job::kScreenPage:
      page.SetOldVersion(argument);
      result = page.Convert();
      break;
    case Job::kFramePage:
      result = page.RewriteCallPaths(argument);
      break;
    default:
      break;
  }
  if (result != 0 || !page.Commit()) {
    NoteFailure(kCannotMake, path);
    return false;
  }
  if (!page.GetFailedScript().empty()) NoteFailure(kCannotMake, page.GetFailedScript());
  return true;
}

int CConvMaterial::ConvertHtmlTree(const std::string& folder) {
  MaterialWrites writes(folder, {});
  std::vector<std::string> files;
  CollectHtmlTree(folder, files);
  int count = 0;
  for (const std::string& file : files) count += RewritePage(file, Job::kPageCallPaths, {}) ? 1 : 0;
  return writes.Finish(true) ? count : 0;
}

bool CConvMaterial::CopyPlayerFile(const std::string& source_name, const std::string& target_name,
                                   const std::string& course_folder) {
  ConvFileOps& ops = CurrentConvFileOps();
  // A player file the user put into the program overlay wins over the installation's.
  const std::string source = platform::fs::ProgramDataFile(source_name, program_folder_);
  const std::string target = JoinPath(course_folder, target_name);
  if (ops.CopyFile(source, target)) return true;
  NoteFailure(ops.FileExists(source) ? kCannotMake : kCannotOpen,
              ops.FileExists(source) ? target : source);
  return false;
}

bool CConvMaterial::ConvertMaterial(const std::string& course_cap_path) {
  FinishPending();
  failure_id_.clear();
  failure_path_.clear();
  result_ = {};
  ConvFileOps& ops = CurrentConvFileOps();
  if (course_cap_path.empty() || !EqualsNoCaseMb(GetPathFileName(course_cap_path, true), "course.cap") ||
      !ops.FileExists(course_cap_path)) {
    // Not a course: no message, as nothing was there to convert.
    result_.message_id = kCannotOpen;
    result_.file = course_cap_path;
    return false;
  }
  const std::string folder = RemoveTrailingSeparator(GetPathFolder(course_cap_path));

  // Every change to the course goes through `writes`: none reaches outside the course folder, and
  // a conversion that fails puts back every file it replaced and removes every file it made.
  auto owned_writes =
      std::make_unique<MaterialWrites>(folder, [this](const std::string& path) { NoteFailure(kCannotMake, path); });
  MaterialWrites& writes = *owned_writes;
  // While this conversion runs, a failure is noted only after the writes handed over before it.
  struct InUse {
    MaterialWrites*& in_use;
    ~InUse() { in_use = nullptr; }
  } in_use{writes_in_use_ = &writes};

  // The header is rewritten first, to learn the old version and the template, but put in place
  // only after everything else succeeded: a course marked converted is never converted again.
  CConvCourseCap cap(course_cap_path);
  const int template_number = cap.Run();
  if (template_number == CConvCourseCap::kAlreadyConverted) {
    result_.outcome = ConvOutcome::kAlreadyConverted;
    return true;
  }
  if (template_number == CConvCourseCap::kRunFailed) {
    std::string bytes;
    NoteFailure(ops.ReadFile(course_cap_path, bytes) ? kCannotMake : kCannotOpen, course_cap_path);
    return Fail();
  }
  const std::string old_version = cap.GetOldVersion();
  std::string version = old_version;
  while (!version.empty() && (version.back() == '\n' || version.back() == '\r')) version.pop_back();
  result_.version = version;
  const ConvOutcome outcome = ClassifyVersion(version);
  if (outcome == ConvOutcome::kAlreadyCurrent || outcome == ConvOutcome::kNewer) {
    // Current or newer material is left exactly as it is.
    cap.Discard();
    result_.outcome = outcome;
    return outcome == ConvOutcome::kAlreadyCurrent;
  }
  // A read-only header is one its owner keeps as it is, as a read-only page is: the course is not
  // converted around it.
  if (ops.IsReadOnly(course_cap_path)) {
    cap.Discard();
    NoteFailure(kCannotMake, course_cap_path);
    return Fail();
  }

  // The work is listed first, so that progress can count it.
  struct Work {
    Job job;
    std::string path;      // the file to rewrite, or the source name of a copy
    std::string argument;  // old version, or the target name of a copy
  };
  std::vector<Work> work;
  const std::string version3 = old_version.substr(0, 3);
  const std::string system_page = JoinPath(folder, "system.html");
  if (version3 == "2.2") {
    work.push_back({Job::kFramePage, system_page, version3});
  } else if (version3 == "2.1") {
    std::vector<std::string> files;
    CollectMediaTree(folder, files);
    for (std::string& f : files) work.push_back({Job::kMediaTags, std::move(f), {}});
  } else {
    const bool oldest = old_version < std::string("2.0");
    if (version3 < std::string("2.0")) {
      std::vector<std::string> files;
      CollectHtmlTree(JoinPath(folder, "common"), files);
      for (std::string& f : files) work.push_back({Job::kPageCallPaths, std::move(f), {}});
    }
    std::vector<std::string> screens;
    ListSubfolders(folder, "d*", screens);
    for (const std::string& s : screens) work.push_back({Job::kScreenPage, JoinPath(s, "text.html"), old_version});
    if (oldest) {
      for (const char* pattern : {"t*", "e*"}) {
        ListSubfolders(folder, pattern, screens);
        for (const std::string& s : screens) work.push_back({Job::kScreenPage, JoinPath(s, "text.html"), {}});
      }
    }
    work.push_back({Job::kFramePage, system_page, version3});
    if (oldest) {
      switch (template_number) {
        case 0:
          work.push_back({Job::kCopy, "yelvo.html", "yelvo.html"});
          work.push_back({Job::kCopy, "iyelvo.html", "iyelvo.html"});
          break;
        case 1:
        case 2:
          work.push_back({Job::kCopy, "yelvo1.html", "yelvo.html"});
          work.push_back({Job::kCopy, "iyelvo1.html", "iyelvo.html"});
          break;
        default:
          work.push_back({Job::kCopy, "yelvoe.html", "yelvo.html"});
          work.push_back({Job::kCopy, "iyelvoe.html", "iyelvo.html"});
          // The course's own frame.html, still the old one, gives the frameset.
          work.push_back({Job::kFrameset, JoinPath(folder, "yelvo.html"), {}});
          break;
      }
      for (const char* name : {"yelvotime.html", "start.html", "yelvo.js"}) {
        work.push_back({Job::kCopy, name, name});
      }
    }
    work.push_back({Job::kCopy, "corvix.jar", "corvix.jar"});
    // frame.html is replaced last: until the course is marked converted, its own frameset must
    // stay there for the frameset append of the next attempt.
    if (oldest) work.push_back({Job::kCopy, "frame.html", "frame.html"});
  }

  if (progress_ != nullptr) progress_->Begin(static_cast<int>(work.size()));
  // The first failure ends the work: the course stays old (and is put back where it was
  // rewritten), so going on would only be undone. A folder that could not be listed fails the
  // course before anything is done.
  for (const Work& w : work) {
    std::string unwritten;
    if (!writes.WritesFailedSoFar(unwritten)) NoteFailure(kCannotMake, unwritten);
    if (!failure_id_.empty()) break;
    switch (w.job) {
      case Job::kCopy:
        Step(JoinPath(folder, w.argument));
        CopyPlayerFile(w.path, w.argument, folder);
        break;
      case Job::kFrameset: {
        Step(w.path);
        CConvFrameset frameset(folder);
        if (frameset.Run() != 0) NoteFailure(kCannotMake, frameset.failed_page());
        break;
      }
      default:
        Step(w.path);
        RewritePage(w.path, w.job, w.argument);
        break;
    }
  }
  if (progress_ != nullptr) progress_->End();

  if (failure_id_.empty() && !cap.Commit()) NoteFailure(kCannotMake, course_cap_path);
  if (!failure_id_.empty()) {
    cap.Discard();
    writes.Finish(false);
    return Fail();
  }
  // Every file of the course reaches the disk before the course is reported converted; when they
  // cannot be put in place, the course is as it was and the failure names the file.
  if (defer_finish_ && !show_failures_ && writes.CanFinishElsewhere()) {
    writes.Detach();
    pending_writes_ = std::move(owned_writes);
    result_.outcome = ConvOutcome::kConverted;
    return true;
  }
  if (!writes.Finish(true)) return Fail();
  result_.outcome = ConvOutcome::kConverted;
  return true;
}
