/*
 * Gathers or rewrites script and page text in memory and writes each file whole. A CConvHtml reads
 * its input when built, one operation passes it through a text function, Finish stages the result
 * as the ".new" file, and Commit, at the latest from the destructor, swaps it in.
 */
#include "convert/conv_html.h"

#include "convert/conv_text.h"
#include "platform/fs/fs.h"

// ---- CConvJs --------------------------------------------------------------------------------------

CConvJs::CConvJs(const std::string& name, const std::string& folder)
    : file_name_(MakeFileName(name)), path_(folder + "\\" + file_name_) {}

CConvJs::~CConvJs() { Close(); }

void CConvJs::WriteLine(std::string_view text) { text_ += DocumentWriteLine(text); }

bool CConvJs::Close() {
  if (closed_) return written_;
  // Set before the write, so the destructor does not repeat a failed one. Lines added after this
  // never reach the file.
  closed_ = true;
  written_ = CurrentConvFileOps().WriteFile(path_, platform::fs::ToTextMode(text_));
  return written_;
}

// ---- CConvHtml ------------------------------------------------------------------------------------

namespace {

constexpr std::string_view kScreenPageName = "\\text.html";

}  // namespace

CConvHtml::CConvHtml(const std::string& path, AttributeRule rule) : file_(path), rule_(rule) {
  // "c\s1\text.html" gives the folder "c\s1". The comparison is case-sensitive, and other names
  // leave the folder empty.
  if (path.size() >= kScreenPageName.size() &&
      std::string_view(path).substr(path.size() - kScreenPageName.size()) == kScreenPageName) {
    screen_folder_ = path.substr(0, path.size() - kScreenPageName.size());
  }
  input_ok_ = file_.ReadInput(true, input_);
}

CConvHtml::~CConvHtml() { Commit(); }

int CConvHtml::Finish(const std::string& result) {
  return file_.WriteNew(result, true) ? 0 : -1;
}

int CConvHtml::Convert() {
  if (!input_ok_) return -1;
  failed_script_.clear();
  return Finish(ConvertText(input_, old_version_, screen_folder_, rule_, &failed_script_));
}

int CConvHtml::RewriteCallPaths(const std::string& version) {
  if (!input_ok_) return -1;
  return Finish(RewriteCallPathsText(input_, std::string_view(version).substr(0, 3)));
}

int CConvHtml::RewritePageCallPaths() {
  if (!input_ok_) return -1;
  return Finish(RewritePageCallPathsText(input_));
}

int CConvHtml::RewriteMediaTags() {
  if (!input_ok_) return -1;
  return Finish(RewriteMediaTagsText(input_));
}

// RewriteFile::Commit returns false once the ".new" file has been moved, so committed() is asked
// first to keep a repeated call true.
bool CConvHtml::Commit() { return file_.committed() || file_.Commit(); }
