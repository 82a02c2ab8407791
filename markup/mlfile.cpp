// Loading a document from a file and saving it with the script files of its objects.
#include <string>
#include <vector>

#include "markup/mlmanager.h"
#include "markup/mltext.h"
#include "platform/fs/fs.h"

namespace {

// The folder part of a path, with its trailing separator.
std::string FolderOf(const std::string& path) { return path.substr(0, mltext::FileNameStart(path)); }

}  // namespace

bool MLManagerC::Load(const std::string& path) {
  std::string bytes;
  if (!platform::fs::ReadFileBytes(path, bytes)) {
    read_result_ = {MarkupStop::kCannotOpen, 0};
    return false;
  }
  if (bytes.empty()) {
    read_result_ = {MarkupStop::kEmptyFile, 0};
    return false;
  }
  // A failed read leaves the document as it was, with its modified state.
  if (!Parse(bytes, FolderOf(path))) return false;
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
  BuildPageBytes(FolderOf(path), page, scripts);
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
