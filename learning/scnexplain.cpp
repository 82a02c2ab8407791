/*
 * Converts between box texts and values, and finds, creates and opens a screen's memo file. An
 * empty string stands for an unknown folder or path: ScreenFolderOf and GuidanceMemoPath pass it
 * on, and OpenGuidanceMemo turns it into false before touching the disk.
 */
#include "learning/scnexplain.h"

#include "core/mediakind.h"
#include "core/pathutil.h"
#include "core/strutil.h"
#include "platform/fs/fs.h"
#include "platform/process/process.h"
#include "platform/text/cp932.h"

std::string AttributeBoxText(char attribute) {
  if (attribute == 0) return "";
  std::string text(1, attribute);
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

char ReadAttributeBox(const std::string& text) {
  if (text.empty() || platform::text::IsLeadByte(static_cast<unsigned char>(text[0]))) return 0;
  return text[0];
}

int ReadTimeBox(const std::string& text) {
  if (text.empty()) return 0;
  int value = 0;
  // Full-width digits are converted before parsing; with 0 decimals kept, "2.5" gives 3.
  if (!ParseFixedPoint(DigitsToHalfWidth(text), value, 0)) return 0;
  return value;
}

bool CanLoopSound(const MEDIA_PLAY_INFO& sound) { return !sound.file.empty() && GetMediaKind(sound.file) == 1; }

std::string ScreenFolderOf(const std::string& screen_id) {
  DHtmlObjC page;
  page.SetId(screen_id);
  const std::string path = page.GetFileName(true);
  return path.empty() ? std::string() : GetPathFolder(path);
}

std::string GuidanceMemoPath(const std::string& folder) {
  if (folder.empty()) return "";
  const char last = folder.back();
  // Either separator at the end is accepted, so none is doubled.
  return (last == '\\' || last == '/') ? folder + "guidance.txt" : folder + "\\guidance.txt";
}

bool OpenGuidanceMemo(const std::string& folder, const std::function<bool(const std::string&)>& opener) {
  const std::string path = GuidanceMemoPath(folder);
  if (path.empty()) return false;
  if (!platform::fs::PathExists(path)) {
    // Created where it is to be, or not at all: a memo that appeared meanwhile is left alone.
    platform::fs::AtomicOutputFile memo;
    if (memo.Open(path, platform::fs::AtomicOutputFile::kCreateInPlace)) {
      if (memo.IsInPlace()) {
        memo.Commit();
      } else {
        memo.Discard();
      }
    }
    // The file is looked for again instead of trusting the result of Open, which also fails when
    // somebody else created the memo in between; that memo can still be shown.
    if (!platform::fs::PathExists(path)) return false;
  }
  return opener ? opener(path) : platform::process::OpenCheckedWithAssociatedProgram(path);
}
