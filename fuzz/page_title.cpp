// Feeds arbitrary bytes to the quick read of a page's title: whenever it takes the bytes, the full
// read must take them too and give the same title (the quick read is only a shortcut to it).
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "markup/screenfiles/htmlobj.h"
#include "markup/screenfiles/pagetitle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string quick;
  if (!ReadPlainPageTitle(text, quick)) {
    Check(quick.empty());
    return 0;
  }
  DHtmlObjC page;
  page.SetFullPath("\\course\\d0000001\\text.html");
  Check(page.GetML()->Parse(text, ""));
  page.GetML()->BuildTree();
  page.BreaksToText();
  Check(page.GetTitle() == quick);
  return 0;
}
