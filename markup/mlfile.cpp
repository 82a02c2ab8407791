// Loading a document from a file and saving it with the script files of its objects.
#include <string>
#include <vector>

#include "core/pathutil.h"
#include "markup/mlmanager.h"
#include "platform/fs/fs.h"

bool MLManagerC::Load(const std::string& path) {
  std::size_t length = 0;
  // Binary, so CR LF pairs reach the reader unchanged; a page without the image-toolbar tag gets
  // it, and a file that cannot be opened is reported to the user there.
  std::unique_ptr<char[]> buffer = ReadHtmlFileBuffer(path, true, &length);
  if (buffer == nullptr) {
    platform::fs::FileInfo info;
    const bool empty = platform::fs::GetFileInfo(path, info) && !info.is_directory && info.size == 0;
    read_result_ = {empty ? MarkupStop::kEmptyFile : MarkupStop::kCannotOpen, 0};
    return false;
  }
  const std::string_view bytes(buffer.get(), length);
  // A failed read leaves the document as it was, with its modified state.
  if (!Parse(bytes, GetPathFolder(path))) return false;
  // A second file replaces the document; it is never appended to the first one.
  DeleteAllNodes();
  BuildTree();
  modified_ = false;
  return true;
}

bool MLManagerC::Save(const std::string& path) {
  save_result_ = {};
  std::string page;
  std::vector<SCRIPT_FILE> scripts;
  BuildPageBytes(GetPathFolder(path), page, scripts);
  // Scripts first: the page on disk keeps its old includes until every script it needs is there.
  for (const SCRIPT_FILE& script : scripts) {
    if (!platform::fs::SaveFileAtomically(script.path, script.bytes)) {
      save_result_ = {MarkupSaveError::kScriptNotWritten, script.path};
      modified_ = true;
      return false;
    }
  }
  if (!platform::fs::SaveFileAtomically(path, page)) {
    save_result_ = {MarkupSaveError::kPageNotWritten, path};
    modified_ = true;
    return false;
  }
  modified_ = false;
  return true;
}
