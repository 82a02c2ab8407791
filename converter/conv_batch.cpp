#include "converter/conv_batch.h"

#include <utility>

#include "convert/conv_files.h"
#include "convert/conv_material.h"
#include "converter/conv_results.h"
#include "core/pathutil.h"
#include "core/strutil.h"
#include "platform/fs/fs.h"

namespace {

std::string JoinPath(const std::string& folder, const std::string& name) {
  return RemoveTrailingSeparator(folder) + "\\" + name;
}

// How many converted materials may wait for their files to go in at once. Each waits mostly for
// the disk (its files synced, renamed, its folders synced); all that wait together share each
// sync, so the more may wait, the fewer syncs the run waits for. A waiting material holds little
// (its file list and a thread blocked on the disk, a few KB), so the window is wide enough that a
// tree of a few hundred materials never stops its conversion for the disk, while a far larger
// tree still keeps a bounded number of threads.
constexpr std::size_t kMaterialsInFlight = 256;

// Shows the file the shared conversion has in hand.
class FileInHandProgress : public ConvertProgress {
 public:
  explicit FileInHandProgress(ConvBatchSink& sink) : sink_(sink) {}
  void Step(const std::string& file) override { sink_.FileInHand(platform::fs::ToUserPath(file)); }

 private:
  ConvBatchSink& sink_;
};

}  // namespace

bool FileInHandThrottle::Show(const std::string& file, Clock::time_point now) {
  if (file.empty()) return true;
  if (shown_any_ && now - last_shown_ < interval_) return false;
  shown_any_ = true;
  last_shown_ = now;
  return true;
}

CConvBatch::CConvBatch(std::string program_folder)
    : remover_(std::make_unique<platform::fs::FileRemover>()), program_folder_(std::move(program_folder)) {}

// A material left pending (an exception on the way) is put in place before it goes.
CConvBatch::~CConvBatch() {
  for (const std::unique_ptr<Pending>& pending : pending_) {
    if (pending->put.valid()) pending->put.wait();
  }
}

class CConvBatch::RemoverInUse {
 public:
  explicit RemoverInUse(platform::fs::FileRemover& remover)
      : remover_(remover), installed_(CurrentConvFileRemover() != &remover) {
    if (installed_) previous_ = SetConvFileRemover(&remover);
  }
  ~RemoverInUse() {
    if (!installed_) return;
    remover_.Wait();
    SetConvFileRemover(previous_);
  }
  RemoverInUse(const RemoverInUse&) = delete;
  RemoverInUse& operator=(const RemoverInUse&) = delete;

 private:
  platform::fs::FileRemover& remover_;
  bool installed_;
  platform::fs::FileRemover* previous_ = nullptr;
};

CConvBatch::FolderFacts CConvBatch::Look(const std::string& folder) {
  FolderFacts facts;
  std::vector<ConvFolderEntry> entries;
  // Names without a CP932 form, or too deep for the system's paths, can't be opened; a folder
  // among them is a branch the walk can't take, and it is reported like an unreadable one.
  int left_out = 0;
  if (!CurrentConvFileOps().ListFolder(folder, entries, &left_out)) return facts;
  facts.listed = true;
  facts.names_left_out = left_out > 0;
  for (const ConvFolderEntry& e : entries) {
    if (facts.course_cap.empty() && EqualsNoCaseMb(e.name, "course.cap")) facts.course_cap = e.name;
    if (EqualsNoCaseMb(e.name, "notlink")) facts.not_linked = true;
    // Links are never followed: one that points back up would send the walk round a loop, and
    // one to a material elsewhere would convert it twice or outside the folder chosen.
    if (e.is_folder && !e.is_link && !e.name.empty() && e.name[0] != '.') facts.subfolders.push_back(e.name);
  }
  return facts;
}

int CConvBatch::CountMaterials(const std::string& folder) {
  const FolderFacts facts = Look(folder);
  if (!facts.course_cap.empty()) return 1;
  int count = 0;
  for (const std::string& name : facts.subfolders) {
    const std::string path = JoinPath(folder, name);
    const FolderFacts sub = Look(path);
    if (sub.not_linked) continue;
    count += sub.course_cap.empty() ? CountMaterials(path) : 1;
  }
  return count;
}

int CConvBatch::ConvertAll(const std::string& folder, ConvBatchSink& sink) {
  RemoverInUse in_use(*remover_);
  const int before = converted_;
  const FolderFacts facts = Look(folder);
  if (!facts.course_cap.empty()) {
    ConvertOne(JoinPath(folder, facts.course_cap), sink);
  } else if (facts.listed) {
    Walk(folder, facts, sink);
  } else if (CurrentConvFileOps().FolderExists(folder)) {
    // A start folder that does not exist holds nothing to report; one that exists but can't be
    // read hides whatever it holds.
    ReportUnread(folder, sink);
  }
  ReportPending(sink);
  return converted_ - before;
}

void CConvBatch::ReportUnread(const std::string& folder, ConvBatchSink& sink) {
  ++unread_folders_;
  any_failed_ = true;
  sink.ResultSorted(conv_texts::UnreadFolderLine(platform::fs::ToUserPath(folder)));
}

