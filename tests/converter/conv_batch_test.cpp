// The batch driver over a tree of materials of every kind, built from the material conversion's
// fixtures in a temporary folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "convert/conv_files.h"
#include "converter/conv_batch.h"
#include "converter/conv_results.h"
#include "platform/fs/fs.h"
#include "tests/convert/conv_test_util.h"
#include "tests/converter/converter_test_util.h"

namespace {

namespace sfs = std::filesystem;
using namespace converter_test;
using vt_test::InternalPath;

// A page name without a CP932 form (an emoji).
const char kNoCp932Name[] = "\xF0\x9F\x98\x80.js";

struct Material {
  std::string folder;  // relative to the root, "/" separators
  Files before;
  Files after;         // equal to `before` for material left unchanged
};

Material Unchanged(const std::string& folder, const std::string& cap_name, const std::string& version_line) {
  Files f = {{cap_name, Cap(version_line)}, {"d0000001/text.html", Fixture("pages/screen_old.html")},
             {"system.html", Fixture("pages/system_22.html")}};
  return {folder, f, f};
}

Material Version22(const std::string& folder, const std::string& cap_name = "course.cap") {
  return {folder,
          {{cap_name, Cap("VER=2.2\r\n")},
           {"d0000001/text.html", Fixture("pages/screen_old.html")},
           {"system.html", Fixture("pages/system_22.html")}},
          {{cap_name, Cap("VER=2.3\r\n")},
           {"d0000001/text.html", Fixture("pages/screen_old.html")},
           {"system.html", Fixture("pages/system_22.expected.html")}}};
}

Material OldestMaterial(const std::string& folder, const std::string& version_line, const std::string& control) {
  OldMaterial m = Oldest(version_line, control, ConvertedCap(version_line, control));
  return {folder, m.before, m.after};
}

// Every kind of material in walk order, and what each becomes.
std::vector<Material> TreeMaterials() {
  const std::string media = Fixture("pages/media_21.js");
  const std::string media_new = Fixture("pages/media_21.expected.js");
  std::vector<Material> m;
  m.push_back(OldestMaterial("a_nover", "", "標準"));
  m.push_back(OldestMaterial("b_19std", "VER=1.9\r\n", "標準"));
  m.push_back(OldestMaterial("c_19p1", "VER=1.9\r\n", "パターン１"));
  m.push_back(OldestMaterial("d_19p2", "VER=1.9\r\n", "パターン２"));
  m.push_back(OldestMaterial("e_19own", "VER=1.9\r\n", "独自"));
  m.push_back({"f_20",
               {{"course.cap", Cap("VER=2.0\r\n")},
                {"d0000001/text.html", Fixture("pages/screen_20.html")},
                {"t0000001/text.html", Fixture("pages/start_old.html")},
                {"common/lib.js", Fixture("pages/common_old.js")},
                {"system.html", Fixture("pages/system_22.html")}},
               {{"course.cap", Cap("VER=2.3\r\n")},
                {"d0000001/text.html", Fixture("pages/screen_20.expected.html")},
                {"d0000001/snd1.js", Fixture("pages/screen_20.snd1.js")},
                {"d0000001/map.js", Fixture("pages/screen_20.map.js")},
                {"t0000001/text.html", Fixture("pages/start_old.html")},
                {"common/lib.js", Fixture("pages/common_old.js")},
                {"system.html", Fixture("pages/system_22.expected.html")},
                {"corvix.jar", Player("corvix.jar")}}});
  m.push_back({"g_21",
               {{"course.cap", Cap("VER=2.1\r\n")},
                {"obj0.js", media},
                {"d0000001/obj1.js", media},
                {"Dx/obj3.js", media},
                {"system.html", Fixture("pages/system_22.html")}},
               {{"course.cap", Cap("VER=2.3\r\n")},
                {"obj0.js", media_new},
                {"d0000001/obj1.js", media_new},
                {"Dx/obj3.js", media},
                {"system.html", Fixture("pages/system_22.html")}}});
  m.push_back(Version22("h_22"));
  m.push_back(Unchanged("i_23", "course.cap", "VER=2.3\r\n"));
  m.push_back(Unchanged("j_231", "course.cap", "VER=2.31\r\n"));
  m.push_back(Unchanged("k_24", "course.cap", "VER=2.4\r\n"));
  m.push_back(Unchanged("l_25", "course.cap", "VER=2.5\r\n"));
  m.push_back(Version22("n_caps", "COURSE.CAP"));
  // A page whose name has no CP932 form: the material fails and stays old.
  Material bad = OldestMaterial("q_badname", "VER=1.9\r\n", "標準");
  bad.before[std::string("common/") + kNoCp932Name] = Fixture("pages/common_old.js");
  bad.after = bad.before;
  m.push_back(bad);
  m.push_back(Version22("r_nested/sub/s_22"));
  return m;
}

class ConvBatchTest : public ::testing::Test {
 protected:
  void BuildTree() {
    for (const Material& m : TreeMaterials()) WriteTree(root_ / m.folder, m.before);
    // Left out of the walk: a notlink folder, a hidden folder, links to a material and up the tree.
    WriteTree(root_ / "m_notlink", {{"notlink", ""}});
    WriteTree(root_ / "m_notlink" / "inner", Version22("x").before);
    WriteTree(root_ / ".hidden" / "inner", Version22("x").before);
    sfs::create_directory_symlink(root_ / "b_19std", root_ / "o_link");
    sfs::create_directories(root_ / "p_loop" / "x");
    sfs::create_directory_symlink("..", root_ / "p_loop" / "up");
    // A link loop inside a material: its walks must not follow it.
    sfs::create_directory_symlink("..", root_ / "b_19std" / "common" / "back");
  }
  std::string Name(const std::string& folder) { return platform::fs::ToUserPath(InternalPath(root_ / folder)); }
  std::string Root() { return InternalPath(root_.path()); }
  // Converts the tree under `start` with `ops` as the file operations, telling the progress of
  // `remaining` materials when not 0; the number converted.
  int ConvertWith(ConvFileOps& ops, const std::string& start, int remaining, RecordingSink& sink) {
    conv_test::ScopedFileOps scoped(&ops);
    CConvBatch batch(InternalPath(player_));
    if (remaining != 0) batch.SetRemaining(remaining);
    return batch.ConvertAll(start, sink);
  }

