/*
 * Builds small image files in memory and checks how they are loaded, measured, drawn and
 * converted. The PictureFiles tests write those bytes to a temporary folder and pass the path to
 * CPicture, DIBImageC, GetPictureSize, RenderPictureToDIB or ConvertBmpFileToPng, while the
 * PictureDecode tests hand the bytes straight to a decoder. Drawing is judged by probing single
 * pixels of a white Canvas, so white means that nothing was painted there. Most tests run a table
 * of cases in one body, with SCOPED_TRACE naming the case that failed.
 */
#include <gtest/gtest.h>

#include "content/images/dib_image.h"
#include "content/images/picture.h"
#include "content/images/picture_decode.h"
#include "content/images/picture_size.h"
#include "content/images/png_glue.h"
#include "image_fixtures.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/ui/message_ui.h"
#include "tests/support/temp_dir.h"

using fixtures::Image;
using fixtures::MakeImage;

namespace {

// Gives a view into the string and copies nothing, so the string must outlive the span. Passing a
// temporary inside a call works because it lives until the end of the full expression.
std::span<const std::uint8_t> Bytes(const std::string& s) {
  return std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

// A white canvas to draw on through a device context, read back pixel by pixel.
class Canvas {
 public:
  Canvas(int w, int h) : bitmap_(platform::gfx::Bitmap::Create(w, h)), dc_(bitmap_.get()) {
    bitmap_->Fill(0xFFFFFF);
  }
  platform::gfx::Dc* dc() { return &dc_; }
  COLORREF At(int x, int y) { return bitmap_->GetPixel(x, y); }

 private:
  // Must stay declared before dc_: members are initialised in declaration order and dc_ is built
  // from this bitmap's pointer. Destruction runs the other way, so the device context goes first.
  std::unique_ptr<platform::gfx::Bitmap> bitmap_;
  platform::gfx::Dc dc_;
};

// A COLORREF keeps red in its lowest byte, so kRed is 0x0000FF and kBlue is 0xFF0000, while the
// pixel bytes of a DIB are stored blue first.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Left half red, right half blue.
Image Halves(int w, int h) {
  // Integer division gives the spare column of an odd width to blue: width 5 has 2 red and 3 blue
  // columns.
  return MakeImage(w, h, [w](int x, int) { return x < w / 2 ? kRed : kBlue; });
}

// GoogleTest builds a new fixture object for each test, so files written by one test are not seen
// by another through dir_.
class PictureFiles : public ::testing::Test {
 protected:
  // Returns the full path, so a call can be nested inside Load. Several loops reuse one name and
  // count on each write replacing the previous content.
  std::string Write(const std::string& name, const std::string& bytes) {
    vt_test::WriteFileBytes(dir_ / name, bytes);
    return (dir_ / name).string();
  }
  vt_test::TempDir dir_;
};

}  // namespace

TEST_F(PictureFiles, EveryPictureKindLoadsToItsSize) {
  Image img = Halves(40, 20);
  // Filled as a side effect of the MakeImage callback. It matches the pixels only while the
  // callback runs once per pixel in the order in which PackedDib reads the indices.
  std::vector<int> idx;
  Image pal = MakeImage(40, 20, [&](int x, int) {
    idx.push_back(x < 20 ? 0 : 1);
    return x < 20 ? kRed : kBlue;
  });
  // The expected width and height double as the canvas size. The metafile flag selects which
  // checks apply, since a metafile holds drawing records and not pixels.
  struct Case {
    const char* name;
    std::string bytes;
    int width, height;
    bool metafile;
  } cases[] = {
      {"bmp 24", fixtures::BmpFile(fixtures::PackedDib(img, 24)), 40, 20, false},
      {"bmp 8", fixtures::BmpFile(fixtures::PackedDib(pal, 8, {kRed, kBlue}, idx)), 40, 20, false},
      {"bmp 4 with used colours", fixtures::BmpFile(fixtures::PackedDib(pal, 4, {kRed, kBlue}, idx, false, 2)), 40,
       20, false},
      {"bmp 16", fixtures::BmpFile(fixtures::PackedDib(img, 16)), 40, 20, false},
      {"gif", fixtures::GifFile(img, 40, 20, 0, 0), 40, 20, false},
      {"jpeg", fixtures::JpegFile(img), 40, 20, false},
      {"wmf", fixtures::WmfFile(64, 32, kRed), 64, 32, true},
      {"emf", fixtures::EmfFile(60, 30, kBlue), 60, 30, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPicture picture;
    // The file is called "p" in each case, without an extension, so the kind has to be found from
    // the bytes.
    ASSERT_TRUE(picture.Load(Write("p", c.bytes), false));
    EXPECT_EQ(picture.width, c.width);
    EXPECT_EQ(picture.height, c.height);
    // This is the length of the file in bytes, not a measure of the pixels.
    EXPECT_EQ(picture.size, static_cast<long>(c.bytes.size()));
    EXPECT_EQ(picture.IsMetafile(), c.metafile);
    DibBytes dib;
    // Only the bitmap kinds can hand out a DIB; for a metafile the call must return false.
    EXPECT_EQ(picture.GetDIB(dib), !c.metafile);
    if (!c.metafile) {
      EXPECT_EQ(GetDibWidth(dib), c.width);
      EXPECT_EQ(GetDibHeight(dib), c.height);
    }
    // Drawn over a canvas of its own size, the left part shows the first colour.
    Canvas canvas(c.width, c.height);
    ASSERT_TRUE(picture.Draw(canvas.dc(), 0, 0, c.width, c.height));
    // Probes the middle of each half, away from the colour edge: a 40 x 20 picture is read at (10,
    // 10) and (30, 10). The tolerance of 8 absorbs JPEG loss and 5-bit channels, where full
    // intensity may come back as 248. The metafiles are one solid colour and are compared exactly.
    COLORREF left = canvas.At(c.width / 4, c.height / 2);
    if (c.metafile) {
      EXPECT_EQ(left, std::string(c.name) == "wmf" ? kRed : kBlue);
    } else {
      EXPECT_NEAR(GetRValue(left), 255, 8);
      EXPECT_NEAR(GetBValue(canvas.At(3 * c.width / 4, c.height / 2)), 255, 8);
    }
    // Free has to reset the public fields as well as drop the picture, otherwise a caller would go
    // on using the old size.
    picture.Free();
    EXPECT_EQ(picture.width, 0);
    EXPECT_EQ(picture.size, 0);
    EXPECT_FALSE(picture.HasPicture());
  }
}

TEST_F(PictureFiles, LoadFailures) {
  // Collects message boxes so the test can count them. The second argument of Load decides whether
  // a failure to open the file is reported, hence no box after the first call and one after the
  // second.
  platform::ui::ScopedRecordingUi ui;
  CPicture picture;
  EXPECT_FALSE(picture.Load((dir_ / "missing.bmp").string(), false));
  EXPECT_TRUE(ui.boxes().empty());
  EXPECT_FALSE(picture.Load((dir_ / "missing.bmp").string(), true));
  ASSERT_EQ(ui.boxes().size(), 1u);
  EXPECT_EQ(ui.boxes()[0].caption, "CPicture Error");
  // A PNG is not a picture kind; neither is a damaged BMP or metafile.
  Image img = Halves(4, 4);
  std::string bmp = fixtures::BmpFile(fixtures::PackedDib(img, 24));
  std::string wmf = fixtures::WmfFile(10, 10, kRed);
  std::string badWmf = wmf;
  // 22 is the size of the placeable header and 18 that of the metafile header, so offset 40 is the
  // low byte of the first record's 32-bit length. The length counts 16-bit words: 0x7F alone means
  // 127 words, or 254 bytes.
  badWmf[22 + 18] = 0x7F;  // first record claims more words than the file has
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"png", fixtures::PngFile(img, {})},
      {"bmp cut", bmp.substr(0, bmp.size() - 3)},
      {"bmp header only", bmp.substr(0, 30)},
      {"wmf with a record past the end", badWmf},
      {"wmf cut", wmf.substr(0, wmf.size() - 6)},
      {"emf cut", fixtures::EmfFile(10, 10, kRed).substr(0, 100)},
      {"gif cut", fixtures::GifFile(img, 4, 4, 0, 0).substr(0, 30)},
      {"jpeg cut", fixtures::JpegFile(img).substr(0, 100)},
      {"empty", ""},
  };
  // The same picture object is used for all the cases, so a failed load must also leave nothing
  // behind for the next one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(picture.Load(Write("x", c.bytes), true));
    EXPECT_EQ(picture.width, 0);
    EXPECT_FALSE(picture.HasPicture());
  }
  // Still the one box from the missing file. The damaged files were loaded with messages switched
  // on, yet content that cannot be decoded is reported by the return value alone.
  EXPECT_EQ(ui.boxes().size(), 1u);
  // A null pointer and a zero length are each refused on their own. The intact bytes then load
  // into the same object, which shows that it stays usable after a run of failures.
  EXPECT_FALSE(picture.LoadFromMemory(nullptr, 10));
  EXPECT_FALSE(picture.LoadFromMemory(reinterpret_cast<const std::uint8_t*>(bmp.data()), 0));
  EXPECT_TRUE(picture.LoadFromMemory(reinterpret_cast<const std::uint8_t*>(bmp.data()), static_cast<long>(bmp.size())));
  DibBytes dib;
  EXPECT_FALSE(picture.LoadFileToDIB("", dib));
}

