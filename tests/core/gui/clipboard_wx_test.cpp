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

// A 3 x 2 packed DIB of `bits` bits a pixel with a 40-byte header: the top row red, green, blue,
// the bottom row white, black, grey (128). 8 bits: a palette of those six; 16 bits: colour masks
// 5-6-5; 32 bits: colour masks 8-8-8 (as every PNG the program reads is held) or plain pixels
// when `masks` is false. `top_down` stores a negative height.
std::string ColourDib(int bits, bool top_down, bool masks = true) {
  const std::uint32_t rgb[2][3] = {{0xFF0000, 0x00FF00, 0x0000FF}, {0xFFFFFF, 0x000000, 0x808080}};
  std::string dib;
  auto put16 = [&dib](std::uint32_t v) {
    for (int i = 0; i < 2; ++i) dib += static_cast<char>(v >> (8 * i));
  };
  auto put32 = [&dib](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) dib += static_cast<char>(v >> (8 * i));
  };
  const bool fields = masks && bits != 8;
  put32(40);
  put32(3);
  put32(top_down ? static_cast<std::uint32_t>(-2) : 2u);
  put16(1);
  put16(static_cast<std::uint32_t>(bits));
  put32(fields ? 3 : 0);
  for (int i = 0; i < 5; ++i) put32(0);
  if (bits == 16 && fields) {
    put32(0xF800);
    put32(0x07E0);
    put32(0x001F);
  } else if (fields) {
    put32(0xFF0000);
    put32(0x00FF00);
    put32(0x0000FF);
  } else if (bits == 8) {
    for (int i = 0; i < 256; ++i) put32(i < 6 ? rgb[i / 3][i % 3] : 0);
  }
  for (int stored = 0; stored < 2; ++stored) {
    const int row = top_down ? stored : 1 - stored;
    const std::size_t start = dib.size();
    for (int x = 0; x < 3; ++x) {
      const std::uint32_t c = rgb[row][x];
      const std::uint32_t r = c >> 16, g = c >> 8 & 0xFF, b = c & 0xFF;
      if (bits == 8) dib += static_cast<char>(row * 3 + x);
      if (bits == 16) put16((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
      if (bits == 32) put32(c);
    }
    while ((dib.size() - start) % 4 != 0) dib += '\0';
  }
  return dib;
}

// Every picture a frame copy puts beside its frames goes out as one bitmap with its colours, the
// program's own colour-mask form too; a picture that cannot go out leaves the frames offered.
TEST_F(WxClipboardText, EveryPictureFormOfAFrameCopyGoesOutBesideTheFrames) {
  ASSERT_TRUE(wx_.started());
  const struct {
    const char* name;
    std::string dib;
    bool picture;
  } rows[] = {
      {"24 bits, bottom-up", SmallDib(), true},
      {"8 bits with a palette", ColourDib(8, false), true},
      {"16 bits, colour masks 5-6-5", ColourDib(16, false), true},
      {"32 bits, colour masks, top-down (a PNG as the program holds it)", ColourDib(32, true), true},
      {"32 bits, colour masks, bottom-up", ColourDib(32, false), true},
      {"32 bits, plain", ColourDib(32, false, false), true},
      {"no DIB", std::string("not a picture"), false},
      {"colour masks cut short", ColourDib(32, true).substr(0, 60), false},
  };
  const std::string frames("\0\0\0\x02\xAB\xCD", 6);
  WxClipboardC clipboard;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(clipboard.SetText("old"));
    ASSERT_TRUE(clipboard.SetDataSet({{"Vaskelor_scrFrame", ByteArrayC(frames)},
                                      {kClipboardBitmapFormat, ByteArrayC(row.dib)}}));
    EXPECT_FALSE(clipboard.IsOffered(kClipboardTextFormat)) << "nothing of the old content is left";
    ByteArrayC bytes;
    ASSERT_TRUE(clipboard.GetData("Vaskelor_scrFrame", bytes)) << "the frames are offered in any case";
    EXPECT_EQ(bytes.ToBytes(), frames);
    EXPECT_EQ(clipboard.IsOffered(kClipboardBitmapFormat), row.picture);
    if (!row.picture || row.dib == SmallDib()) continue;
    wxClipboardLocker lock(wxTheClipboard);
    ASSERT_FALSE(!lock);
    wxBitmapDataObject data;
    ASSERT_TRUE(wxTheClipboard->GetData(data));
    const wxImage image = data.GetBitmap().ConvertToImage();
    ASSERT_EQ(image.GetWidth(), 3);
    ASSERT_EQ(image.GetHeight(), 2);
    const std::uint32_t rgb[2][3] = {{0xFF0000, 0x00FF00, 0x0000FF}, {0xFFFFFF, 0x000000, 0x808080}};
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x) {
        SCOPED_TRACE(testing::Message() << "pixel " << x << ", " << y);
        // The 5-6-5 form keeps the top bits of each channel only.
        const int slack = row.dib.size() > 14 && row.dib[14] == 16 ? 8 : 0;
        EXPECT_NEAR(image.GetRed(x, y), static_cast<int>(rgb[y][x] >> 16), slack);
        EXPECT_NEAR(image.GetGreen(x, y), static_cast<int>(rgb[y][x] >> 8 & 0xFF), slack);
        EXPECT_NEAR(image.GetBlue(x, y), static_cast<int>(rgb[y][x] & 0xFF), slack);
      }
    }
  }
  // An offer of which nothing can go out is refused.
  EXPECT_FALSE(clipboard.SetDataSet({{kClipboardBitmapFormat, ByteArrayC(std::string("not a picture"))}}));
}

}  // namespace
