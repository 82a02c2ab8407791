// Tralmet's batch conversion of a tree of 200 materials of version 1.9 (10 screens each, with
// their start and end screens, shared scripts, system page and frameset), against the anchor
// `cp -r` of the same tree followed by `sync`. Every converted file is on the disk when its
// material's result is reported, so the anchor syncs too. Ours and the anchor run in turns; the
// medians, their ratio and the load are printed, and the exit status is 1 when the goal (at most
// 5x the anchor) is missed.
//
//   build-rel/bench/bench_convert_tree [runs]     (default and least: 5)
//   build-rel/bench/bench_convert_tree once       one conversion alone, to be profiled
//   build-rel/bench/bench_convert_tree tree DIR   writes the tree into DIR and ends, for the timing of
//                                                 the whole program (bench/tralmet_vs_cp.sh)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "convert/conv_files.h"
#include "converter/conv_batch.h"
#include "platform/fs/fs.h"

namespace {

namespace sfs = std::filesystem;

constexpr int kMaterials = 200;
constexpr int kScreens = 10;

// An old screen page: the learning-control applet, a movie and an applet in the page, player
// calls of the older frames. Its Japanese text is CP932.
const char kScreenPage[] =
    "<HTML>\r\n<HEAD>\r\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Shift_JIS\">\r\n"
    "<TITLE>\x89\xE6\x96\xCA</TITLE>\r\n<SCRIPT LANGUAGE=\"JavaScript\">\r\n"
    "function Next(){ document.TolvexCAI.NextScreen(); }\r\nfunction Back(){ top.document.TolvexCAI.PrevScreen(); }\r\n"
    "</SCRIPT>\r\n</HEAD>\r\n<BODY>\r\n"
    "<APPLET CODE=\"lanqor.corvix.LearningControl.class\" NAME=\"TolvexCAI\" WIDTH=1 HEIGHT=1>\r\n"
    "<PARAM NAME=\"SCN\" VALUE=\"frame.scn\">\r\n<PARAM NAME=\"MSG\" VALUE=\"kr.msg\">\r\n</APPLET>\r\n"
    "<DIV ID=\"txt1\" STYLE=\"position:absolute; left:10px; top:10px\">\x90\xE0\x96\xBE\x82\xCC\x95\xB6\x8F\xCD</DIV>\r\n"
    "<DIV ID=\"obj1\" STYLE=\"position:absolute; left:10px; top:60px\">\r\n"
    "<EMBED SRC=\"movie.mpg\" WIDTH=320 HEIGHT=240 AUTOSTART=\"true\">\r\n</DIV>\r\n"
    "<DIV ID=\"app1\" STYLE=\"position:absolute; left:340px; top:60px\">\r\n"
    "<APPLET CODE=\"Clock.class\" NAME=\"clock\" WIDTH=100 HEIGHT=50>\r\n<PARAM NAME=\"color\" VALUE=\"red\">\r\n"
    "</APPLET>\r\n</DIV>\r\n"
    "<FORM><INPUT TYPE=\"button\" VALUE=\"\x8E\x9F\x82\xD6\" onClick=\"document.TolvexCAI.NextScreen()\"></FORM>\r\n"
    "</BODY>\r\n</HTML>\r\n";
const char kStartPage[] =
    "<HTML><BODY>\r\n<APPLET CODE=\"lanqor.corvix.LearningControl.class\"\r\n NAME=\"TolvexCAI\" WIDTH=1 HEIGHT=1>\r\n"
    "<PARAM NAME=\"SCN\" VALUE=\"frame.scn\"></APPLET>\r\n"
    "<A HREF=\"javascript:document.TolvexCAI.Start()\">\x82\xCD\x82\xB6\x82\xDF\x82\xE9</A>\r\n</BODY></HTML>\r\n";
const char kCommonScript[] =
    "function A(){ parent.TolvexCAI.Send(1); }\r\nfunction B(){ parent.ClickAnswer(2); }\r\n"
    "function C(){ top.system.Show(); }\r\nfunction D(){ document.TolvexCAI.Go(); }\r\n";
const char kSystemPage[] =
    "<HTML><HEAD><SCRIPT>\r\nfunction Answer(n){\r\ntry{top.course.document.TolvexCAI.Answer(n);}catch(e){;}\r\n}\r\n"
    "function Quit(){ top.location.href=\"end.html\"; }\r\n</SCRIPT></HEAD></HTML>\r\n";
const char kFramePage[] =
    "<HTML>\r\n<HEAD><TITLE>course</TITLE></HEAD>\r\n<FRAMESET ROWS=\"60,*\" BORDER=0>\r\n"
    "<FRAME SRC=\"menu.html\" NAME=\"menu\">\r\n<FRAME SRC=\"start.html\" NAME=\"course\">\r\n</FRAMESET>\r\n</HTML>\r\n";
const char kCourseCap[] =
    "[COMMON]\r\nCOURSE=bench\r\nVER=1.9\r\nMAIN=f0000001.flw\r\nCONTROL=\x95W\x8F\x80\r\nYELVONUM=0\r\n";

void Write(const sfs::path& file, const char* bytes) {
  sfs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

sfs::path Root() {
  static const sfs::path root = sfs::temp_directory_path() / ("bench_convert_tree_" + std::to_string(::getpid()));
  return root;
}

void MakeTree(const sfs::path& tree) {
  sfs::remove_all(tree);
  for (int m = 1; m <= kMaterials; ++m) {
    char name[16];
    std::snprintf(name, sizeof name, "c%07d", m);
    const sfs::path course = tree / name;
    Write(course / "course.cap", kCourseCap);
    for (int s = 1; s <= kScreens; ++s) {
      std::snprintf(name, sizeof name, "d%07d", s);
      Write(course / name / "text.html", kScreenPage);
    }
    Write(course / "t0000001" / "text.html", kStartPage);
    Write(course / "e0000001" / "text.html", kStartPage);
    Write(course / "common" / "lib.js", kCommonScript);
    Write(course / "common" / "menu.html", kCommonScript);
    Write(course / "system.html", kSystemPage);
    Write(course / "frame.html", kFramePage);
  }
}

std::string Internal(const sfs::path& path) {
  std::string internal;
  if (!platform::fs::FromNative(path.string(), internal)) std::abort();
  return internal;
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

std::string Load() {
  std::ifstream in("/proc/loadavg");
  std::string a, b, c;
  in >> a >> b >> c;
  return a + " " + b + " " + c;
}

// Converts the whole tree; the seconds it took, or a negative number when not every material was
// converted.
double ConvertTree(const sfs::path& tree, const std::string& player) {
  const Clock::time_point start = Clock::now();
  CConvBatch batch(player);
  ConvBatchSink sink;
  batch.SetRemaining(batch.CountMaterials(Internal(tree)));
  const int converted = batch.ConvertAll(Internal(tree), sink);
  const double seconds = Seconds(start);
  return converted == kMaterials ? seconds : -1;
}

// The anchor: `cp -r` of the same tree and `sync`.
double CopyTree(const sfs::path& tree, const sfs::path& copy) {
  const std::string command = "cp -r '" + tree.string() + "' '" + copy.string() + "' && sync";
  const Clock::time_point start = Clock::now();
  const int status = std::system(command.c_str());
  const double seconds = Seconds(start);
  return status == 0 ? seconds : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "tree") {
    MakeTree(argv[2]);
    return 0;
  }
  if (argc > 1 && std::string(argv[1]) == "once") {
    MakeTree(Root() / "tree");
    std::system("sync");
    const double t = ConvertTree(Root() / "tree", Internal(VT_PLAYER_DIR));
    sfs::remove_all(Root());
    std::printf("convert: %.3f s\n", t);
    return t < 0 ? 2 : 0;
  }
  const int runs = std::max(5, argc > 1 ? std::atoi(argv[1]) : 5);
  const sfs::path tree = Root() / "tree";
  const sfs::path copy = Root() / "copy";
  const std::string player = Internal(VT_PLAYER_DIR);
  const std::string load_before = Load();
  std::vector<double> ours, anchor;
  for (int i = 0; i < runs; ++i) {
    MakeTree(tree);
    // Whatever making the tree left unwritten is not charged to either side.
    std::system("sync");
    const double t = ConvertTree(tree, player);
    if (t < 0) {
      std::fprintf(stderr, "bench_convert_tree: not every material was converted\n");
      return 2;
    }
    ours.push_back(t);
    MakeTree(tree);
    sfs::remove_all(copy);
    std::system("sync");
    const double a = CopyTree(tree, copy);
    if (a < 0) {
      std::fprintf(stderr, "bench_convert_tree: cp -r failed\n");
      return 2;
    }
    anchor.push_back(a);
  }
  sfs::remove_all(Root());
  const double t_ours = Median(ours), t_anchor = Median(anchor);
  const double ratio = t_ours / t_anchor;
  constexpr double kGoal = 5.0;
  std::printf("Tralmet over %d materials (%d files), median of %d runs each; load %s before, %s after\n",
              kMaterials, kMaterials * (kScreens + 7), runs, load_before.c_str(), Load().c_str());
  std::printf("%-34s %10s %10s %8s\n", "", "ours (s)", "anchor (s)", "ratio");
  std::printf("%-34s %10.3f %10.3f %8.2f  goal <= %.1f %s\n", "convert vs cp -r + sync", t_ours, t_anchor, ratio,
              kGoal, ratio <= kGoal ? "met" : "NOT MET");
  return ratio <= kGoal ? 0 : 1;
}