TEST_F(PictureFiles, GifInsideALargerScreenIsPlacedAtItsOffset) {
  // A 10 x 10 red image at (20, 10) of a 40 x 20 screen, drawn over 80 x 40: it lands at
  // (40, 20) - (60, 40).
  Image img = MakeImage(10, 10, [](int, int) { return kRed; });
  CPicture picture;
  ASSERT_TRUE(picture.Load(Write("g.gif", fixtures::GifFile(img, 40, 20, 20, 10)), false));
  EXPECT_EQ(picture.gifScreenWidth, 40);
  EXPECT_EQ(picture.gifScreenHeight, 20);
  EXPECT_EQ(picture.gifLeft, 20);
  EXPECT_EQ(picture.gifTop, 10);
  EXPECT_EQ(picture.width, 10);
  // The two sizes differ on purpose: CPicture reports the 10 x 10 image, GetPictureSize the 40 x
  // 20 logical screen around it.
  EXPECT_EQ(GetPictureSize((dir_ / "g.gif").string()), (VSize{40, 20}));
  Canvas canvas(80, 40);
  ASSERT_TRUE(picture.Draw(canvas.dc(), 0, 0, 80, 40));
  // Both axes scale by 2, since 80 / 40 and 40 / 20 are both 2. Two probes lie inside the red
  // square; the others lie two pixels outside its left, top and right edges.
  EXPECT_EQ(canvas.At(50, 30), kRed);
  EXPECT_EQ(canvas.At(41, 21), kRed);
  EXPECT_EQ(canvas.At(38, 30), kWhite);
  EXPECT_EQ(canvas.At(50, 18), kWhite);
  EXPECT_EQ(canvas.At(62, 30), kWhite);
}

