// Feeds arbitrary bytes to the markup reader as a page, and the bytes after a "\x01JS\x01" marker
// as the script file "s.js" of the page's folder. Whatever reads must write, and what is written
// must read back (with the script files it wrote), write again and list its files; read onto a
// document that has nodes already, it must read and write as well.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "markup/css_decl.h"
#include "markup/mlmanager.h"

namespace {

constexpr std::string_view kFolder = "\\s\\";
constexpr std::string_view kMarker = "\x01JS\x01";

void Setup(MLManagerC& ml, int mode, const std::map<std::string, std::string>& files) {
  ml.SetMode(mode);
  if (mode == 1) {
    ml.AddInlineTag("BR", 1, 0);
    ml.AddInlineTag("SPAN", 1, 1);
    ml.AddInlineTag("/SPAN", 1, 1);
    ml.AddInlineTag("SELECT", 1, 0);
    ml.AddInlineTag("/SELECT", 0, 1);
  }
  ml.SetScriptReader([&files](const std::string& path, std::string& bytes) {
    auto it = files.find(path);
    if (it == files.end()) return false;
    bytes = it->second;
    return true;
  });
}

// Walks the whole tree through the query operations.
void Walk(MLManagerC& ml) {
  std::vector<CSS_DECL> decls;
  for (TAG_NODE* node = ml.GetRoot(); node != nullptr; node = ml.NextNode(node)) {
    ml.GetInnerText(node);
    ParseCssDeclarations(ml.GetAttribute(node, "style"), decls);
    MLManagerC::NodeList children;
    ml.GetChildTags(node, "div", children);
  }
  HasCssSpecialChar(ml.GetName(ml.GetRoot()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string_view page = input;
  std::map<std::string, std::string> files;
  if (std::size_t cut = input.find(kMarker); cut != std::string_view::npos) {
    page = input.substr(0, cut);
    files[std::string(kFolder) + "s.js"] = std::string(input.substr(cut + kMarker.size()));
  }
  for (int mode : {1, 2}) {
    MLManagerC ml;
    Setup(ml, mode, files);
    if (!ml.Parse(page, std::string(kFolder))) continue;
    ml.BuildTree();
    Walk(ml);
    std::string written;
    std::vector<MLManagerC::SCRIPT_FILE> scripts;
    ml.BuildPageBytes(std::string(kFolder), written, scripts);

    std::map<std::string, std::string> written_files;
    for (const auto& script : scripts) written_files[script.path] = script.bytes;
    MLManagerC again;
    Setup(again, mode, written_files);
    if (!again.Parse(written, std::string(kFolder))) std::abort();  // a written page always reads back
    again.BuildTree();
    std::vector<std::string> referenced;
    again.ListReferencedFiles(referenced, "");
    // A save trusts the tree it wrote for the files the page refers to instead of reading the
    // page again: both must name the same files.
    std::vector<std::string> in_tree;
    ml.ListReferencedFiles(in_tree, "");
    std::vector<std::string> read_back = referenced;
    std::sort(in_tree.begin(), in_tree.end());
    in_tree.erase(std::unique(in_tree.begin(), in_tree.end()), in_tree.end());
    std::sort(read_back.begin(), read_back.end());
    read_back.erase(std::unique(read_back.begin(), read_back.end()), read_back.end());
    if (in_tree != read_back) std::abort();
    again.RemovePlaceholderImages();
    std::string rewritten;
    scripts.clear();
    again.BuildPageBytes(std::string(kFolder), rewritten, scripts);

    // Read onto a document that has nodes already, the page is read a second time from bytes the
    // first time wrote its changed texts over.
    MLManagerC onto;
    Setup(onto, mode, files);
    onto.NewDocument("x");
    if (!onto.Parse(page, std::string(kFolder))) std::abort();  // it read once already
    onto.BuildTree();
    Walk(onto);
    scripts.clear();
    onto.BuildPageBytes(std::string(kFolder), rewritten, scripts);
  }
  return 0;
}
