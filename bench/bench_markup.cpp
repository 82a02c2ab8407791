// Parsing and writing a generated 5 MB screen page with our markup engine, and the same bytes with
// libxml2's HTML parser and writer for comparison (libxml2 is used here only).
#include <benchmark/benchmark.h>
#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>

#include <string>
#include <vector>

#include "markup/mlmanager.h"
#include "platform/text/cp932.h"

namespace {

// A page in the shape the editor writes, repeated to about `size` bytes: positioned DIVs with
// paragraphs of Japanese text, inline spans and line breaks, entities, pictures with maps,
// answer forms and comments.
std::string MakePage(std::size_t size) {
  const std::string sentence = platform::text::Sjis("次の文を読んで、正しい答えを選びなさい。");
  const std::string red = platform::text::Sjis("赤い字");
  std::string page =
      "<HTML>\r\n<HEAD>\r\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Shift_JIS\">\r\n"
      "<TITLE>bench</TITLE>\r\n</HEAD>\r\n<BODY BGCOLOR=\"#FFFFFF\">\r\n";
  for (int i = 0; page.size() < size; ++i) {
    const std::string n = std::to_string(i);
    page += "<!-- frame " + n + " -->\r\n";
    page += "<DIV ID=txt" + n + " style=\"position:absolute; left:" + n + "px; top:20px; width:300px\">\r\n<P>\r\n";
    page += sentence + "<SPAN style=\"color:#FF0000\">" + red + "</SPAN>&nbsp;&lt;" + n + "&gt;<BR>\r\n";
    page += sentence + "&amp;" + sentence + "\r\n</P>\r\n</DIV>\r\n";
    page += "<DIV ID=pic" + n + " style=\"position:absolute; left:320px; top:20px\">\r\n";
    page += "<IMG SRC=\"pic" + n + ".png\" WIDTH=100 HEIGHT=50 BORDER=0 USEMAP=\"#map" + n + "\">\r\n";
    page += "<MAP NAME=\"map" + n + "\">\r\n<AREA SHAPE=\"rect\" COORDS=\"0,0,10,10\" "
            "HREF=\"javascript:execWinObject('1','w.html')\">\r\n</MAP>\r\n</DIV>\r\n";
    page += "<FORM NAME=\"answercolumn\"><INPUT TYPE=\"radio\" NAME=\"m_1_" + n + "\" VALUE=\"1\">" + sentence +
            "</FORM>\r\n";
  }
  page += "</BODY>\r\n</HTML>\r\n";
  return page;
}

const std::string& Page() {
  static const std::string page = MakePage(5u << 20);
  return page;
}

void SetupManager(MLManagerC& ml) {
  ml.SetMode(1);
  for (const char* tag : {"A", "/A", "SPAN", "/SPAN", "RUBY", "/RUBY", "RB", "RP", "RT", "INPUT", "FONT", "/FONT"}) {
    ml.AddInlineTag(tag, 1, 1);
  }
  ml.AddInlineTag("BR", 1, 0);
  ml.AddInlineTag("WBR", 1, 0);
  ml.AddInlineTag("SELECT", 1, 0);
  ml.AddInlineTag("/SELECT", 0, 1);
}

// Runs `work` on the page once per iteration and counts the page's bytes.
template <class Work>
void RunOnPage(benchmark::State& state, Work work) {
  const std::string& page = Page();
  for (auto _ : state) work(page);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
}

htmlDocPtr Libxml2Read(const std::string& page) {
  return htmlReadMemory(page.data(), static_cast<int>(page.size()), nullptr, "Shift_JIS",
                        HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
}

void BM_MarkupParse(benchmark::State& state) {
  RunOnPage(state, [](const std::string& page) {
    MLManagerC ml;
    SetupManager(ml);
    ml.Parse(page, "");
    ml.BuildTree();
    benchmark::DoNotOptimize(ml.GetRoot());
  });
}

void BM_MarkupParseAndWrite(benchmark::State& state) {
  RunOnPage(state, [&state](const std::string& page) {
    MLManagerC ml;
    SetupManager(ml);
    ml.Parse(page, "");
    ml.BuildTree();
    std::string out;
    std::vector<MLManagerC::SCRIPT_FILE> scripts;
    ml.BuildPageBytes("", out, scripts);
    benchmark::DoNotOptimize(out.data());
    state.counters["written"] = static_cast<double>(out.size());
  });
}

void BM_Libxml2Parse(benchmark::State& state) {
  RunOnPage(state, [](const std::string& page) {
    htmlDocPtr doc = Libxml2Read(page);
    benchmark::DoNotOptimize(doc);
    xmlFreeDoc(doc);
  });
}

void BM_Libxml2ParseAndWrite(benchmark::State& state) {
  RunOnPage(state, [&state](const std::string& page) {
    htmlDocPtr doc = Libxml2Read(page);
    xmlChar* out = nullptr;
    int out_size = 0;
    htmlDocDumpMemory(doc, &out, &out_size);
    benchmark::DoNotOptimize(out);
    state.counters["written"] = out_size;
    xmlFree(out);
    xmlFreeDoc(doc);
  });
}

BENCHMARK(BM_MarkupParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkupParseAndWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libxml2Parse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libxml2ParseAndWrite)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
