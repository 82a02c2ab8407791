// The desktop's clipboard behind the program clipboard: plain text goes out as UTF-8 and comes back
// as CP932; text with no CP932 form is refused with a message.
#include "core/gui/clipboard_wx.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/image.h>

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

// A 2 x 2 packed DIB, 24 bits, bottom-up: blue, green over red, white.
std::string SmallDib() {
  std::string dib(40, '\0');
  auto put32 = [&dib](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) dib[at + i] = static_cast<char>(v >> (8 * i));
  };
  put32(0, 40);
  put32(4, 2);
  put32(8, 2);
  dib[12] = 1;
  dib[14] = 24;
  // Rows of 6 bytes padded to 8, bottom row first, pixels as blue, green, red.
  dib += std::string("\x00\x00\xFF\xFF\xFF\xFF\0\0", 8);
  dib += std::string("\xFF\x00\x00\x00\xFF\x00\0\0", 8);
  return dib;
}

TEST_F(WxClipboardText, AnOfferOfFramesAndABitmapIsOneClipboardContent) {
  ASSERT_TRUE(wx_.started());
  WxClipboardC clipboard;
  ASSERT_TRUE(clipboard.SetText("old"));
  const std::string frames("\0\0\0\x02\xAB\xCD", 6);
  ASSERT_TRUE(clipboard.SetDataSet({{"Vaskelor_scrFrame", ByteArrayC(frames)},
                                    {kClipboardBitmapFormat, ByteArrayC(SmallDib())}}));
  EXPECT_TRUE(clipboard.IsOffered("Vaskelor_scrFrame"));
  EXPECT_TRUE(clipboard.IsOffered(kClipboardBitmapFormat));
  EXPECT_FALSE(clipboard.IsOffered(kClipboardTextFormat)) << "the offer replaced the text";
  EXPECT_FALSE(clipboard.IsOffered("Vaskelor_docText"));
  EXPECT_EQ(FirstOfferedFormat(clipboard, {"Vaskelor_docText", kClipboardTextFormat, kClipboardBitmapFormat}),
            kClipboardBitmapFormat);
  ByteArrayC bytes;
  ASSERT_TRUE(clipboard.GetData("Vaskelor_scrFrame", bytes));
  EXPECT_EQ(bytes.ToBytes(), frames);
  ASSERT_TRUE(clipboard.GetData(kClipboardBitmapFormat, bytes));
  const std::string dib = bytes.ToBytes();
  ASSERT_GE(dib.size(), 40u);
  auto le32 = [&dib](std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(dib[at + i]);
    return static_cast<std::int32_t>(v);
  };
  EXPECT_EQ(le32(4), 2);
  EXPECT_EQ(std::abs(le32(8)), 2);
  {
    wxClipboardLocker lock(wxTheClipboard);
    ASSERT_FALSE(!lock);
    wxBitmapDataObject data;
    ASSERT_TRUE(wxTheClipboard->GetData(data));
    const wxImage image = data.GetBitmap().ConvertToImage();
    ASSERT_EQ(image.GetWidth(), 2);
    EXPECT_EQ(image.GetRed(0, 1), 255);  // bottom left: red
    EXPECT_EQ(image.GetBlue(0, 0), 255);  // top left: blue
  }
  // Something that is no DIB is refused and offers nothing of it.
  EXPECT_FALSE(clipboard.SetDataSet({{kClipboardBitmapFormat, ByteArrayC(std::string("not a picture"))}}));
}

}  // namespace