TEST_F(PictureFiles, GifWithAZeroScreenSideDrawsOverTheRectangle) {
  Image img = MakeImage(4, 4, [](int, int) { return kRed; });
  std::string gif = fixtures::GifFile(img, 40, 20, 0, 0);
  // The logical screen width follows the 6-byte signature, low byte first. Scaling the offset by
  // it would mean dividing by zero, so the image is expected to fill the whole target rectangle.
  gif[6] = 0, gif[7] = 0;  // screen width 0
  CPicture picture;
  ASSERT_TRUE(picture.Load(Write("z.gif", gif), false));
  Canvas canvas(20, 20);
  ASSERT_TRUE(picture.Draw(canvas.dc(), 0, 0, 20, 20));
  EXPECT_EQ(canvas.At(10, 10), kRed);
}

TEST_F(PictureFiles, GifTransparentIndexLeavesTheBackground) {
  Image img = MakeImage(4, 2, [](int x, int) { return x < 2 ? kRed : kBlue; });
  CPicture picture;
  // The last argument marks palette index 1 as transparent. Blue must be that index for the test
  // to hold: its pixels are skipped and the white canvas stays visible.
  ASSERT_TRUE(picture.Load(Write("t.gif", fixtures::GifFile(img, 4, 2, 0, 0, 1)), false));
  Canvas canvas(4, 2);
  ASSERT_TRUE(picture.Draw(canvas.dc(), 0, 0, 4, 2));
  EXPECT_EQ(canvas.At(0, 0), kRed);
  EXPECT_EQ(canvas.At(3, 1), kWhite);
}

