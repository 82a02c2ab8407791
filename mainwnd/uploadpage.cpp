/*
 * Checks the prefix of the upload address, then either passes it to an opener or shows a warning
 * box.
 */
#include "mainwnd/uploadpage.h"

#include "core/appenv.h"
#include "platform/process/process.h"
#include "platform/text/cp932.h"

namespace ui = platform::ui;

namespace {

constexpr char kAddressCaption[] = "Halvrethｻｰﾊﾞ指導者ｱﾄﾞﾚｽ?";
constexpr char kAddressMessage[] =
    "Halvrethｻｰﾊﾞ指導者ｱﾄﾞﾚｽが正しく設定されていません。\n環境設定を確認して下さい。";

}  // namespace

// compare stops at the string's end, so an empty address or "htt" is simply unequal and nothing is
// thrown; "https" passes, "HTTP" does not.
bool IsUploadAddress(const std::string& url) { return url.compare(0, 4, "http") == 0; }

bool OpenUploadPage(const std::string& url, ui::OwnerWindow owner,
                    const std::function<bool(const std::string&)>& open) {
  // Refusal happens before the opener is chosen, so a caller's own `open` never sees a rejected
  // address.
  if (!IsUploadAddress(url)) {
    ui::CurrentMessageUi().ShowBox(platform::text::Sjis(kAddressCaption), platform::text::Sjis(kAddressMessage),
                                   ui::MB_OK | ui::MB_ICONEXCLAMATION, owner);
    return false;
  }
  // The browser opener takes the address as one argument and refuses schemes it must not run.
  return open ? open(url) : platform::process::OpenUrlInBrowser(url);
}

bool OpenConfiguredUploadPage(ui::OwnerWindow owner) {
  return OpenUploadPage(GetAppEnv().GetIniString("System", "UploadURL"), owner);
}
