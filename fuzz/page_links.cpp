// Feeds arbitrary bytes to the reader of the player calls that links carry, and to the reader of
// single tag texts. Whatever the call, the click area ends with an action kind of 0 to 3, and a file
// read from the call never lies outside the page's own folder (no course is open here).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/clickarea.h"
#include "core/pathutil.h"
#include "fuzz/fuzz_check.h"
#include "markup/screenfiles/htmlobj.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  static DHtmlObjC* page = [] {
    auto* p = new DHtmlObjC;
    p->SetFullPath("\\course\\d0000001\\text.html");
    return p;
  }();

  ClickAreaInfoC area(1);
  page->ParseLinkAction(text, 1, area);
  Check(area.GetOption() >= 0 && area.GetOption() <= 3);
  std::string file;
  int underline = 0, external = 0;
  area.GetObjectFile(file, underline, external);
  if (!file.empty() && !IsUrl(file)) Check(IsPathInsideFolder(file, page->GetPageFolder()));

  TAG_UNIT tag;
  DHtmlObjC::ParseTagAttributes(text, "SRC", &tag);
  return 0;
}