TEST(PictureDecode, InterlacedGifRowsComeBackInOrder) {
  // Eleven rows put at least one row into each of the four GIF passes: 0 and 8, then 4, then 2, 6
  // and 10, then the odd rows. Red is 20 times the row number, at most 200, so a misplaced row
  // shows up by its value.
  Image img = MakeImage(3, 11, [](int, int y) { return RGB(y * 20, 0, 0); });
  DibBytes dib;
  // Starts at 0, a valid index, so the -1 checked below must have been written by the decoder to
  // say that no colour is transparent.
  int transparent = 0;
  ASSERT_TRUE(DecodeGif(Bytes(fixtures::GifFile(img, 3, 11, 0, 0, -1, true)), dib, transparent));
  EXPECT_EQ(transparent, -1);
  DibLayout layout;
  ASSERT_TRUE(GetDibLayout(dib, layout));
  std::vector<std::uint8_t> bgrx;
  ASSERT_TRUE(DibRowsToBgrx(dib, layout, DibColorTable(dib, layout), bgrx));
  // The converted rows come top first with 4 bytes per pixel and no padding, so row y starts at y
  // * 12, and byte 2 of its first pixel is red.
  for (int y = 0; y < 11; ++y) EXPECT_EQ(bgrx[static_cast<std::size_t>(y * 3 * 4 + 2)], y * 20) << y;
}

TEST(PictureDecode, BmpGapAfterTheTableIsClosed) {
  std::vector<int> idx;
  Image pal = MakeImage(5, 3, [&](int x, int y) {
    idx.push_back((x + y) % 2);
    return (x + y) % 2 ? kBlue : kRed;
  });
  // Two used colours make this 72 bytes: a 40-byte header, 8 bytes of table and 3 rows of 5
  // indices, each padded to 8. The file built below puts 37 filler bytes between table and bits,
  // which must not reach the output.
  const std::string dib = fixtures::PackedDib(pal, 8, {kRed, kBlue}, idx, false, 2);
  DibBytes out;
  ASSERT_TRUE(PackedDibFromBmpFile(Bytes(fixtures::BmpFile(dib, 37)), out));
  // The output may be longer than the source DIB, so only the leading part is compared.
  ASSERT_GE(out.size(), dib.size());
  EXPECT_EQ(std::string(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(dib.size())), dib);
  // Bits offset pointing into the colour table, or beyond the file.
  std::string overlap = fixtures::BmpFile(dib);
  // Byte 10 of the file is the low byte of the offset to the bits. The value 58 points one entry
  // into the two-entry table, which ends at 14 + 40 + 8 = 62.
  overlap[10] = 14 + 40 + 4;
  EXPECT_FALSE(PackedDibFromBmpFile(Bytes(overlap), out));
  std::string beyond = fixtures::BmpFile(dib);
  // Byte 13 is the top byte of the same offset, which becomes 0x7F00003E: still positive as a
  // signed 32-bit number, but far past the end.
  beyond[13] = 0x7F;
  EXPECT_FALSE(PackedDibFromBmpFile(Bytes(beyond), out));
}

TEST(PictureDecode, BitFieldBmpKeepsItsMasksWhenTheGapCloses) {
  // 32 bits with bit fields: the 12 mask bytes after the 40-byte header are not a gap.
  std::string dib;
  fixtures::Put32(dib, 40);
  fixtures::Put32(dib, 1);
  fixtures::Put32(dib, 1);
  fixtures::Put16(dib, 1);
  fixtures::Put16(dib, 32);
  fixtures::Put32(dib, kDibBitFields);
  // These 20 bytes complete the 40-byte header: image size, two resolutions, colours used and
  // colours important. Zero is allowed in all of them.
  for (int i = 0; i < 5; ++i) fixtures::Put32(dib, 0);
  fixtures::Put32(dib, 0xFF0000);
  fixtures::Put32(dib, 0xFF00);
  fixtures::Put32(dib, 0xFF);
  fixtures::Put32(dib, 0x00123456);
  std::string file = "BM";
  fixtures::Put32(file, static_cast<std::uint32_t>(14 + dib.size()));
  fixtures::Put32(file, 0);
  // The bits start right behind header and masks, 40 + 12 = 52 bytes into the DIB, so there is no
  // gap to close.
  fixtures::Put32(file, 14 + 52);
  file += dib;
  DibBytes out;
  ASSERT_TRUE(PackedDibFromBmpFile(Bytes(file), out));
  // Compares the whole result. Taking the masks for a gap would leave 44 of the 56 bytes and turn
  // the file's masks into missing data.
  EXPECT_EQ(std::string(out.begin(), out.end()), dib);
}

