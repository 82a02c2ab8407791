/*
 * Builds the converter's texts, places its result lines, decides how a run ends and turns the
 * command line into a start folder. Sjis makes the literals CP932, but names and paths passed in
 * are joined as they come, so callers hand them over in CP932 already. Sorted insertion rests on
 * Compare, and the end of a run takes its summary from the texts here. Reading the command line is
 * the one step that asks the file system.
 */
#include "converter/conv_results.h"

#include <cstdio>

#include "platform/fs/fs.h"
#include "platform/text/cp932.h"

using platform::text::Sjis;

namespace conv_texts {

std::string Caption() { return Sjis("YelvoWriterVer2.0E用教材コンバータ"); }
std::string DialogCaption() { return Sjis("YelvoWriterVer2.0E用教材コンバータ V1.1"); }
std::string Note() {
  return Sjis("教材を新しいバージョンの形式に変換します。変換した教材は、バージョン2.0D以前のエディタでは編集できなくなります。");
}
std::string AboutMenuText() { return Sjis("YelvoWriterVer2.0E用教材コンバータ のﾊﾞｰｼﾞｮﾝ情報(&A)..."); }
std::string NoPath() { return Sjis("教材パスを指定して下さい。"); }
std::string NoMaterial() { return Sjis("指定したフォルダには、変換できる教材はありませんでした。"); }
std::string AbortNotice() { return Sjis("ｷｬﾝｾﾙが押されました。現在変換中の教材が終了しだい中断します。"); }
std::string AbortedLine() { return Sjis("中断しました。"); }
std::string NoSuchFolder(const std::string& path_text) {
  std::string text = Sjis("指定されたフォルダが見つかりません。");
  if (!path_text.empty()) text += "\n" + path_text;
  return text;
}
std::string BrowseTitle() { return Sjis("変換する教材又は教材フォルダを選択して下さい"); }

std::string RemainingText(int remaining) {
  // CConvBatch counts down before it asks for this text, so the last material arrives with 0. A
  // count that was never set arrives negative and reads the same.
  if (remaining <= 0) return Sjis("最後の教材です。");
  return Sjis("残りあと、") + std::to_string(remaining) + Sjis("教材です。");
}

std::string ConvertedLine(const std::string& name) { return Sjis("変換Ok:") + name + Sjis("を、変換しました。"); }
std::string DoneLine(const std::string& name) { return Sjis("変換済:") + name; }
std::string FailedPrefix() { return Sjis("変換失敗:"); }
std::string FailedLine(const std::string& name, const std::string& file) {
  return FailedPrefix() + name + Sjis("を、変換できませんでした。（") + file + Sjis("）");
}
std::string UnreadFolderLine(const std::string& folder) {
  return FailedPrefix() + folder + Sjis("は、フォルダの中を読めなかったため、中の教材を変換できませんでした。");
}
std::string NewerLine(const std::string& name, const std::string& version) {
  return FailedPrefix() + name + Sjis("は、新しいバージョン（VER=") + version + Sjis("）の教材のため、変換しませんでした。");
}

std::string Summary(int converted, bool aborted) {
  std::string s = std::to_string(converted) + Sjis("　個教材を変換しました。");
  if (aborted) s += Sjis("ユーザの指示で中断しました。");
  return s;
}

}  // namespace conv_texts

// Bytes are compared unsigned, so double-byte text sorts after ASCII. When one line is the start
// of the other, the shorter comes first: "AB" against "abc" gives -1.
int ConvResultList::Compare(const std::string& a, const std::string& b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

std::size_t ConvResultList::SortedPlace(const std::vector<std::string>& lines, const std::string& line) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The scan is linear because lines put at the top may break the order. An equal line goes
    // after those already there: "b" into "b", "a", "c" lands at 2.
    if (Compare(lines[i], line) > 0) return i;
  }
  return lines.size();
}

std::size_t ConvResultList::InsertTop(const std::string& line) {
  lines_.insert(lines_.begin(), line);
  return 0;
}

std::size_t ConvResultList::InsertSorted(const std::string& line) {
  const std::size_t at = SortedPlace(lines_, line);
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), line);
  return at;
}

ConvRunEnd DecideRunEnd(int converted, bool aborted, bool automatic, bool any_failed) {
  ConvRunEnd end;
  end.summary = conv_texts::Summary(converted, aborted);
  end.aborted_line = aborted;
  // An aborted automatic run keeps its window open; a finished one closes after its box, even with
  // nothing converted.
  if (automatic && !aborted) {
    end.box = converted < 1 ? ConvRunEnd::Box::kNoMaterial : ConvRunEnd::Box::kSummary;
    end.close = true;
  } else if (converted < 1) {
    end.box = ConvRunEnd::Box::kNoMaterial;
  }
  // An abort outranks failures: 2 for aborted, else 1 if anything failed, else 0. A run started by
  // hand keeps 0.
  if (automatic) end.exit_status = aborted ? 2 : any_failed ? 1 : 0;
  return end;
}

ConvStart ReadCommandLine(const std::vector<std::string>& args) {
  ConvStart start;
  std::string native;
  for (const std::string& a : args) {
    if (!native.empty()) native += ' ';
    native += a;
  }
  // No arguments, or only a single empty one, leave named false, so the program isn't refused and
  // simply waits for the user.
  if (native.empty()) return start;
  start.named = true;
  std::string path;
  // named is already set, so a path that can't be converted counts as refused, with no text to
  // show for it.
  if (!platform::fs::FromNative(native, path)) return start;
  start.path_text = platform::fs::ToUserPath(path);
  // A file or a missing path leaves folder empty but keeps path_text, which the refusal message
  // can then show.
  if (platform::fs::IsDirectory(path)) start.folder = path;
  return start;
}