void CConvBatch::Walk(const std::string& folder, const FolderFacts& facts, ConvBatchSink& sink) {
  if (facts.names_left_out) ReportUnread(folder, sink);
  for (const std::string& name : facts.subfolders) {
    const std::string path = JoinPath(folder, name);
    const FolderFacts sub = Look(path);
    if (sub.not_linked) continue;
    if (!sub.listed) {
      // Found in its parent's listing, so it is there: it could not be opened (no right to, or
      // a path longer than the system takes), and any material in it would go unseen.
      ReportUnread(path, sink);
    } else if (!sub.course_cap.empty()) {
      sink.MaterialStarted(name);
      ConvertOne(JoinPath(path, sub.course_cap), sink);
    } else {
      Walk(path, sub, sink);
    }
    if (sink.AbortRequested()) break;
  }
}

int CConvBatch::ConvertMaterial(const std::string& course_cap_path, ConvBatchSink& sink) {
  RemoverInUse in_use(*remover_);
  const int before = converted_;
  ConvertOne(course_cap_path, sink);
  ReportPending(sink);
  return converted_ > before ? 0 : -1;
}

void CConvBatch::RemoveLeftOverReplacedFiles(const std::string& folder) {
  // Only a conversion that was on the disk moves files there, so they are nobody's any more. Only
  // files are removed: the folder itself goes only when that leaves it empty.
  const std::string replaced = JoinPath(folder, kReplacedFilesFolder);
  // A link there leads to files that are not the material's: it is no folder of replaced files.
  platform::fs::FileInfo info;
  if (!platform::fs::GetFileInfo(replaced, info) || info.is_link || !info.is_directory) return;
  std::vector<ConvFolderEntry> entries;
  if (!CurrentConvFileOps().ListFolder(replaced, entries, nullptr)) return;
  for (const ConvFolderEntry& e : entries) {
    if (!e.is_folder || e.is_link) remover_->RemoveFile(JoinPath(replaced, e.name));
  }
  remover_->RemoveFolderAfterwards(replaced);
}

void CConvBatch::ConvertOne(const std::string& course_cap_path, ConvBatchSink& sink) {
  sink.ProgressStep();
  --remaining_;
  sink.Remaining(remaining_, conv_texts::RemainingText(remaining_));
  const std::string folder = RemoveTrailingSeparator(GetPathFolder(course_cap_path));
  const std::string name = platform::fs::ToUserPath(folder);
  // The material's folders are looked at once each while it is converted, not at every path: the
  // conversion's own writes keep their name indexes true.
  platform::fs::NameLookupBatch lookups;
  RemoveLeftOverReplacedFiles(folder);

  auto progress = std::make_unique<FileInHandProgress>(sink);
  auto material = std::make_unique<CConvMaterial>(progress.get(), program_folder_);
  material->SetShowFailures(false);
  material->SetDeferFinish(true);
  material->ConvertMaterial(course_cap_path);
  sink.FileInHand("");
  auto pending = std::make_unique<Pending>();
  pending->progress = std::move(progress);
  pending->name = name;
  if (material->HasPendingFinish()) {
    // Its files go in on a thread of their own while the next materials are converted, as one
    // batch of look-ups too: each of its folders is checked once, not at every file moved.
    // It shares the conversion's batch: the folders checked while converting are not looked at
    // again.
    CConvMaterial* converted = material.get();
    pending->put = std::async(std::launch::async, [converted, trust = platform::fs::NameLookupBatch::OfThisThread()] {
      platform::fs::NameLookupBatch lookups(trust);
      return converted->FinishPending();
    });
  }
  pending->material = std::move(material);
  pending_.push_back(std::move(pending));
  ReportPending(sink, kMaterialsInFlight);
}

void CConvBatch::ReportPending(ConvBatchSink& sink, std::size_t left) {
  while (!pending_.empty()) {
    Pending& first = *pending_.front();
    if (first.put.valid()) {
      const bool in = first.put.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
      if (!in && pending_.size() <= left) return;
      first.put.get();
    }
    std::unique_ptr<Pending> done = std::move(pending_.front());
    pending_.pop_front();
    Report(*done->material, done->name, sink);
  }
}

void CConvBatch::Report(const CConvMaterial& material, const std::string& name, ConvBatchSink& sink) {
  const ConvMaterialResult& result = material.GetResult();
  switch (result.outcome) {
    case ConvOutcome::kConverted:
      ++converted_;
      sink.ResultAtTop(conv_texts::ConvertedLine(name));
      return;
    case ConvOutcome::kAlreadyConverted:
    case ConvOutcome::kAlreadyCurrent:
      sink.ResultSorted(conv_texts::DoneLine(name));
      return;
    case ConvOutcome::kNewer:
      any_failed_ = true;
      sink.ResultSorted(conv_texts::NewerLine(name, result.version));
      return;
    case ConvOutcome::kFailed:
      break;
  }
  any_failed_ = true;
  sink.ResultSorted(conv_texts::FailedLine(name, platform::fs::ToUserPath(result.file)));
}