TEST(PictureDecode, GreyJpegReadsAsGrey) {
  Image img = MakeImage(16, 8, [](int, int) { return RGB(90, 90, 90); });
  DibBytes dib;
  ASSERT_TRUE(DecodeJpeg(Bytes(fixtures::JpegFile(img, true)), dib));
  DibLayout layout;
  ASSERT_TRUE(GetDibLayout(dib, layout));
  EXPECT_EQ(layout.bitCount, 24);
  // A 24-bit DIB has no colour table, so the pixels begin at byte 40. Bytes 40 and 42 are blue and
  // red of the first stored pixel; both must carry the single grey channel, give or take JPEG
  // loss.
  EXPECT_NEAR(dib[40], 90, 2);
  EXPECT_NEAR(dib[42], 90, 2);
}

// Upper or lower case makes no difference, and -1 stands for no known kind. Only the end of the
// file name counts, so a dot in a folder name such as "dir.png\\a" is not an extension. Note that
// ".jpg" is known while ".jpeg" is not.
TEST_F(PictureFiles, ImageKindByExtension) {
  struct Case {
    const char* name;
    int kind;
  } cases[] = {
      {"a.bmp", 0}, {"a.BMP", 0}, {"a.gif", 1}, {"c:\\x\\a.JPG", 2}, {"a.jpeg", -1}, {"a.png", 3},
      {"a.dib", 4}, {"a.tif", 5},  {"a.TIFF", 5}, {"", -1},          {"a", -1},      {"dir.png\\a", -1},
      {"a.wmf", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DIBImageC::GetImageKind(c.name), c.kind);
  }
}

