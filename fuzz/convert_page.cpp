// Page and attribute rewriting of the material converter on arbitrary text: every rule set, the
// attribute splitter, the call-path and media-script rewrites. Script files go to a file system that
// keeps nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "convert/conv_files.h"
#include "convert/conv_html.h"

namespace {

class DiscardingFileOps : public ConvFileOps {
 public:
  bool ReadFile(const std::string&, std::string&) override { return false; }
  // Success hangs on the length alone, so the input can reach both outcomes and a repeated run
  // gets the same one: 10 bytes fail (10 % 7 is 3), 14 bytes succeed.
  bool WriteFile(const std::string&, const std::string& bytes) override { return bytes.size() % 7 != 3; }
  bool CopyFile(const std::string&, const std::string&) override { return false; }
  bool MoveFile(const std::string&, const std::string&) override { return false; }
  bool DeleteFile(const std::string&) override { return true; }
  bool FileExists(const std::string&) override { return false; }
  bool ListFolder(const std::string&, std::vector<ConvFolderEntry>&, int*) override { return false; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static DiscardingFileOps ops;
  // Set again on each run because the end of the run clears it; the object is static, so the
  // pointer stays valid in between.
  SetConvFileOps(&ops);
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  for (const char* version : {"", "1.3", "2.0\n", "2.3"}) {
    std::string failed;
    CConvHtml::ConvertText(text, version, "\\c\\d0000001", AttributeRule::kQuotedWhole, &failed);
    // The cut to three characters turns "2.0\n" into "2.0", while the empty version stays empty,
    // as substr from 0 is valid there.
    CConvHtml::RewriteCallPathsText(text, std::string_view(version).substr(0, 3));
  }
  // Unlike the loop, this passes an empty folder and leaves out the failure string.
  CConvHtml::ConvertText(text, "1.3", "", AttributeRule::kQuotedWhole);
  CConvHtml::RewritePageCallPathsText(text);
  CConvHtml::RewriteMediaTagsText(text);

  std::vector<std::string> names, values;
  CConvHtml::SplitAttributes(text, AttributeRule::kQuotedWhole, names, values);
  // The values found are dropped, so only a crash or a sanitizer report can fail here.
  for (const char* key : {"SRC=", "ID=", "NAME=", "VALUE="}) CConvHtml::GetAttributeValue(text, key);
  SetConvFileOps(nullptr);
  return 0;
}
