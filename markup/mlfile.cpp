// Loading a document from a file and saving it with the script files of its objects.
#include <string>
#include <utility>
#include <vector>

#include "core/message.h"
#include "core/pathutil.h"
#include "markup/mlmanager.h"
#include "markup/pagefile.h"
#include "platform/fs/fs.h"

bool MLManagerC::Load(const std::string& path) {
  std::string bytes;
  // Binary, so CR LF pairs reach the reader unchanged; a screen page gets the image-toolbar tag.
  switch (ReadPageFile(path, bytes)) {
    case PageFileStatus::kOk:
      break;
    case PageFileStatus::kCannotOpen: {
      // Only a file that cannot be opened at all is worth a word to the user.
      const std::string shown = platform::fs::ToUserPath(path);
      ShowMessage("MID_FileAcc_cannotOpen", &shown, nullptr);
      read_result_ = {MarkupStop::kCannotOpen, 0};
      return false;
    }
    case PageFileStatus::kEmptyFile:
      read_result_ = {MarkupStop::kEmptyFile, 0};
      return false;
    case PageFileStatus::kCannotRead:
      read_result_ = {MarkupStop::kCannotOpen, 0};
      return false;
  }
  // A failed read leaves the document as it was, with its modified state.
  // The tree keeps the file's bytes: they are handed over, not copied.
  if (!ParseOwned(std::move(bytes), GetPathFolder(path))) return false;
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