TEST_F(PictureFiles, DibImageLoadsEveryKind) {
  Image img = Halves(12, 6);
  std::vector<int> idx;
  Image pal = MakeImage(12, 6, [&](int x, int) {
    idx.push_back(x < 6 ? 0 : 1);
    return x < 6 ? kRed : kBlue;
  });
  std::vector<int> tiffValues;
  for (COLORREF c : img.pixels) tiffValues.push_back(static_cast<int>(c));
  // The size is what Load reports, which for the GIF is its 30 x 20 screen and not its 12 x 6
  // image. A palette is expected for the 8-bit BMP, with just its two used colours, and for the
  // GIF with 256 entries.
  struct Case {
    const char* name;
    std::string bytes;
    VSize size;
    std::size_t paletteSize;  // 0: none
  } cases[] = {
      {"a.bmp", fixtures::BmpFile(fixtures::PackedDib(img, 24)), {12, 6}, 0},
      {"b.BMP", fixtures::BmpFile(fixtures::PackedDib(pal, 8, {kRed, kBlue}, idx, false, 2)), {12, 6}, 2},
      {"c.gif", fixtures::GifFile(img, 30, 20, 3, 4), {30, 20}, 256},
      {"d.JPG", fixtures::JpegFile(img), {12, 6}, 0},
      {"e.png", fixtures::PngFile(img, {}), {12, 6}, 0},
      {"f.dib", fixtures::PackedDib(img, 24, {}, {}, true), {12, 6}, 0},
      {"g.tif", fixtures::TiffFile(12, 6, 2, 3, 8, tiffValues), {12, 6}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DIBImageC image;
    // The names matter here: DIBImageC picks the loader by extension, so each case must be written
    // under a name that fits its bytes.
    image.SetFileName(Write(c.name, c.bytes));
    EXPECT_EQ(image.Load(), c.size);
    ASSERT_TRUE(image.HasImage());
    EXPECT_EQ(image.GetPalette().has_value(), c.paletteSize != 0);
    if (image.GetPalette()) {
      EXPECT_EQ(image.GetPalette()->size(), c.paletteSize);
    }
    DibBytes copy;
    ASSERT_TRUE(image.CopyToGlobal(copy));
    EXPECT_EQ(copy, image.GetDib());
    // Every kind draws its red left half and blue right half.
    VSize pixels{GetDibWidth(copy), GetDibHeight(copy)};
    // Sized from the DIB and not from c.size, because the GIF's DIB is smaller than the screen
    // size that Load returned.
    Canvas canvas(pixels.cx, pixels.cy);
    EXPECT_EQ(image.Draw(canvas.dc(), VRect{0, 0, pixels.cx, pixels.cy}, VRect{0, 0, pixels.cx, pixels.cy}, 0), 1);
    EXPECT_NEAR(GetRValue(canvas.At(1, 3)), 255, 8);
    EXPECT_NEAR(GetBValue(canvas.At(pixels.cx - 2, 3)), 255, 8);
    EXPECT_EQ(GetPictureSize((dir_ / c.name).string()), c.size);
  }
}

TEST_F(PictureFiles, DibImageFailures) {
  DIBImageC image;
  image.SetFileName(Write("a.bmp", fixtures::BmpFile(fixtures::PackedDib(Halves(4, 4), 24))));
  ASSERT_EQ(image.Load(), (VSize{4, 4}));
  // An extension outside the table keeps the image; a failed load drops it.
  image.SetFileName(Write("a.jpeg", fixtures::JpegFile(Halves(4, 4))));
  // Both kinds of failure return an empty size, so the return value cannot tell whether the
  // earlier image survived. HasImage can.
  EXPECT_EQ(image.Load(), (VSize{}));
  EXPECT_TRUE(image.HasImage());
  std::string gif = fixtures::GifFile(Halves(4, 4), 4, 4, 0, 0);
  gif[3] = '9';  // "GIF99a": the header parser refuses it
  image.SetFileName(Write("b.gif", gif));
  EXPECT_EQ(image.Load(), (VSize{}));
  EXPECT_FALSE(image.HasImage());
  Canvas canvas(4, 4);
  // Draw returns 0 when there is no image, against 1 in the tests that have one loaded.
  EXPECT_EQ(image.Draw(canvas.dc(), VRect{0, 0, 4, 4}, VRect{0, 0, 4, 4}, 0), 0);
  DibBytes copy;
  EXPECT_FALSE(image.CopyToGlobal(copy));
  // Gives each remaining loader plain text under its own extension. GetPictureSize must reject the
  // same files with an empty size.
  for (const char* name : {"c.dib", "c.png", "c.tif", "c.bmp", "c.JPG"}) {
    SCOPED_TRACE(name);
    image.SetFileName(Write(name, "garbage that is no image at all"));
    EXPECT_EQ(image.Load(), (VSize{}));
    EXPECT_FALSE(image.HasImage());
    EXPECT_EQ(GetPictureSize((dir_ / name).string()), (VSize{}));
  }
}

TEST_F(PictureFiles, DrawModesPlaceTheImage) {
  // A 4 x 2 image, left half red, right half blue, drawn into (10, 10) - (50, 30) of a white
  // 80 x 60 canvas.
  DIBImageC image;
  image.SetFileName(Write("m.bmp", fixtures::BmpFile(fixtures::PackedDib(Halves(4, 2), 24))));
  ASSERT_EQ(image.Load(), (VSize{4, 2}));
  const VRect dest{10, 10, 50, 30};
  struct Probe {
    int x, y;
    COLORREF color;
  };
  // The source rectangle means different things by mode. In mode 0 it selects the pixels to
  // stretch; in modes 3 to 6 its width and height are the size of one copy, which may exceed the
  // image: 8 x 4 doubles the 4 x 2 picture.
  struct Case {
    const char* name;
    VRect src;
    int mode;
    std::vector<Probe> probes;
  } cases[] = {
      // Stretched over the whole destination.
      {"0 stretch", {0, 0, 4, 2}, 0, {{12, 12, kRed}, {48, 28, kBlue}, {9, 20, kWhite}, {51, 20, kWhite}}},
      // Only the source rectangle (the blue half) is stretched.
      {"0 part", {2, 0, 4, 2}, 0, {{12, 12, kBlue}, {48, 28, kBlue}}},
      // 40 x 20 keeps 2:1 exactly.
      {"1 fit", {0, 0, 4, 2}, 1, {{12, 12, kRed}, {48, 28, kBlue}}},
      // A 4 x 2 image is drawn at its size, centred: (28, 19) - (32, 21).
      {"2 small centred", {0, 0, 4, 2}, 2, {{29, 20, kRed}, {31, 20, kBlue}, {26, 20, kWhite}, {33, 20, kWhite}}},
      // One copy of 8 x 4 at the top-left corner.
      {"3 one copy", {0, 0, 8, 4}, 3, {{11, 11, kRed}, {17, 13, kBlue}, {19, 12, kWhite}, {12, 15, kWhite}}},
      // Copies downwards: ceil(20 / 6) = 4 rows of 8 x 6, the last one running past the bottom.
      {"4 down", {0, 0, 8, 6}, 4, {{11, 33, kRed}, {17, 27, kBlue}, {20, 20, kWhite}, {12, 35, kWhite}}},
      // Copies across: ceil(40 / 8) = 5 columns.
      {"5 across", {0, 0, 8, 4}, 5, {{43, 11, kRed}, {49, 12, kBlue}, {12, 16, kWhite}, {51, 12, kWhite}}},
      {"6 both", {0, 0, 8, 4}, 6, {{43, 27, kRed}, {49, 29, kBlue}, {51, 29, kWhite}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(80, 60);
    EXPECT_EQ(image.Draw(canvas.dc(), dest, c.src, c.mode), 1);
    for (const Probe& p : c.probes) {
      SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
      COLORREF got = canvas.At(p.x, p.y);
      // The wide tolerance allows for blending where the image is enlarged, while still telling
      // red, blue and white apart.
      EXPECT_NEAR(GetRValue(got), GetRValue(p.color), 40);
      EXPECT_NEAR(GetGValue(got), GetGValue(p.color), 40);
      EXPECT_NEAR(GetBValue(got), GetBValue(p.color), 40);
    }
  }
  Canvas canvas(80, 60);
  // A destination of zero width counts as drawn, returning 1, but must not touch the canvas.
  EXPECT_EQ(image.Draw(canvas.dc(), VRect{10, 10, 10, 30}, VRect{0, 0, 4, 2}, 0), 1);
  EXPECT_EQ(canvas.At(10, 20), kWhite);
}

TEST_F(PictureFiles, LargeImageShrinksToFitInModeTwo) {
  DIBImageC image;
  image.SetFileName(Write("l.bmp", fixtures::BmpFile(fixtures::PackedDib(Halves(100, 20), 24))));
  ASSERT_EQ(image.Load(), (VSize{100, 20}));
  Canvas canvas(60, 60);
  // 100 x 20 into 50 x 50: 50 x 10 at (0, 20).
  EXPECT_EQ(image.Draw(canvas.dc(), VRect{0, 0, 50, 50}, VRect{0, 0, 100, 20}, 2), 1);
  // The scaled image covers x 0 to 50 and y 20 to 30 with its colour edge at x = 25. The white
  // probes lie above and below that band, which shows that the height was not stretched to 50.
  EXPECT_EQ(canvas.At(5, 25), kRed);
  EXPECT_EQ(canvas.At(45, 25), kBlue);
  EXPECT_EQ(canvas.At(25, 15), kWhite);
  EXPECT_EQ(canvas.At(25, 35), kWhite);
}

TEST_F(PictureFiles, RenderPictureChoosesAnUnusedKeyColour) {
  // The key colour fills whatever the picture leaves unpainted, so it must be a colour the picture
  // does not contain; otherwise painted pixels would pass for background.
  struct Case {
    const char* name;
    COLORREF fill;
    COLORREF key;
  } cases[] = {
      {"plain picture", kRed, 0x808000},
      // A picture that uses 0x808000 gets the next candidate.
      {"picture using the first key", 0x808000, 0xC0C000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A metafile of 50 x 40 whose rectangle leaves a one-unit edge, so the key colour shows there.
    std::string wmf = Write("k.wmf", fixtures::WmfFile(50, 40, c.fill));
    DibBytes dib;
    // Filled in by the call. The two zeros passed as width and height ask for the picture's own
    // size.
    COLORREF key = 0;
    ASSERT_TRUE(RenderPictureToDIB(wmf, dib, key, 0, 0, false));
    EXPECT_EQ(key, c.key);
    DibLayout layout;
    ASSERT_TRUE(GetDibLayout(dib, layout));
    EXPECT_EQ(layout.width, 50);
    EXPECT_EQ(layout.height, 40);
    EXPECT_EQ(layout.bitCount, 24);
    std::vector<std::uint8_t> bgrx;
    ASSERT_TRUE(DibRowsToBgrx(dib, layout, {}, bgrx));
    // Row 20, column 25 of a 50-pixel-wide image, well inside the rectangle. The bytes lie blue,
    // green, red, hence the reversed order in the RGB call.
    const std::uint8_t* mid = &bgrx[(20 * 50 + 25) * 4];
    EXPECT_EQ(RGB(mid[2], mid[1], mid[0]), c.fill);
  }
}

TEST_F(PictureFiles, RenderPictureSizes) {
  std::string emf = Write("s.emf", fixtures::EmfFile(200, 100, kBlue));
  // Without shrink the given size is taken as it is, even if it distorts the picture. With shrink,
  // 200 x 100 into 100 x 100 scales by one half to 100 x 50, whereas a box of 400 x 400 that
  // already holds the picture stays 400 x 400.
  struct Case {
    const char* name;
    int width, height;
    bool shrink;
    VSize size;
  } cases[] = {
      {"own size", 0, 0, false, {200, 100}},
      {"given size", 30, 70, false, {30, 70}},
      {"shrunk keeping the aspect", 100, 100, true, {100, 50}},
      {"never enlarged", 400, 400, true, {400, 400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DibBytes dib;
    COLORREF key = 0;
    ASSERT_TRUE(RenderPictureToDIB(emf, dib, key, c.width, c.height, c.shrink));
    EXPECT_EQ(GetDibWidth(dib), c.size.cx);
    EXPECT_EQ(GetDibHeight(dib), c.size.cy);
  }
  DibBytes dib;
  COLORREF key = 0;
  EXPECT_FALSE(RenderPictureToDIB((dir_ / "none.emf").string(), dib, key, 0, 0, false));
}

TEST_F(PictureFiles, BmpConvertsToPng) {
  std::vector<int> idx;
  Image pal = MakeImage(6, 4, [&](int x, int) {
    idx.push_back(x % 2);
    return x % 2 ? kBlue : kRed;
  });
  // Both factors keep the channels in range, at most 200 and 180, and give each of the 24 pixels
  // its own colour, so swapped rows or columns cannot go unnoticed.
  Image rgb = MakeImage(6, 4, [](int x, int y) { return RGB(x * 40, y * 60, 3); });
  struct Case {
    const char* name;
    std::string bmp;
    Image img;
    int colorType;
  } cases[] = {
      {"8 bits becomes indexed", fixtures::BmpFile(fixtures::PackedDib(pal, 8, {kRed, kBlue}, idx), 10), pal, 3},
      {"24 bits stays rgb", fixtures::BmpFile(fixtures::PackedDib(rgb, 24)), rgb, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string png = (dir_ / "out.png").string();
    ASSERT_TRUE(ConvertBmpFileToPng(Write("in.bmp", c.bmp), png));
    auto chunks = fixtures::PngChunks(vt_test::ReadFileBytes(png));
    ASSERT_FALSE(chunks.empty());
    // Byte 9 of the IHDR data is the colour type: 3 for indexed, 2 for RGB. The indexed case also
    // has a 10-byte gap before its bits, which the converter must skip.
    EXPECT_EQ(chunks[0].data[9], c.colorType);
    PngDib read;
    ASSERT_TRUE(ReadPngToDIB(png, read));
    for (int y = 0; y < c.img.height; ++y)
      for (int x = 0; x < c.img.width; ++x) {
        const std::uint8_t* p = &read.bits[static_cast<std::size_t>((y * c.img.width + x) * 4)];
        EXPECT_EQ(RGB(p[2], p[1], p[0]), c.img.At(x, y));
      }
  }
  // Three inputs that must be refused: an empty name, a file of 42 bytes that is too short for its
  // 54 bytes of headers, and one that is long enough but lacks the "BM" signature.
  EXPECT_FALSE(ConvertBmpFileToPng("", (dir_ / "x.png").string()));
  EXPECT_FALSE(ConvertBmpFileToPng(Write("short.bmp", "BM" + std::string(40, '\0')), (dir_ / "x.png").string()));
  EXPECT_FALSE(ConvertBmpFileToPng(Write("notbm.bmp", std::string(100, 'x')), (dir_ / "x.png").string()));
}
