// The desktop's clipboard behind the program clipboard: plain text goes out as UTF-8 and comes back
// as CP932; text with no CP932 form is refused with a message.
#include "core/gui/clipboard_wx.h"

#include <gtest/gtest.h>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "tests/support/wx_session.h"

namespace {

class WxClipboardText : public ::testing::Test {
 protected:
  vt_test::WxSession wx_;
};

TEST_F(WxClipboardText, TextGoesOutAsUtf8AndComesBackAsCp932) {
  ASSERT_TRUE(wx_.started());
  WxClipboardC clipboard;
  const std::string cp932 = platform::text::Sjis("教材\r\nd0000001\t画面");
  ASSERT_TRUE(clipboard.SetText(cp932));
  {
    wxClipboardLocker lock(wxTheClipboard);
    ASSERT_FALSE(!lock);
    wxTextDataObject data;
    ASSERT_TRUE(wxTheClipboard->GetData(data));
    EXPECT_EQ(data.GetText().utf8_string(), "教材\r\nd0000001\t画面");
  }
  std::string back;
  ASSERT_TRUE(clipboard.GetText(back));
  EXPECT_EQ(back, cp932);
}

TEST_F(WxClipboardText, TextWithoutACp932FormIsRefusedWithAMessage) {
  ASSERT_TRUE(wx_.started());
  platform::ui::ScopedRecordingUi ui;
  {
    wxClipboardLocker lock(wxTheClipboard);
    ASSERT_FALSE(!lock);
    ASSERT_TRUE(wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8("教材 \xF0\x9F\x98\x80"))));
  }
  WxClipboardC clipboard;
  std::string text = "untouched";
  EXPECT_FALSE(clipboard.GetText(text));
  EXPECT_EQ(text, "untouched");
  EXPECT_EQ(ui.boxes().size(), 1u);
}

}  // namespace
