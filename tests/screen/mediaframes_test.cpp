// The picture, movie and sound frames: how a file's place in the course becomes the page's
// reference, the elements they write (pages written by hand from the page-player contract), the
// size rules, the playing options, their undo snapshots and frame records as bytes.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/images/picture_size.h"
#include "media_support.h"
#include "screen/medialayout.h"
#include "platform/text/cp932.h"
#include "tests/markup/screenfiles/hex_fixture.h"

namespace {

using media_test::Attr;
using media_test::MediaScreen;
using platform::text::Sjis;

// Ends each line with CR LF, the last one too, so the expected text matches the written page to
// its final break. String literals that stand side by side without a comma join into one line. The
// sound rows below use this for a DIV and its link, which are written without a break between
// them.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

// Returns the first pair of that name. A missing attribute gives "(none)", so it can be told from
// one that is there with an empty value, as the picture outside the course is expected to have.
std::string Value(const std::vector<ATTR_PAIR>& list, const char* name) {
  for (const ATTR_PAIR& pair : list) {
    if (pair.name == name) return pair.value;
  }
  return "(none)";
}

// Turns the byte array into a std::string, so that zero bytes count in the comparison with a
// decoded hex fixture.
std::string Bytes(const ByteArrayC& bytes) { return bytes.ToBytes(); }

// Joins the test base with the screen that makes the frames. GoogleTest builds a new fixture for
// each test, so nothing passes from one test to the next. Within one test the frames pile up until
// ClearFrames is called.
class MediaFramesTest : public ::testing::Test, public MediaScreen {};

// Where the file lies x the kind: the SRC of pictures and movies and the HREF of sounds.
TEST_F(MediaFramesTest, TheReferenceByPlaceAndKind) {
  vt_test::TempDir outside;
  // Just a path: z.png is not written here, since the reference is worked out from where the name
  // points.
  const std::string outside_file = vt_test::InternalPath(outside.path() / "z.png");
  struct Case {
    const char* place;
    std::string file;
    std::string picture;
    std::string movie;  // sounds follow movies
  };
  // The screen's own folder is d0000001, so a file in it goes by its bare name and one in the
  // course root needs "../". The kinds part in two rows. Below the screen folder a picture keeps
  // the backslash while movies and sounds get a slash. Outside the course a picture gets an empty
  // SRC while movies and sounds get the bare file name.
  const Case cases[] = {
      {"screen folder", InCourse("d0000001\\pic.png"), "pic.png", "pic.png"},
      {"below the screen folder", InCourse("d0000001\\sub\\pic.png"), "sub\\pic.png", "sub/pic.png"},
      {"course root", InCourse("x.png"), "../x.png", "../x.png"},
      {"common", InCourse("common\\a.png"), "../common/a.png", "../common/a.png"},
      {"another screen", InCourse("d0000002\\y.png"), "../d0000002/y.png", "../d0000002/y.png"},
      {"outside the course", outside_file, "", "z.png"},
      {"URL", "http://example.com/m/a.png", "http://example.com/m/a.png", "http://example.com/m/a.png"},
      {"no name", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    std::string tag;
    std::vector<ATTR_PAIR> attributes;
    Picture(c.file)->BuildImgAttributes(tag, attributes, false);
    EXPECT_EQ(Value(attributes, "SRC"), c.picture);
    // The list still holds the picture's pairs at this point. Value takes the first SRC it meets,
    // so a row such as sub\pic.png against sub/pic.png passes only if the call does not leave the
    // old SRC in front.
    Movie(c.file)->BuildEmbedAttributes(tag, attributes);
    EXPECT_EQ(Value(attributes, "SRC"), c.movie);
    DScnFrameSoundC* sound = Sound(c.file);
    // The sound's reference is read from the page itself: the frame is written first, then its
    // link is looked up below the frame's element. The size check on the list guards the access to
    // links[0].
    ASSERT_TRUE(sound->WriteHtml(page.get()));
    std::vector<TAG_NODE*> links;
    page->GetML()->GetChildTags(sound->GetElement(), "A", links);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(page->GetML()->GetAttribute(links[0], "HREF"), c.movie);
  }
}

// The written elements, as the page-player contract gives them.
TEST_F(MediaFramesTest, WrittenElements) {
  struct Case {
    const char* name;
    // Makes the frames of the row. It is a function, so that they come into being after the loop
    // has cleared the screen and not while the table is being built.
    std::function<void()> make;
    std::string expected;
  };
  // The id of the DIV is the file name in lower case without its dot and blanks: "a b.png" gives
  // abpng. The position is the left and top of the rectangle, and the size is the difference of
  // its sides.
  const Case cases[] = {
      {"a picture in the screen folder", [&] { Picture(InCourse("d0000001\\pic.png")); },
       Lines({"<DIV ID=picpng style=\"position:absolute; left:10px; top:20px\">",
              "<IMG SRC=pic.png WIDTH=100px HEIGHT=50px border=0>", "</DIV>"})},
      {"a name with a blank is quoted", [&] { Picture(InCourse("common\\a b.png")); },
       Lines({"<DIV ID=abpng style=\"position:absolute; left:10px; top:20px\">",
              "<IMG SRC=\"../common/a b.png\" WIDTH=100px HEIGHT=50px border=0>", "</DIV>"})},
      {"the chosen name as ORG", [&] { Picture(InCourse("d0000001\\obj00001.jpg"), {0, 0, 4, 3}, {}, "My Photo.JPG"); },
       Lines({"<DIV ID=obj00001jpg style=\"position:absolute; left:0px; top:0px\">",
              "<IMG SRC=obj00001.jpg ORG=\"My Photo.JPG\" WIDTH=4px HEIGHT=3px border=0>", "</DIV>"})},
      {"an own ALT stays, the frame's values are refreshed",
       [&] {
         // The old list fixes the order of the attributes and supplies those the frame knows
         // nothing of, here ALT. SRC, WIDTH, HEIGHT and border are overwritten from the frame: 110
         // - 10 = 100, 70 - 20 = 50, and border 3 becomes 0 because that is the frame's own
         // border.
         Picture(InCourse("d0000001\\pic.png"), {10, 20, 110, 70},
                 {Attr("SRC", "old.png"), Attr("ALT", "a cat"), Attr("WIDTH", "1px"), Attr("HEIGHT", "1px"),
                  Attr("border", "3")});
       },
       Lines({"<DIV ID=picpng style=\"position:absolute; left:10px; top:20px\">",
              "<IMG SRC=pic.png ALT=\"a cat\" WIDTH=100px HEIGHT=50px border=0>", "</DIV>"})},
      {"a movie is played through its script include", [&] { Movie(InCourse("d0000001\\clip.avi")); },
       Lines({"<DIV ID=clipavi style=\"position:absolute; left:10px; top:20px\">",
              "<script src=\"clipavi.js\"></script></DIV>"})},
      {"a gif movie is an image without options", [&] { Movie(InCourse("common\\anim.gif")); },
       Lines({"<DIV ID=animgif style=\"position:absolute; left:10px; top:20px\">",
              "<IMG SRC=../common/anim.gif WIDTH=320px HEIGHT=240px>", "</DIV>"})},
      {"a sound is a link numbered among the sounds",
       [&] {
         Sound(InCourse("d0000001\\a.wav"));
         // The picture stands between the two sounds to show that it takes no number: b.wav is the
         // third frame but the second sound.
         Picture(InCourse("d0000001\\pic.png"), {0, 0, 2, 2});
         Sound(InCourse("common\\b.wav"), {5, 6, 37, 38});
       },
       Lines({"<DIV ID=awav style=\"position:absolute; left:10px; top:20px\">"
              "<A TARGET=\"_blank\" HREF=\"a.wav\">" + Sjis("音1") + "</A></DIV>",
              "<DIV ID=picpng style=\"position:absolute; left:0px; top:0px\">",
              "<IMG SRC=pic.png WIDTH=2px HEIGHT=2px border=0>", "</DIV>",
              "<DIV ID=bwav style=\"position:absolute; left:5px; top:6px\">"
              "<A TARGET=\"_blank\" HREF=\"../common/b.wav\">" + Sjis("音2") + "</A></DIV>"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // WrittenFrames gives the text of the whole screen. Frames left from the row before would
    // stand in it and would also push up the numbers of the sounds.
    ClearFrames();
    c.make();
    EXPECT_EQ(WrittenFrames(), c.expected);
    // Written again, nothing changes.
    EXPECT_EQ(WrittenFrames(), c.expected);
  }
}

TEST_F(MediaFramesTest, NamesOfMediaFrames) {
  struct Case {
    std::string file;
    std::string object_name;
  };
  // The folder part is dropped first, so the dot in "b.c" does no harm. Then dots and blanks go
  // and ASCII capitals become small: "Pic.Two.PNG" gives pictwopng. The full-width letter keeps
  // its form, which shows that double-byte characters are not taken apart while lowering.
  const Case cases[] = {
      {"C:\\a\\My Photo.JPG", "myphotojpg"},
      {"C:\\a\\b.c\\Pic.Two.PNG", "pictwopng"},
      {Sjis("C:\\a\\写真 Ａ.PNG"), Sjis("写真Ａpng")},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(Picture(c.file)->GetObjectName(), c.object_name);
    EXPECT_EQ(Sound(c.file)->GetObjectName(), c.object_name);
  }
  // The loop above made sounds too, and they would count in the display names checked next.
  ClearFrames();
  DScnFrameSoundC* first = Sound("a.wav");
  Picture("p.png");
  DScnFrameSoundC* second = Sound("b.wav");
  DScnFrameAviC* movie = Movie("m.avi");
  // Each kind counts for itself. The frames are made in the order sound, picture, sound, movie,
  // yet the second sound is number 2 and the movie is number 1.
  EXPECT_EQ(first->GetDisplayName(), Sjis("音 1"));
  EXPECT_EQ(second->GetDisplayName(), Sjis("音 2"));
  EXPECT_EQ(movie->GetDisplayName(), Sjis("動画 1"));
  EXPECT_EQ(tree->Frames()[1]->GetDisplayName(), Sjis("画像・写真 1"));
  // Two frames of one file get the later one's number appended to the element id.
  DScnFrameBmpC* again = Picture("C:\\x\\p.png");
  // The folder has no part in an object name, so p.png and C:\x\p.png both come to ppng. Element
  // ids must differ within a page, so the later frame adds its serial: with serial 5 it would be
  // ppng5.
  EXPECT_EQ(tree->list().GetUniqueObjectName(again), "ppng" + std::to_string(again->GetSerial()));
}

TEST_F(MediaFramesTest, ALargePictureIsReducedToTheScreen) {
  struct Case {
    const char* screen;  // the course's SCREEN value; null for none
    int width, height;
    int reduced_width, reduced_height;
  };
  // Too wide a picture is scaled with its proportions kept. Without a usable SCREEN value the
  // limit is 790 wide: 1000 x 500 times 0.79 is 790 x 395. With 1024x768 it is 1014, ten less than
  // the screen, so 1000 x 500 stays and 2028 x 684 is halved to 1014 x 342. That margin is why 5x5
  // leaves no room. An empty size passes through as 0 x 0.
  const Case cases[] = {
      {nullptr, 1000, 500, 790, 395},
      {"1024x768", 1000, 500, 1000, 500},
      {"1024x768", 2028, 684, 1014, 342},
      {"0x0", 1000, 500, 790, 395},  // unusable: the standard screen
      {"garbage", 1000, 500, 790, 395},
      {"5x5", 1000, 500, 790, 395},  // no room: the standard screen
      {nullptr, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.screen != nullptr ? c.screen : "none") + " " + std::to_string(c.width));
    std::string cap = "[COMMON]\r\nCOURSE=test\r\n";
    if (c.screen != nullptr) cap += std::string("SCREEN=") + c.screen + "\r\n";
    // The settings must be on disk before SetCourseFolder opens the course, and the frame must be
    // made after that, or the row would run with the SCREEN value of the row before.
    vt_test::WriteFileBytes(course.NativeFolder() / "course.cap", cap);
    ASSERT_TRUE(GetMaterialMan().SetCourseFolder(InCourse("course.cap")));
    FRAME_HINT_PIC hint;
    hint.coordinates = &tree->coords;
    hint.element = page->MakeForm(kPageFormAnswer);
    // No such file is written, so the size under test is the one given in the hint.
    hint.file = InCourse("d0000001\\big.jpg");
    hint.width = c.width;
    hint.height = c.height;
    auto* frame = dynamic_cast<DScnFrameBmpC*>(tree->root->CreateChildFrame(&tree->view, &hint));
    ASSERT_NE(frame, nullptr);
    // The reduced size is written back into the hint, so the caller learns what became of its
    // numbers. A caller that uses one hint for several pictures has to set width and height again
    // each time.
    EXPECT_EQ(hint.width, c.reduced_width);
    EXPECT_EQ(hint.height, c.reduced_height);
    if (c.reduced_width != c.width) {
      EXPECT_EQ(frame->GetImageWidth(), c.reduced_width);
      EXPECT_EQ(frame->GetImageHeight(), c.reduced_height);
    }
  }
  FRAME_HINT_PIC hint;
  hint.coordinates = &tree->coords;

  // One that fits keeps the hint's size.
  hint.width = 790;
  hint.height = 516;
  hint.element = page->MakeForm(kPageFormAnswer);
  ASSERT_NE(tree->root->CreateChildFrame(&tree->view, &hint), nullptr);
  EXPECT_EQ(hint.width, 790);
  EXPECT_EQ(hint.height, 516);
}

TEST_F(MediaFramesTest, APngGivesItsSizeAndItsTransparentColour) {
  const std::string file = InCourse("d0000001\\pic.png");
  ASSERT_TRUE(media_test::WritePng(file, 30, 20));
  DScnFrameBmpC* plain = Picture(file, {0, 0, 0, 0});
  // Flag 0 together with FFFFFF is how a frame says that it has no background colour. The
  // unreadable file below must give the same pair, and the frame records carry it as 00 00FFFFFF.
  EXPECT_EQ(plain->GetBackColorFlag(), 0);
  EXPECT_EQ(plain->GetBackColor(), 0xFFFFFFu);

  FRAME_HINT_PIC hint;
  hint.coordinates = &tree->coords;
  hint.element = page->MakeForm(kPageFormAnswer);
  // Width and height of the hint are left as constructed, so 30 x 20 can come from nowhere but the
  // file.
  hint.file = file;
  auto* frame = dynamic_cast<DScnFrameBmpC*>(tree->root->CreateChildFrame(&tree->view, &hint));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetImageWidth(), 30);
  EXPECT_EQ(frame->GetImageHeight(), 20);

  // Not a PNG inside: no size, no background.
  const std::string broken = InCourse("d0000001\\broken.png");
  vt_test::WriteFileBytes(course.NativeFolder() / "d0000001" / "broken.png", "not a png");
  hint.file = broken;
  // The hint is used again with a new form, since each frame has an element of its own in the
  // page. The size of 0 checked below also shows that the 30 x 20 of the first frame is not
  // carried over.
  hint.element = page->MakeForm(kPageFormAnswer);
  frame = dynamic_cast<DScnFrameBmpC*>(tree->root->CreateChildFrame(&tree->view, &hint));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetImageWidth(), 0);
  EXPECT_EQ(frame->GetBackColorFlag(), 0);
  EXPECT_EQ(frame->GetBackColor(), 0xFFFFFFu);
}

TEST_F(MediaFramesTest, APngBesideAMetafileIsEditedAsTheMetafile) {
  const std::filesystem::path folder = course.NativeFolder() / "d0000001";
  vt_test::WriteFileBytes(folder / "x.emf", vt_test::ReadFileBytes(vt_test::DataFile("media/x.emf")));
  // These bytes are no PNG and have no picture size. The size measured further down can therefore
  // come only from a file that has been made anew.
  vt_test::WriteFileBytes(folder / "x.png", "stale");
  DScnFrameBmpC* frame = Picture(InCourse("d0000001\\x.png"), {10, 20, 50, 40}, {}, "x.png");
  // The metafile takes over as the frame's file although the PNG was asked for, and the chosen
  // name follows it. The page shows both sides: the id is built from x.emf, while SRC names x.png,
  // which browsers can display.
  EXPECT_EQ(frame->GetFileName(), InCourse("d0000001\\x.emf"));
  EXPECT_EQ(frame->GetChosenName(), "x.emf");
  EXPECT_EQ(WrittenFrames(),
            Lines({"<DIV ID=xemf style=\"position:absolute; left:10px; top:20px\">",
                   "<IMG SRC=x.png WIDTH=40px HEIGHT=20px border=0 style=\"filter:Chroma(color=#008080)\">", "</DIV>"}));
  // The PNG was made again from the metafile at the frame's size.
  const VSize made = GetPictureSize(InCourse("d0000001\\x.png"));
  // 50 - 10 = 40 and 40 - 20 = 20: the size of the frame decides, not the size stored in the
  // metafile.
  EXPECT_EQ(made.cx, 40);
  EXPECT_EQ(made.cy, 20);

  // A metafile that cannot be rendered stays the source; its colour is still made transparent.
  vt_test::WriteFileBytes(folder / "y.wmf", "no metafile");
  ClearFrames();
  Picture(InCourse("d0000001\\y.wmf"), {0, 0, 8, 8});
  EXPECT_EQ(WrittenFrames(),
            Lines({"<DIV ID=ywmf style=\"position:absolute; left:0px; top:0px\">",
                   "<IMG SRC=y.wmf WIDTH=8px HEIGHT=8px border=0 style=\"filter:Chroma(color=#008080)\">", "</DIV>"}));
  // The failed rendering must leave no PNG behind, since a PNG next to a metafile stands for its
  // picture.
  EXPECT_FALSE(std::filesystem::exists(folder / "y.png"));
}

TEST_F(MediaFramesTest, ResizingChangesTheWrittenSizeMovingDoesNot) {
  DScnFrameBmpC* frame = Picture(InCourse("d0000001\\pic.png"));
  // The four numbers are added to left, top, right and bottom. Moving the right side by 10 and the
  // lower one by 5 turns 100 x 50 into 110 x 55 and leaves the position alone.
  frame->ResizeBy(&tree->view, 0, 0, 10, 5);
  EXPECT_EQ(WrittenFrames(), Lines({"<DIV ID=picpng style=\"position:absolute; left:10px; top:20px\">",
                                    "<IMG SRC=pic.png WIDTH=110px HEIGHT=55px border=0>", "</DIV>"}));
  frame->MoveTo(&tree->view, 40, 60);
  EXPECT_EQ(WrittenFrames(), Lines({"<DIV ID=picpng style=\"position:absolute; left:40px; top:60px\">",
                                    "<IMG SRC=pic.png WIDTH=110px HEIGHT=55px border=0>", "</DIV>"}));
  frame->SetSize(&tree->view, -30, 20);
  EXPECT_EQ(frame->GetImageWidth(), 30) << "sizes are kept as absolute values";
  DScnFrameAviC* movie = Movie(InCourse("d0000001\\m.mpg"));
  // The corners are given the wrong way round: 60 - 100 = -40 and 70 - 100 = -30. The image size
  // takes the absolute values, 40 and 30.
  movie->SetRect(&tree->view, 100, 100, 60, 70);
  EXPECT_EQ(movie->GetImageWidth(), 40);
  EXPECT_EQ(movie->GetImageHeight(), 30);
}

TEST_F(MediaFramesTest, TheNaturalSizeIsKeptUntilTheFileChanges) {
  const std::string file = InCourse("d0000001\\pic.png");
  ASSERT_TRUE(media_test::WritePng(file, 30, 20));
  DScnFrameBmpC* frame = Picture(file);
  EXPECT_EQ(frame->GetNaturalSize(), (VSize{30, 20}));
  // The file changes on disk behind the frame's back. The size measured by the first call stays in
  // use until the file name is set.
  ASSERT_TRUE(media_test::WritePng(file, 12, 7));
  EXPECT_EQ(frame->GetNaturalSize(), (VSize{30, 20})) << "measured once";
  const int modified = tree->screen.modified;
  // The very same path is set again. An equal name is not skipped: it counts as a change of the
  // screen and drops the kept size, which is how a file replaced under its old name gets measured
  // anew.
  frame->SetFileName(file);
  EXPECT_GT(tree->screen.modified, modified);
  EXPECT_EQ(frame->GetNaturalSize(), (VSize{12, 7})) << "a new file is measured again";
}

TEST_F(MediaFramesTest, PlayOptionsAndTheAuthorsOwnAttributes) {
  struct Case {
    const char* name;
    std::vector<ATTR_PAIR> attributes;
    int play_once;
    int auto_start;
    // True when the list holds something beyond the attributes the frame writes by itself. In that
    // case the whole list is kept with the tag name, the standard pairs included; otherwise
    // GetTagAttributes gives back nothing.
    bool own;
  };
  // REPEAT and LOOP both switch repeating on, and either one is enough to make play_once 0. Names
  // and values are read without regard to case, as "autostart" with "True" shows. PLUGINSPAGE is
  // the one foreign attribute, and it makes the last list the author's own.
  const Case cases[] = {
      {"none", {}, 1, 0, false},
      {"standard ones only",
       {Attr("SRC", "c.avi"), Attr("WIDTH", "1px"), Attr("HEIGHT", "1px"), Attr("REPEAT", "true"),
        Attr("LOOP", "FALSE"), Attr("autostart", "True")},
       0, 1, false},
      {"LOOP alone repeats",
       {Attr("SRC", "c.avi"), Attr("WIDTH", "1px"), Attr("HEIGHT", "1px"), Attr("REPEAT", "FALSE"), Attr("LOOP", "TRUE"),
        Attr("AUTOSTART", "FALSE"), Attr("PLUGINSPAGE", "http://p/")},
       0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DScnFrameAviC* movie = Movie(InCourse("d0000001\\c.avi"), {0, 0, 10, 10}, c.attributes);
    EXPECT_EQ(movie->GetPlayOnce(), c.play_once);
    EXPECT_EQ(movie->GetAutoStart(), c.auto_start);
    std::string tag;
    std::vector<STRING_PAIR> own;
    movie->GetTagAttributes(tag, own);
    EXPECT_EQ(tag, c.own ? "EMBED" : "");
    EXPECT_EQ(own.size(), c.own ? c.attributes.size() : 0u);
  }

  // A stored REPEAT pair keeps its value when the options change; the extra attribute stays.
  ClearFrames();
  DScnFrameAviC* movie = Movie(InCourse("d0000001\\c.avi"), {0, 0, 10, 10},
                               {Attr("SRC", "old.avi"), Attr("WIDTH", "1px"), Attr("HEIGHT", "1px"), Attr("REPEAT", "TRUE"),
                                Attr("LOOP", "TRUE"), Attr("AUTOSTART", "TRUE"), Attr("PLUGINSPAGE", "http://p/")});
  const int modified = tree->screen.modified;
  // The frame now plays once and waits, but the stored list still says TRUE three times. When the
  // element is written, SRC, WIDTH and HEIGHT come from the frame, while the playing options come
  // from the list as long as there is one.
  movie->SetPlayOptions(1, 0);
  EXPECT_GT(tree->screen.modified, modified);
  EXPECT_EQ(WrittenElement(movie), "<EMBED SRC=c.avi WIDTH=10px HEIGHT=10px REPEAT=TRUE LOOP=TRUE AUTOSTART=TRUE "
                                   "PLUGINSPAGE=\"http://p/\">");
  // Without own attributes the options are written as they now are.
  movie->SetTagAttributes("", {});
  EXPECT_EQ(WrittenElement(movie), "<EMBED SRC=c.avi WIDTH=10px HEIGHT=10px REPEAT=FALSE LOOP=FALSE AUTOSTART=FALSE>");
  // A new movie plays once and waits.
  ClearFrames();
  EXPECT_EQ(WrittenElement(Movie(InCourse("d0000001\\clip.avi"))),
            "<EMBED SRC=clip.avi WIDTH=320px HEIGHT=240px REPEAT=FALSE LOOP=FALSE AUTOSTART=FALSE>");
  // A file ending in capitals gets the playing options just the same.
  EXPECT_EQ(WrittenElement(Movie(InCourse("d0000001\\clip.MPEG"), {0, 0, 2, 2})),
            "<EMBED SRC=clip.MPEG WIDTH=2px HEIGHT=2px REPEAT=FALSE LOOP=FALSE AUTOSTART=FALSE>");
  EXPECT_EQ(WrittenElement(Movie(InCourse("d0000001\\anim.swf"), {0, 0, 2, 2})), "<EMBED SRC=anim.swf WIDTH=2px HEIGHT=2px>")
      << "plug-in content has no playing options";
}

// Undo snapshots of every aspect the kinds add to, as bytes written by hand.
TEST_F(MediaFramesTest, UndoSnapshotsAsBytes) {
  // Web addresses are used as files because they are the same on every machine; a path in the
  // temporary course folder could not stand in fixed bytes.
  DScnFrameBmpC* picture =
      Picture("http://h/p.png", {1, 2, 11, 22}, {Attr("SRC", "p.png"), Attr("ALT", "a"), Attr("WIDTH", "1px"),
                                                 Attr("HEIGHT", "1px"), Attr("border", "0")}, "q.png");
  // The border is now 2 while the stored pair still says "0". The snapshots carry both, each in
  // its own place, so restoring one cannot disturb the other.
  picture->SetBorder(2);
  DScnFrameAviC* movie = Movie("http://h/m.avi", {3, 4, 7, 9});
  movie->SetPlayOptions(0, 1);
  DScnFrameSoundC* sound = Sound("http://h/s.wav", {5, 6, 9, 8});
  struct Case {
    const char* name;
    DScnFrameC* frame;
    int aspect;
    const char* hex;
  };
  // Numbers are four bytes with the highest first, and texts end with a zero byte. The record
  // length counts itself and the kind. For the sound that is 8 for these two, 17 for the base
  // block and 15 for the file name with its end, together 40 or 28 in hex. The first number of the
  // insert and delete rows is the stacking index: the picture was made first, so it has 0, the
  // movie 1 and the sound 2.
  const Case cases[] = {
      {"picture, click areas", picture, kUndoClickAreas, "00000000 # no areas\n 00000002 # border"},
      {"picture, properties", picture, kUndoProperties,
       R"(00000001 00000002 0000000B 00000016  # rectangle
          0000000A 00000014                    # displayed size
          "http://h/p.png" 00 "q.png" 00 "IMG" 00
          00000005 "SRC" 00 "p.png" 00 "ALT" 00 "a" 00 "WIDTH" 00 "1px" 00 "HEIGHT" 00 "1px" 00
          "border" 00 "0" 00
          00000002                             # border)"},
      {"picture, inserted", picture, kUndoInserted,
       R"(00000000 00000001 00000002              # stacking index, left, top
          0000006A 00000003                       # record length, kind
          0000000A 00000014 00 00FFFFFF 00000000  # base block
          0000000A 00000014 00000002 "http://h/p.png" 00 "IMG" 00
          00000005 "SRC" 00 "p.png" 00 "ALT" 00 "a" 00 "WIDTH" 00 "1px" 00 "HEIGHT" 00 "1px" 00
          "border" 00 "0" 00)"},
      {"picture, position", picture, kUndoPosition, "00000001 00000002 0000000B 00000016 0000000A 00000014"},
      {"movie, properties", movie, kUndoProperties,
       R"(00000003 00000004 00000007 00000009 00000004 00000005
          00000000 01                           # repeats, starts by itself
          "http://h/m.avi" 00 00 00 00000000    # no chosen name, no tag, no pairs)"},
      {"movie, deleted", movie, kUndoDeleted,
       R"(00000001 00000003 00000004
          0000003A 00000004
          00000004 00000005 00 00FFFFFF 00000000
          00000004 00000005 "http://h/m.avi" 00 00000000 01 00 00000000)"},
      {"movie, position", movie, kUndoPosition, "00000003 00000004 00000007 00000009 00000004 00000005"},
      {"sound, properties", sound, kUndoProperties, "\"http://h/s.wav\" 00"},
      {"sound, inserted", sound, kUndoInserted,
       R"(00000002 00000005 00000006
          00000028 00000006
          00000004 00000002 00 00FFFFFF 00000000
          "http://h/s.wav" 00)"},
      {"sound, position", sound, kUndoPosition, "00000005 00000006 00000009 00000008"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ByteArrayC bytes;
    c.frame->SaveState(c.aspect, bytes);
    EXPECT_EQ(Bytes(bytes), vt_test::DecodeHexFixture(c.hex));
  }
}

// What a snapshot restores, aspect by aspect, and that the restored frame writes the same bytes.
TEST_F(MediaFramesTest, SnapshotsRestoreWhatTheyHold) {
  DScnFrameBmpC* picture = Picture(InCourse("d0000001\\p.png"), {1, 2, 11, 22}, {}, "q.png");
  DScnFrameAviC* movie = Movie(InCourse("d0000001\\m.avi"), {3, 4, 7, 9},
                               {Attr("SRC", "m.avi"), Attr("WIDTH", "4px"), Attr("HEIGHT", "5px"), Attr("X", "y")});
  DScnFrameSoundC* sound = Sound(InCourse("d0000001\\s.wav"));
  for (int aspect : {kUndoClickAreas, kUndoProperties, kUndoPosition}) {
    for (DScnFrameC* frame : std::initializer_list<DScnFrameC*>{picture, movie, sound}) {
      SCOPED_TRACE(frame->GetDisplayName() + " aspect " + std::to_string(aspect));
      ByteArrayC before;
      frame->SaveState(aspect, before);
      // Change everything the aspect holds, then restore.
      frame->SetRect(&tree->view, 50, 60, 90, 100);
      if (auto* p = dynamic_cast<DScnFrameBmpC*>(frame)) p->SetBorder(9);
      frame->SetFileName(InCourse("d0000001\\other.x"));
      if (auto* m = dynamic_cast<DScnFrameAviC*>(frame)) m->SetPlayOptions(0, 1);
      if (auto* media = dynamic_cast<DScnMediaFrameC*>(frame)) media->SetTagAttributes("", {});
      EXPECT_EQ(frame->RestoreState(&tree->view, aspect, before), 1);
      ByteArrayC after;
      frame->SaveState(aspect, after);
      EXPECT_EQ(Bytes(after), Bytes(before));
    }
    // Put the files back for the next aspect.
    picture->SetFileName(InCourse("d0000001\\p.png"));
    movie->SetFileName(InCourse("d0000001\\m.avi"));
    sound->SetFileName(InCourse("d0000001\\s.wav"));
  }
  // Bytes that end early read as zeros and empty texts, never past their end.
  ByteArrayC cut(std::string_view("\x00\x00\x00\x01\x00\x00", 6));
  EXPECT_EQ(picture->RestoreState(&tree->view, kUndoProperties, cut), 1);
  EXPECT_EQ(picture->GetFileName(), "");
}

// Frame records of pictures and movies, as the clipboard and the insert and delete steps carry them.
TEST_F(MediaFramesTest, FrameRecordsAsBytes) {
  DScnFrameBmpC* picture = Picture("http://h/p.png", {0, 0, 3, 2});
  DScnFrameAviC* movie = Movie("http://h/a.gif", {0, 0, 5, 6},
                               {Attr("SRC", "a.gif"), Attr("WIDTH", "1px"), Attr("HEIGHT", "1px"), Attr("ALT", "")});
  ByteArrayC bytes;
  // The text put in first is missing from the expected bytes: WriteFrameRecord replaces what the
  // array held. The second call below relies on the same rule.
  bytes.AddString("old");
  dynamic_cast<DScnLayoutBmpC*>(picture->GetLayout())->WriteFrameRecord(bytes);
  // Unlike an insert snapshot, a record starts at its length, with no stacking index and position
  // in front. The count is 8 + 17 + 12 + 15 + 1 + 4 = 57, or 39 in hex.
  EXPECT_EQ(Bytes(bytes), vt_test::DecodeHexFixture(R"(
      00000039 00000003                      # length, kind
      00000003 00000002 00 00FFFFFF 00000000 # size, no background, no click areas
      00000003 00000002 00000000             # displayed size, border
      "http://h/p.png" 00 00                 # file, no tag name
      00000000                               # no attributes)"));
  dynamic_cast<DScnLayoutAviC*>(movie->GetLayout())->WriteFrameRecord(bytes);
  // The stored pairs go in as they were given: "1px" stays although the movie is 5 x 6. They are
  // brought up to date when the page is written, not here. The empty ALT still takes its name and
  // one zero byte for its value.
  EXPECT_EQ(Bytes(bytes), vt_test::DecodeHexFixture(R"(
      00000061 00000004
      00000005 00000006 00 00FFFFFF 00000000
      00000005 00000006 "http://h/a.gif" 00
      00000001 00                            # plays once, waits
      "IMG" 00 00000004 "SRC" 00 "a.gif" 00 "WIDTH" 00 "1px" 00 "HEIGHT" 00 "1px" 00 "ALT" 00 00)"));
}

// A pasted picture or movie takes its own attributes with SRC seen from the new screen.
TEST_F(MediaFramesTest, APastedFrameRefersToItsFileFromTheNewScreen) {
  struct Case {
    std::string file;
    const char* source;
  };
  // The new screen is d0000001. The first two files can be reached from it, so SRC is worked out
  // afresh; the last lies outside the course, so the pasted value stays.
  const Case cases[] = {
      {InCourse("d0000001\\p.png"), "p.png"},
      {InCourse("d0000002\\p.png"), "../d0000002/p.png"},
      {"C:\\outside\\p.png", "kept.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    CLIP_HINT_PIC hint;
    hint.coordinates = &tree->coords;
    hint.element = page->MakeForm(kPageFormAnswer);
    hint.file = c.file;
    // A negative width is allowed in the hint and comes out as 30.
    hint.width = -30;
    hint.height = 20;
    hint.border = 1;
    hint.tagName = "IMG";
    // The name is in small letters to show that SRC is found whatever its case. The pair is
    // changed where it stands, so the list keeps two entries in their order.
    hint.attributes = {STRING_PAIR{"src", "kept.png"}, STRING_PAIR{"ALT", "x"}};
    auto* picture = dynamic_cast<DScnFrameBmpC*>(tree->root->CreateChildFrame(&tree->view, &hint));
    ASSERT_NE(picture, nullptr);
    std::string tag;
    std::vector<STRING_PAIR> own;
    picture->GetTagAttributes(tag, own);
    EXPECT_EQ(tag, "IMG");
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[0].value, c.source);
    EXPECT_EQ(picture->GetImageWidth(), 30);
    EXPECT_EQ(picture->GetBorder(), 1);

    CLIP_HINT_MOVIE movie_hint;
    movie_hint.coordinates = &tree->coords;
    movie_hint.element = page->MakeForm(kPageFormAnswer);
    movie_hint.file = c.file;
    movie_hint.playOnce = 0;
    movie_hint.autoStart = 1;
    movie_hint.tagName = "EMBED";
    movie_hint.attributes = hint.attributes;
    auto* movie = dynamic_cast<DScnFrameAviC*>(tree->root->CreateChildFrame(&tree->view, &movie_hint));
    ASSERT_NE(movie, nullptr);
    movie->GetTagAttributes(tag, own);
    EXPECT_EQ(own[0].value, c.source);
    EXPECT_EQ(movie->GetPlayOnce(), 0);
    EXPECT_EQ(movie->GetAutoStart(), 1);
  }
}

// Undo of inserting and deleting a sound brings it back with its file, from its snapshot.
TEST_F(MediaFramesTest, ASoundComesBackWithItsFile) {
  screen_test::ActLikeTheScreenView(*tree);
  // Stands in for the screen view, which builds a frame from a snapshot when a step is undone or
  // redone. The bytes are those of the "sound, inserted" row above. Returning null refuses a
  // record of another kind or one that cannot be read.
  tree->view.recreate = [this](const ByteArrayC& bytes) -> DScnLayoutC* {
    std::int64_t cursor = 0;
    std::int32_t index = 0, left = 0, top = 0, length = 0, kind = 0;
    // The pointers stand in the order of the numbers in the snapshot. Each read moves the cursor
    // on, so the base block and then the sound's own part must be read next and in that order.
    for (std::int32_t* value : {&index, &left, &top, &length, &kind}) bytes.GetBigEndian(4, cursor, *value);
    CLIP_HINT_BASE base(kind);
    if (kind != kFrameSound || !ReadFrameBaseBlock(cursor, bytes, base)) return nullptr;
    FRAME_HINT_SOUND hint;
    hint.coordinates = &tree->coords;
    hint.element = page->MakeForm(kPageFormAnswer);
    if (!ReadSoundRecordBody(cursor, bytes, hint)) return nullptr;
    DScnFrameC* frame = tree->root->CreateChildFrame(&tree->view, &hint);
    // The snapshot holds left and top, and the base block holds the size. The rectangle is put
    // together from both: 4 + 32 = 36 and 5 + 32 = 37.
    frame->SetRect(&tree->view, left, top, left + base.width, top + base.height);
    // Puts the frame back at its old place in the stacking order, here 1, after the picture.
    tree->list().MoveFrameTo(&tree->view, frame, index);
    return frame->GetLayout();
  };
  Picture("p.png");
  DScnFrameSoundC* sound = Sound(InCourse("common\\s.wav"), {4, 5, 36, 37});
  DScnUndoRedoC& undo = tree->screen.undo;
  // The snapshots have to be taken between opening the step and deleting the frame, because
  // afterwards there is no layout left to take them from. Committing comes last and makes the step
  // available to undo.
  undo.BeginStep(kUndoDeleted);
  undo.AddSnapshot(sound->GetLayout(), true, true);
  undo.AddSnapshot(sound->GetLayout(), false, false);
  tree->root->DeleteChildFrame(sound->GetLayout());
  undo.CommitStep(true, false);
  ASSERT_EQ(tree->Frames().size(), 1u);
  tree->UndoCommand();
  ASSERT_EQ(tree->Frames().size(), 2u);
  // Undo has built a new frame through recreate, so it is fetched from the list. The old pointer
  // belongs to the frame that was deleted.
  DScnFrameC* back = tree->Frames()[1];
  EXPECT_EQ(back->GetKind(), kFrameSound);
  EXPECT_EQ(back->GetFileName(), InCourse("common\\s.wav"));
  EXPECT_EQ(back->GetRect(), (VRect{4, 5, 36, 37}));
  tree->RedoCommand();
  EXPECT_EQ(tree->Frames().size(), 1u);
}

}  // namespace
