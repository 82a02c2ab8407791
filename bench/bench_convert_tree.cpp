// Tralmet's batch conversion of a tree of 200 materials of version 1.9 (10 screens each, with
// their start and end screens, shared scripts, system page and frameset), beside a plain copy of
// the same tree file by file as the anchor.
//
//   build-bench/bench/bench_convert_tree [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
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

void ConvertTree(benchmark::State& state) {
  const sfs::path tree = Root() / "tree";
  const std::string player = Internal(VT_PLAYER_DIR);
  int converted = 0;
  for (auto _ : state) {
    state.PauseTiming();
    MakeTree(tree);
    state.ResumeTiming();
    CConvBatch batch(player);
    ConvBatchSink sink;
    batch.SetRemaining(batch.CountMaterials(Internal(tree)));
    converted = batch.ConvertAll(Internal(tree), sink);
  }
  if (converted != kMaterials) state.SkipWithError("not every material was converted");
}

// The anchor: the same tree copied file by file through the same file layer.
void CopyTree(benchmark::State& state) {
  const sfs::path tree = Root() / "tree";
  const sfs::path copy = Root() / "copy";
  MakeTree(tree);
  for (auto _ : state) {
    state.PauseTiming();
    sfs::remove_all(copy);
    state.ResumeTiming();
    for (const auto& e : sfs::recursive_directory_iterator(tree)) {
      const sfs::path target = copy / sfs::relative(e.path(), tree);
      if (e.is_directory()) {
        sfs::create_directories(target);
      } else if (!platform::fs::CopyFileAtomically(Internal(e.path()), Internal(target))) {
        state.SkipWithError("copy failed");
        break;
      }
    }
  }
}

BENCHMARK(ConvertTree)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(CopyTree)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  sfs::remove_all(Root());
  return 0;
}