  vt_test::TempDir root_;
  sfs::path player_ = PlayerFolder();
};

TEST_F(ConvBatchTest, TreeOfEveryKindOfMaterial) {
  BuildTree();
  const Files untouched_notlink = Snapshot(root_ / "m_notlink");
  const Files untouched_hidden = Snapshot(root_ / ".hidden");
  CConvBatch batch(InternalPath(player_));
  const int count = batch.CountMaterials(Root());
  EXPECT_EQ(count, 15);
  batch.SetRemaining(count);
  RecordingSink sink;
  EXPECT_EQ(batch.ConvertAll(Root(), sink), 10);
  EXPECT_TRUE(batch.AnyFailed());

  const Files all = Snapshot(root_.path());
  for (const Material& m : TreeMaterials()) {
    SCOPED_TRACE(m.folder);
    EXPECT_EQ(Below(all, m.folder), m.after);
  }
  EXPECT_EQ(Snapshot(root_ / "m_notlink"), untouched_notlink);
  EXPECT_EQ(Snapshot(root_ / ".hidden"), untouched_hidden);

  const std::vector<std::string> lines = {
      conv_texts::ConvertedLine(Name("r_nested/sub/s_22")),
      conv_texts::ConvertedLine(Name("n_caps")),
      conv_texts::ConvertedLine(Name("h_22")),
      conv_texts::ConvertedLine(Name("g_21")),
      conv_texts::ConvertedLine(Name("f_20")),
      conv_texts::ConvertedLine(Name("e_19own")),
      conv_texts::ConvertedLine(Name("d_19p2")),
      conv_texts::ConvertedLine(Name("c_19p1")),
      conv_texts::ConvertedLine(Name("b_19std")),
      conv_texts::ConvertedLine(Name("a_nover")),
      conv_texts::DoneLine(Name("i_23")),
      conv_texts::DoneLine(Name("j_231")),
      conv_texts::DoneLine(Name("k_24")),
      conv_texts::NewerLine(Name("l_25"), "2.5"),
      conv_texts::FailedLine(Name("q_badname"), Name("q_badname/common")),
  };
  EXPECT_EQ(sink.results.lines(), lines);
  EXPECT_EQ(sink.results.lines()[13],
            Sjis("変換失敗:") + Name("l_25") + Sjis("は、新しいバージョン（VER=2.5）の教材のため、変換しませんでした。"));

  std::vector<std::string> texts;
  for (int n = 14; n >= 1; --n) texts.push_back(Sjis("残りあと、") + std::to_string(n) + Sjis("教材です。"));
  texts.push_back(Sjis("最後の教材です。"));
  EXPECT_EQ(sink.remaining_texts, texts);
  EXPECT_EQ(sink.steps, 15);
  EXPECT_EQ(batch.GetRemaining(), 0);
  EXPECT_EQ(sink.started, (std::vector<std::string>{"a_nover", "b_19std", "c_19p1", "d_19p2", "e_19own", "f_20",
                                                    "g_21", "h_22", "i_23", "j_231", "k_24", "l_25", "n_caps",
                                                    "q_badname", "s_22"}));
  EXPECT_GT(sink.files_in_hand, 15);
}

// Every material is reported converted only after its files were put in place (forced to the
// disk) as one batch, its header last: no result line comes before its material's put-in-place.
// Where the file operations let a material's files go in on another thread while the next
// materials are converted, the order still holds, the lines come in the order of the walk, and a
// material whose files could not be put in place is reported failed and left as it was.
TEST_F(ConvBatchTest, NoMaterialIsReportedBeforeItsFilesArePutInPlace) {
  struct Row {
    const char* what;
    bool any_thread;
    const char* refused;  // the material whose put-in-place fails, or null
  };
  const Row rows[] = {
      {"on the converting thread", false, nullptr},
      {"on a thread of their own", true, nullptr},
      {"on a thread of their own, one refused", true, "d_19p2"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    sfs::remove_all(root_.path());
    sfs::create_directories(root_.path());
    BuildTree();
    std::mutex mutex;
    std::vector<std::string> events;  // "put <last target>" and "result <line>", in order
    struct RecordingOps : ConvFileOps {
      std::mutex* mutex = nullptr;
      std::vector<std::string>* events = nullptr;
      bool any_thread = false;
      std::string refused;  // the course.cap path whose batch fails
      std::set<std::thread::id> put_threads;
      bool PutInPlace(const std::vector<Move>& moves, const std::string& replaced, std::size_t* failed) override {
        if (!refused.empty() && !moves.empty() && platform::fs::SameName(moves.back().to, refused)) {
          if (failed != nullptr) *failed = 0;
          return false;
        }
        const bool ok = ConvFileOps::PutInPlace(moves, replaced, failed);
        std::lock_guard<std::mutex> lock(*mutex);
        put_threads.insert(std::this_thread::get_id());
        if (ok && !moves.empty()) events->push_back("put " + moves.back().to);
        return ok;
      }
      bool PutsInPlaceOnAnyThread() const override { return any_thread; }
    } ops;
    ops.mutex = &mutex;
    ops.events = &events;
    ops.any_thread = row.any_thread;
    if (row.refused != nullptr) ops.refused = InternalPath(root_ / row.refused / "course.cap");
    struct OrderSink : RecordingSink {
      std::mutex* mutex = nullptr;
      std::vector<std::string>* events = nullptr;
      void ResultAtTop(const std::string& line) override {
        {
          std::lock_guard<std::mutex> lock(*mutex);
          events->push_back("result " + line);
        }
        RecordingSink::ResultAtTop(line);
      }
    } sink;
    sink.mutex = &mutex;
    sink.events = &events;
    Files refused_before;
    if (row.refused != nullptr) refused_before = Snapshot(root_ / row.refused);
    const int converted = ConvertWith(ops, Root(), 0, sink);
    EXPECT_EQ(converted, row.refused != nullptr ? 9 : 10);
    // Only a stand-in that allows it is called on another thread.
    EXPECT_EQ(ops.put_threads.count(std::this_thread::get_id()), row.any_thread ? 0u : 1u);
    int results = 0;
    auto previous = events.begin();
    for (const Material& m : TreeMaterials()) {
      if (m.before == m.after) continue;
      SCOPED_TRACE(m.folder);
      const std::string line = "result " + conv_texts::ConvertedLine(Name(m.folder));
      auto result = std::find(events.begin(), events.end(), line);
      if (row.refused != nullptr && m.folder == row.refused) {
        EXPECT_EQ(result, events.end());
        EXPECT_EQ(Snapshot(root_ / m.folder), refused_before);
        continue;
      }
      ASSERT_NE(result, events.end());
      ++results;
      ASSERT_NE(result, events.begin());
      // In the order of the walk.
      EXPECT_GT(result, previous);
      previous = result;
      // This material's own batch, which ends with its header, went in before its line (on the
      // converting thread, just before it; on threads of their own, the batches of materials
      // converted after it may go in between).
      const std::string cap = InternalPath(root_ / m.folder / (m.folder == "n_caps" ? "COURSE.CAP" : "course.cap"));
      const auto put = std::find_if(events.begin(), result, [&cap](const std::string& event) {
        return platform::fs::SameName(event, "put " + cap);
      });
      ASSERT_NE(put, result);
      if (!row.any_thread) {
        EXPECT_EQ(put, result - 1);
      }
    }
    EXPECT_EQ(results, row.refused != nullptr ? 9 : 10);
  }
}

// Where the file operations let staged files be written on a thread of the conversion's own, a
// file that could not be written there (nor a copy at a rewrite's ".old" name removed) fails its
// material alone, named as a failure on the
// converting thread would name it (the first one, also when a later file fails on the converting
// thread), and leaves the material as it was; the materials around it are converted.
TEST_F(ConvBatchTest, AFileNotWrittenOnTheWritingThreadFailsItsMaterialAlone) {
  struct Row {
    const char* what;
    const char* fails;      // the staged file of "m2" whose writing (or removal) fails
    const char* read_only;  // a page of "m2" made read-only, or null
    const char* named;      // the file the failed line names
  };
  const Row rows[] = {
      {"a page", "d0000001/text.html.new", nullptr, "d0000001/text.html"},
      {"a script taken out of a page", "d0000001/obj1.js.new", nullptr, "d0000001/obj1.js"},
      {"a player file copied in", "corvix.jar.new", nullptr, "corvix.jar"},
      {"a page's old copy", "d0000001/text.html.old", nullptr, "d0000001/text.html.old"},
      {"a page, then a read-only page", "d0000001/text.html.new", "t0000001/text.html", "d0000001/text.html"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    struct FailingWrites : ConvFileOps {
      std::string fails;
      std::mutex mutex;
      std::set<std::thread::id> threads;  // where the failing step was taken
      bool Written(const std::string& path) {
        if (!platform::fs::SameName(path, fails)) return true;
        std::lock_guard<std::mutex> lock(mutex);
        threads.insert(std::this_thread::get_id());
        return false;
      }
      bool WriteStagedFile(const std::string& path, const std::string& bytes) override {
        return Written(path) && ConvFileOps::WriteStagedFile(path, bytes);
      }
      bool CopyStagedFile(const std::string& from, const std::string& to) override {
        return Written(to) && ConvFileOps::CopyStagedFile(from, to);
      }
      // Only the removal of an old copy fails: a staged file whose writing failed is removed.
      bool DeleteFile(const std::string& path) override {
        const bool old_copy = fails.size() > 4 && fails.compare(fails.size() - 4, 4, ".old") == 0;
        return (!old_copy || Written(path)) && ConvFileOps::DeleteFile(path);
      }
      bool PutsInPlaceOnAnyThread() const override { return true; }
    } ops;
    vt_test::TempDir dir;
    const OldMaterial material = Oldest("VER=1.9\r\n", "標準", ConvertedCap("VER=1.9\r\n", "標準"));
    for (const char* m : {"m1", "m2", "m3"}) WriteTree(dir / m, material.before);
    if (row.read_only != nullptr) sfs::permissions(dir / "m2" / row.read_only, sfs::perms::owner_read);
    ops.fails = InternalPath(dir / "m2" / row.fails);
    RecordingSink sink;
    const int converted = ConvertWith(ops, InternalPath(dir.path()), 3, sink);
    EXPECT_EQ(converted, 2);
    EXPECT_FALSE(ops.threads.empty());
    EXPECT_EQ(ops.threads.count(std::this_thread::get_id()), 0u);
    EXPECT_EQ(Snapshot(dir / "m1"), material.after);
    EXPECT_EQ(Snapshot(dir / "m2"), material.before);
    EXPECT_EQ(Snapshot(dir / "m3"), material.after);
    const std::string m2 = platform::fs::ToUserPath(InternalPath(dir / "m2"));
    const std::string failed = conv_texts::FailedLine(m2, platform::fs::ToUserPath(InternalPath(dir / "m2" / row.named)));
    const std::vector<std::string>& lines = sink.results.lines();
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_NE(std::find(lines.begin(), lines.end(), failed), lines.end()) << failed;
  }
}

// A folder of replaced files that a run which died left in a material, converted by then or not,
// is emptied and removed by the next run, also when that run replaces more files of the material;
// what else the folder holds stays, and so does every file of the material.
TEST_F(ConvBatchTest, ReplacedFilesLeftByARunThatDiedAreRemovedByTheNext) {
  const std::vector<Material> materials = {Version22("a_22"), Unchanged("b_23", "course.cap", "VER=2.3\r\n")};
  const std::string replaced = kReplacedFilesFolder;
  for (const Material& m : materials) {
    WriteTree(root_ / m.folder, m.before);
    WriteTree(root_ / m.folder / replaced, {{"4711-1", "an old page"}, {"4711-2", "an old script"}});
  }
  WriteTree(root_ / "b_23" / replaced / "kept", {{"x.txt", "not a replaced file"}});
  // A link in its place leads elsewhere: nothing there is removed, and the replaced files of the
  // conversion are removed where they stand.
  const Material linked = Version22("c_22link");
  WriteTree(root_ / linked.folder, linked.before);
  WriteTree(root_ / "outside", {{"keep.txt", "the user's own"}});
  sfs::create_directory_symlink(root_ / "outside", root_ / linked.folder / replaced);
  RecordingSink sink;
  CConvBatch batch(InternalPath(player_));
  batch.SetRemaining(3);
  EXPECT_EQ(batch.ConvertAll(Root(), sink), 2);
  EXPECT_EQ(Snapshot(root_ / "outside"), (Files{{"keep.txt", "the user's own"}}));
  EXPECT_EQ(Snapshot(root_ / linked.folder), linked.after);
  EXPECT_TRUE(sfs::is_symlink(root_ / linked.folder / replaced));
  EXPECT_EQ(Snapshot(root_ / "a_22"), materials[0].after);
  EXPECT_FALSE(sfs::exists(root_ / "a_22" / replaced));
  Files b = materials[1].after;
  b[replaced + "/kept/x.txt"] = "not a replaced file";
  EXPECT_EQ(Snapshot(root_ / "b_23"), b);
  // The name index learnt of the removals.
  EXPECT_FALSE(platform::fs::PathExists(InternalPath(root_ / "a_22" / replaced)));
}

// The file in hand is shown at most once per interval; the clearing of the line always.
TEST(FileInHandThrottle, ShowsAtMostOneFilePerInterval) {
  using Clock = FileInHandThrottle::Clock;
  using std::chrono::milliseconds;
  struct Row {
    int at_ms;
    const char* file;
    bool shown;
  };
  const Row rows[] = {
      {0, "a", true},  {10, "b", false}, {49, "c", false}, {50, "d", true},  {60, "", true},
      {70, "e", false}, {99, "f", false}, {100, "g", true}, {400, "h", true}, {401, "i", false},
  };
  FileInHandThrottle throttle(milliseconds(50));
  const Clock::time_point start{};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.at_ms);
    EXPECT_EQ(throttle.Show(row.file, start + milliseconds(row.at_ms)), row.shown);
  }
}

// A second run finds everything converted or refused, and changes nothing.
TEST_F(ConvBatchTest, ASecondRunChangesNothing) {
  BuildTree();
  CConvBatch first(InternalPath(player_));
  RecordingSink sink1;
  first.ConvertAll(Root(), sink1);
  const Files once = Snapshot(root_.path());
  CConvBatch second(InternalPath(player_));
  RecordingSink sink2;
  EXPECT_EQ(second.ConvertAll(Root(), sink2), 0);
  EXPECT_EQ(Snapshot(root_.path()), once);
  for (std::size_t i = 0; i + 2 < sink2.results.lines().size(); ++i) {
    EXPECT_EQ(sink2.results.lines()[i].rfind(Sjis("変換済:"), 0), 0u) << i;
  }
}

TEST_F(ConvBatchTest, AStartFolderThatIsAMaterialConvertsExactlyIt) {
  const Material outer = Version22("outer");
  WriteTree(root_ / "outer", outer.before);
  WriteTree(root_ / "outer" / "inner", Version22("inner").before);
  WriteTree(root_ / "outer" / "d0000002" / "deeper", Version22("deeper").before);
  const Files before = Snapshot(root_.path());
  CConvBatch batch(InternalPath(player_));
  const std::string start = InternalPath(root_ / "outer");
  EXPECT_EQ(batch.CountMaterials(start), 1);
  batch.SetRemaining(1);
  RecordingSink sink;
  EXPECT_EQ(batch.ConvertAll(start, sink), 1);
  Files expected = before;
  for (const auto& [name, bytes] : outer.after) expected["outer/" + name] = bytes;
  EXPECT_EQ(Snapshot(root_.path()), expected);
  EXPECT_EQ(sink.results.lines(), (std::vector<std::string>{conv_texts::ConvertedLine(Name("outer"))}));
  EXPECT_EQ(sink.remaining_texts, (std::vector<std::string>{Sjis("最後の教材です。")}));
  EXPECT_TRUE(sink.started.empty());
}

// The abort is looked at after each material and each walked folder, never inside a material.
TEST_F(ConvBatchTest, AnAbortStopsAfterTheMaterialInHand) {
  struct Row {
    int abort_at;
    int converted;
  };
  for (const Row row : {Row{1, 1}, Row{2, 2}, Row{5, 5}}) {
    SCOPED_TRACE(row.abort_at);
    vt_test::TempDir dir;
    for (const char* name : {"m1", "m2", "m3", "m4", "m5", "m6"}) WriteTree(dir / name, Version22(name).before);
    CConvBatch batch(InternalPath(player_));
    batch.SetRemaining(batch.CountMaterials(InternalPath(dir.path())));
    RecordingSink sink;
    sink.abort_at = row.abort_at;
    EXPECT_EQ(batch.ConvertAll(InternalPath(dir.path()), sink), row.converted);
    EXPECT_EQ(sink.steps, row.converted);
    EXPECT_EQ(static_cast<int>(sink.results.lines().size()), row.converted);
    // The material after the last one converted is untouched.
    const std::string next = "m" + std::to_string(row.converted + 1);
    EXPECT_EQ(Snapshot(dir / next), Version22(next).before);
  }
}

TEST_F(ConvBatchTest, FoldersWithoutMaterial) {
  WriteTree(root_ / "empty" / "x", {{"readme.txt", "x"}});
  CConvBatch batch(InternalPath(player_));
  RecordingSink sink;
  for (const std::string& start : {InternalPath(root_ / "empty"), InternalPath(root_ / "missing"),
                                   InternalPath(root_ / "empty" / "x" / "readme.txt")}) {
    SCOPED_TRACE(start);
    EXPECT_EQ(batch.CountMaterials(start), 0);
    EXPECT_EQ(batch.ConvertAll(start, sink), 0);
  }
  EXPECT_TRUE(sink.results.lines().empty());
  EXPECT_EQ(sink.steps, 0);
}

// Bad input affects only its material: a course.cap that is a folder, an unreadable screen folder,
// a read-only page. Each is listed as failed, keeps its old course.cap, and the run goes on.
TEST_F(ConvBatchTest, BadMaterialsFailAloneAndTheRunGoesOn) {
  // A folder that can't be read, whoever runs the test.
  struct UnreadableFolder : ConvFileOps {
    std::string folder;
    bool ListFolder(const std::string& path, std::vector<ConvFolderEntry>& entries, int* left_out) override {
      if (path == folder) return false;
      return ConvFileOps::ListFolder(path, entries, left_out);
    }
  } ops;
  ops.folder = InternalPath(root_ / "b_unreadable" / "common");
  sfs::create_directories(root_ / "a_capfolder" / "course.cap");
  const OldMaterial old = Oldest("VER=1.9\r\n", "標準", ConvertedCap("VER=1.9\r\n", "標準"));
  WriteTree(root_ / "b_unreadable", old.before);
  WriteTree(root_ / "c_readonly", old.before);
  sfs::permissions(root_ / "c_readonly" / "d0000001" / "text.html", sfs::perms::owner_read | sfs::perms::group_read);
  WriteTree(root_ / "d_good", Version22("d_good").before);

  CConvBatch batch(InternalPath(player_));
  batch.SetRemaining(batch.CountMaterials(Root()));
  EXPECT_EQ(batch.GetRemaining(), 4);
  RecordingSink sink;
  {
    conv_test::ScopedFileOps scoped(&ops);
    EXPECT_EQ(batch.ConvertAll(Root(), sink), 1);
  }
  const std::vector<std::string> lines = {
      conv_texts::ConvertedLine(Name("d_good")),
      conv_texts::FailedLine(Name("a_capfolder"), Name("a_capfolder/course.cap")),
      conv_texts::FailedLine(Name("b_unreadable"), Name("b_unreadable/common")),
      conv_texts::FailedLine(Name("c_readonly"), Name("c_readonly/d0000001/text.html")),
  };
  EXPECT_EQ(sink.results.lines(), lines);
  EXPECT_EQ(Snapshot(root_ / "b_unreadable"), old.before);
  for (const char* name : {"course.cap", "frame.html", "d0000001/text.html", "common/lib.js"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(vt_test::ReadFileBytes(root_ / "c_readonly" / name), old.before.at(name));
  }
}

// A failure at each file operation of the first material, one after the other: that material
// keeps its course.cap and frame.html and is listed as failed naming the file, the next one is
// converted, and a second run without failures gives what an uninterrupted run gives.
TEST_F(ConvBatchTest, AFailureAtEachStepIsMendedByTheNextRun) {
  struct Row {
    const char* name;
    OldMaterial material;
  };
  const Row rows[] = {
      {"standard template", Oldest("VER=1.9\r\n", "標準", ConvertedCap("VER=1.9\r\n", "標準"))},
      {"template of its own", Oldest("", "独自", ConvertedCap("", "独自"))},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Material second = Version22("m2");
    bool fired = true;
    for (int fail_at = 1; fired; ++fail_at) {
      SCOPED_TRACE(fail_at);
      ASSERT_LT(fail_at, 300);
      vt_test::TempDir dir;
      WriteTree(dir / "m1", row.material.before);
      WriteTree(dir / "m2", second.before);
      const std::string first_folder = InternalPath(dir / "m1") + "\\";
      conv_test::FaultyFileOps faulty(fail_at);
      // Steps of the first material only; deleting an ".old" copy is tidying up, not a step of
      // the conversion (a copy left over is replaced by the next rewrite of its file).
      faulty.counts = [&](const std::string& step) {
        if (step.find(first_folder) == std::string::npos) return false;
        return !(step.rfind("delete ", 0) == 0 && step.size() > 4 && step.compare(step.size() - 4, 4, ".old") == 0);
      };
      RecordingSink sink;
      const int converted = ConvertWith(faulty, InternalPath(dir.path()), 2, sink);
      fired = faulty.fired();
      SCOPED_TRACE(faulty.failed_step());
      const Files m1 = Snapshot(dir / "m1");
      EXPECT_EQ(Snapshot(dir / "m2"), second.after);
      if (fired) {
        EXPECT_EQ(converted, 1);
        EXPECT_EQ(m1.at("course.cap"), row.material.before.at("course.cap"));
        EXPECT_EQ(m1.at("frame.html"), row.material.before.at("frame.html"));
        ASSERT_EQ(sink.results.lines().size(), 2u);
        const std::string& failed = sink.results.lines()[1];
        EXPECT_EQ(failed.rfind(conv_texts::FailedPrefix(), 0), 0u);
        EXPECT_NE(failed.find(platform::fs::ToUserPath(InternalPath(dir / "m1"))), std::string::npos);
        // The file named is the one whose step failed (a ".new" or ".old" copy names its file).
        const std::string step_path = faulty.failed_step().substr(faulty.failed_step().find(' ') + 1);
        std::string named = step_path;
        for (const char* copy : {".new", ".old"}) {
          if (named.size() > 4 && named.compare(named.size() - 4, 4, copy) == 0) named.resize(named.size() - 4);
        }
        const std::string shown = platform::fs::ToUserPath(named);
        EXPECT_TRUE(failed.find(shown) != std::string::npos ||
                    failed.find(platform::fs::ToUserPath(step_path)) != std::string::npos)
            << failed;
      } else {
        EXPECT_EQ(converted, 2);
      }
      // The next run, without failures.
      CConvBatch again(InternalPath(player_));
      RecordingSink sink2;
      again.ConvertAll(InternalPath(dir.path()), sink2);
      EXPECT_EQ(Snapshot(dir / "m1"), row.material.after);
    }
  }
}

// A chain of folders below `base`, each named `name`, deeper than the system's paths reach, with
// `bottom` written into the deepest one. Made and removed one level at a time through open
// folders, since the whole path can't be named.
class DeepFolders {
 public:
  DeepFolders(const sfs::path& base, const std::string& name, int depth, const Files& bottom) : name_(name) {
    int fd = open(base.c_str(), O_RDONLY | O_DIRECTORY);
    EXPECT_GE(fd, 0);
    sfs::path path = base;
    for (int i = 0; i < depth && fd >= 0; ++i) {
      EXPECT_EQ(mkdirat(fd, name.c_str(), 0755), 0);
      const int next = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
      close(fd);
      fd = next;
      path /= name;
      folders_.push_back(path);
    }
    for (const auto& [file, bytes] : bottom) {
      const int out = openat(fd, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      EXPECT_EQ(write(out, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
      close(out);
      files_.push_back(file);
    }
    if (fd >= 0) close(fd);
    base_ = base;
  }
  ~DeepFolders() {
    // Open every level, then remove from the bottom up.
    std::vector<int> fds{open(base_.c_str(), O_RDONLY | O_DIRECTORY)};
    for (std::size_t i = 0; i < folders_.size() && fds.back() >= 0; ++i) {
      fds.push_back(openat(fds.back(), name_.c_str(), O_RDONLY | O_DIRECTORY));
    }
    if (fds.back() >= 0) {
      for (const std::string& file : files_) unlinkat(fds.back(), file.c_str(), 0);
    }
    for (std::size_t i = fds.size() - 1; i > 0; --i) {
      if (fds[i] >= 0) close(fds[i]);
      if (fds[i - 1] >= 0) unlinkat(fds[i - 1], name_.c_str(), AT_REMOVEDIR);
    }
    if (fds[0] >= 0) close(fds[0]);
  }
  // The native paths of the folders, top down (longer than the system takes from some depth on).
  const std::vector<sfs::path>& folders() const { return folders_; }
  // The bytes of a file at the bottom, read through the open folders.
  std::string ReadBottom(const std::string& file) const {
    int fd = open(base_.c_str(), O_RDONLY | O_DIRECTORY);
    for (std::size_t i = 0; i < folders_.size() && fd >= 0; ++i) {
      const int next = openat(fd, name_.c_str(), O_RDONLY | O_DIRECTORY);
      close(fd);
      fd = next;
    }
    std::string bytes;
    const int in = fd >= 0 ? openat(fd, file.c_str(), O_RDONLY) : -1;
    char buffer[4096];
    for (ssize_t n; in >= 0 && (n = read(in, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<std::size_t>(n));
    if (in >= 0) close(in);
    if (fd >= 0) close(fd);
    return bytes;
  }

 private:
  sfs::path base_;
  std::string name_;
  std::vector<sfs::path> folders_;
  std::vector<std::string> files_;
};

// A folder the walk can't read may hide materials: each such folder is counted and reported as a
// failed line naming it, the rest of the tree is converted, and an automatic run ends with a
// failure status. The listing is made to fail through the file operations, since the superuser
// who may run the tests reads every folder whatever its rights.
TEST_F(ConvBatchTest, FoldersThatCannotBeReadAreCountedAndReported) {
  struct FailingListing : ConvFileOps {
    std::string folder;
    bool ListFolder(const std::string& path, std::vector<ConvFolderEntry>& entries, int* left_out) override {
      if (!folder.empty() && path == folder) return false;
      return ConvFileOps::ListFolder(path, entries, left_out);
    }
  };
  const Material inner = Version22("inner");
  struct Row {
    const char* name;
    // Builds the folder that can't be read below the root, with `inner` somewhere below it; returns
    // the folder the walk must report (internal path) and sets the listing to fail, if any.
    std::function<std::string(FailingListing& ops, std::unique_ptr<DeepFolders>& deep)> build;
    bool start_unread;  // the start folder itself can't be read: nothing is converted
  };
  const Row rows[] = {
      {"a folder that can't be listed",
       [&](FailingListing& ops, std::unique_ptr<DeepFolders>&) {
         WriteTree(root_ / "b_locked" / "m", inner.before);
         ops.folder = InternalPath(root_ / "b_locked");
         return ops.folder;
       },
       false},
      {"a folder deeper than the system's path limit",
       [&](FailingListing&, std::unique_ptr<DeepFolders>& deep) {
         sfs::create_directories(root_ / "b_deep");
         Files bottom;
         for (const auto& [name, bytes] : inner.before) {
           if (name.find('/') == std::string::npos) bottom[name] = bytes;
         }
         deep = std::make_unique<DeepFolders>(root_ / "b_deep", std::string(200, 'x'), 24, bottom);
         // The first folder of the chain that can't be listed, or whose listing leaves out the
         // next one, is the one reported.
         std::vector<ConvFolderEntry> entries;
         for (const sfs::path& folder : deep->folders()) {
           std::string internal;
           if (!platform::fs::FromNative(folder.string(), internal)) break;
           int left_out = 0;
           if (!CurrentConvFileOps().ListFolder(internal, entries, &left_out) || left_out > 0) return internal;
         }
         ADD_FAILURE() << "every folder of the chain could be listed";
         return std::string();
       },
       false},
      {"a folder with a name that has no CP932 form",
       [&](FailingListing&, std::unique_ptr<DeepFolders>&) {
         WriteTree(root_ / "b_names" / (std::string("\xF0\x9F\x98\x80") + "/m"), inner.before);
         return InternalPath(root_ / "b_names");
       },
       false},
      {"the start folder",
       [&](FailingListing& ops, std::unique_ptr<DeepFolders>&) {
         ops.folder = Root();
         return ops.folder;
       },
       true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    sfs::remove_all(root_.path());
    sfs::create_directories(root_.path());
    WriteTree(root_ / "a_good", Version22("a_good").before);
    FailingListing ops;
    std::unique_ptr<DeepFolders> deep;
    const std::string unread = row.build(ops, deep);

    conv_test::ScopedFileOps scoped(&ops);
    CConvBatch batch(InternalPath(player_));
    batch.SetRemaining(batch.CountMaterials(Root()));
    RecordingSink sink;
    const int converted = batch.ConvertAll(Root(), sink);
    std::vector<std::string> lines;
    if (!row.start_unread) lines.push_back(conv_texts::ConvertedLine(Name("a_good")));
    lines.push_back(conv_texts::UnreadFolderLine(platform::fs::ToUserPath(unread)));
    EXPECT_EQ(sink.results.lines(), lines);
    EXPECT_EQ(converted, row.start_unread ? 0 : 1);
    EXPECT_EQ(batch.UnreadFolders(), 1);
    EXPECT_TRUE(batch.AnyFailed());
    EXPECT_EQ(DecideRunEnd(converted, false, true, batch.AnyFailed()).exit_status, 1);
    // What lies below the folder is left as it was.
    if (deep) {
      EXPECT_EQ(deep->ReadBottom("course.cap"), inner.before.at("course.cap"));
    }
  }
}

}  // namespace
