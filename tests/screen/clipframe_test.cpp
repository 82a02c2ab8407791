// Frame records read back into clipboard hints: the records the kinds write make equal frames
// again, damaged and foreign records are refused without a trace, pasted pictures and movies
// enter the target screen under names that never replace another file, and pasted answers keep
// to the 97-column limit.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/richtext/docparts.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "screen/answerframe.h"
#include "screen/appletframe.h"
#include "screen/framekinds.h"
#include "screen/illustframe.h"
#include "screen/messageframe.h"
#include "screen/movieframe.h"
#include "screen/pictureframe.h"
#include "screen/textframe.h"
#include "screen/webareaframe.h"
#include "media_support.h"
#include "screendoc_support.h"
#include "smallkinds_support.h"
#include "tests/support/avi_fixture.h"

namespace {

using platform::text::Sjis;
using screen_test::HintTakingView;
using screen_test::ScopedEditorSettings;
using screen_test::ScreenTree;
using screen_test::StandInKinds;
using screen_test::TempCourse;

std::string Be32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}
// Bytes as hex pairs, so that a failing comparison shows where records differ.
std::string Hex(const std::string& bytes) {
  std::string out;
  char pair[4];
  for (unsigned char c : bytes) {
    std::snprintf(pair, sizeof pair, "%02X ", c);
    out += pair;
  }
  return out;
}
std::string Text(const std::string& text) { return text + std::string(1, '\0'); }
// A path as the user is shown it in a question.
std::string UserPath(const std::string& path) { return platform::fs::ToUserPath(path); }

// A base block of a 40 x 30 frame without background or click areas.
std::string BaseBlock() { return Be32(40) + Be32(30) + std::string(1, '\0') + Be32(0xFFFFFF) + Be32(0); }

// A whole record: length, kind, the base block and the body.
std::string Record(std::uint32_t kind, const std::string& body, const std::string& base = BaseBlock()) {
  return Be32(static_cast<std::uint32_t>(8 + base.size() + body.size())) + Be32(kind) + base + body;
}

std::string PictureBody(const std::string& file) {
  return Be32(40) + Be32(30) + Be32(0) + Text(file) + Text("") + Be32(0);
}
std::string MovieBody(const std::string& file) {
  return Be32(40) + Be32(30) + Text(file) + Be32(1) + std::string(1, '\x01') + Text("") + Be32(0);
}

class ClipFrame : public ::testing::Test {
 protected:
  ClipFrame() {
    course.WriteScreen("d0000001", screen_test::kPlainPage, screen_test::kNewScreenScnHex);
    course.WriteScreen("d0000002", screen_test::kPlainPage, screen_test::kNewScreenScnHex);
    vt_test::WriteFileBytes(course.NativeFolder() / "common" / "keep.txt", "");
    page = course.Page("d0000001");
    control = course.Control("d0000001");
    tree = std::make_unique<ScreenTree>("d0000001", page.get());
  }

  DScnLayoutC* Root() { return tree->root->GetLayout(); }
  std::string PageText() {
    std::string out;
    std::vector<MLManagerC::SCRIPT_FILE> scripts;
    page->GetML()->BuildPageBytes(course.Folder() + "d0000001\\", out, scripts);
    return out;
  }
  std::string InCourse(const std::string& path) { return course.Folder() + path; }
  std::filesystem::path Native(const std::string& path) { return course.NativeFolder() / path; }
  // The files of the target screen other than its page and learning-control file.
  std::vector<std::string> ScreenMedia() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(course.NativeFolder() / "d0000001")) {
      const std::string name = entry.path().filename().string();
      if (name != "text.html" && name != "frame.scn") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  std::unique_ptr<CLIP_HINT_BASE> Read(const std::string& record) {
    std::unique_ptr<CLIP_HINT_BASE> hint;
    const bool read = Root()->ReadClipFrame(ByteArrayC(record), hint);
    EXPECT_EQ(read, hint != nullptr);
    return hint;
  }
  int AnswerCount() {
    FDScnAnssC list;
    std::unique_ptr<FDScnAnswerC> click;
    control->GetAnswers(list, click);
    return list.GetCount();
  }

  ScopedEditorSettings settings{"[System]\r\n"};
  TempCourse course;
  StandInKinds kinds;
  HintTakingView view;
  std::shared_ptr<DHtmlObjC> page;
  std::shared_ptr<DScnObjC> control;
  std::unique_ptr<ScreenTree> tree;
};

TEST_F(ClipFrame, DamagedAndForeignRecordsAreRefusedWithoutATrace) {
  vt_test::WriteFileBytes(Native("d0000002/notes.txt"), "a key, say");
  vt_test::WriteFileBytes(Native("d0000002/pic.png"), "picture");
  std::string area_kind_4 = Be32(40) + Be32(30) + std::string(1, '\0') + Be32(0) + Be32(1) + Be32(4) + Be32(0) + Be32(0);
  std::string huge_areas = Be32(40) + Be32(30) + std::string(1, '\0') + Be32(0) + Be32(0x80000000u);
  huge_areas += std::string(40 - 8 - huge_areas.size(), '\0');
  struct Row {
    const char* name;
    std::string record;
  };
  const Row rows[] = {
      {"seven bytes", std::string("\0\0\0\x07\0\0\0", 7)},
      {"an 8-byte kind-0 record", Be32(8) + Be32(0)},
      {"kind FF FF FF FF", Record(0xFFFFFFFFu, "body")},
      {"kind 11", Record(11, "body")},
      {"kind 5", Record(5, "body")},
      {"kind 6 (sound)", Record(6, Text(InCourse("d0000002\\s.wav")))},
      {"kind 9 (password)", Record(9, "body")},
      {"a click area of kind 4", Record(0, "body", area_kind_4)},
      {"2^31 click areas in 40 bytes", Be32(40) + Be32(0) + huge_areas},
      {"a base block and no body", Record(8, "")},
      {"an empty picture path", Record(3, PictureBody(""))},
      {"an empty movie path", Record(4, MovieBody(""))},
      {"an empty web-area path", Record(7, std::string("\0\x01\x01", 3))},
      {"a picture naming notes.txt", Record(3, PictureBody(InCourse("d0000002\\notes.txt")))},
      {"a movie naming notes.txt", Record(4, MovieBody(InCourse("d0000002\\notes.txt")))},
      {"a picture that is not there", Record(3, PictureBody(InCourse("d0000002\\gone.png")))},
      {"2^31 picture attributes",
       Record(3, Be32(40) + Be32(30) + Be32(0) + Text(InCourse("d0000002\\pic.png")) + Text("IMG") + Be32(0x80000000u) +
                     "ab")},
      {"2^31 choices", Record(2, Be32(0) + Be32(0x7FFFFFFFu) + "a")},
  };
  const std::string before = PageText();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Read(row.record), nullptr);
    EXPECT_EQ(PageText(), before);
  }
  EXPECT_TRUE(ScreenMedia().empty());

  // Without a page object there is nothing to hang a frame on.
  ScreenTree pageless("d0000009");
  std::unique_ptr<CLIP_HINT_BASE> hint;
  FONT_INFO font;
  ByteArrayC font_record;
  font.Write(font_record);
  EXPECT_FALSE(pageless.root->GetLayout()->ReadClipFrame(ByteArrayC(Record(8, font_record.ToBytes())), hint));
  EXPECT_EQ(hint, nullptr);
}

TEST_F(ClipFrame, MessageAndAppletRecordsReadTheirBodies) {
  FONT_INFO font;
  font.size = 180;
  font.bold = 1;
  ByteArrayC font_record;
  font.Write(font_record);
  std::unique_ptr<CLIP_HINT_BASE> hint = Read(Record(8, font_record.ToBytes()));
  ASSERT_NE(hint, nullptr);
  auto* message = dynamic_cast<CLIP_HINT_MESS*>(hint.get());
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->font.size, 180);
  EXPECT_EQ(message->width, 40);
  EXPECT_EQ(message->height, 30);
  EXPECT_EQ(message->fromClipboard, 1);
  EXPECT_EQ(message->coordinates, &tree->coords);
  // A message frame's element stands in the message form, made for it.
  EXPECT_NE(PageText().find("messagecolumn"), std::string::npos);
  hint.reset();
  EXPECT_EQ(PageText().find("messagecolumn"), std::string::npos);

  APPLET_INFO applet;
  applet.code = "A.class";
  applet.width = 160;
  ByteArrayC applet_bytes;
  applet.WriteBytes(applet_bytes);
  struct Row {
    char last;
    int run;
  };
  for (const Row& row : {Row{'\x01', 1}, Row{'\x02', 0}, Row{'\0', 0}}) {
    SCOPED_TRACE(static_cast<int>(row.last));
    hint = Read(Record(10, applet_bytes.ToBytes() + std::string(1, row.last)));
    auto* read = dynamic_cast<CLIP_HINT_APPLET*>(hint.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->runBeforeDisplay, row.run);
    EXPECT_EQ(read->applet, applet);
  }
}

TEST_F(ClipFrame, PastedPicturesAndMoviesEnterTheTargetScreenWithoutReplacingAnything) {
  vt_test::WriteFileBytes(Native("d0000002/pic.png"), "picture of screen 2");
  vt_test::WriteFileBytes(Native("d0000002/clip.avi"), "movie of screen 2");
  vt_test::WriteFileBytes(Native("common/shared.png"), "shared picture");
  struct Row {
    const char* name;
    std::function<void()> before;
    std::string record;
    std::string file;       // the hint's file, inside the course
    std::string contents;   // what the file then holds
  };
  const Row rows[] = {
      {"a picture of another screen is copied", [] {}, Record(3, PictureBody(InCourse("d0000002\\pic.png"))),
       "d0000001\\pic.png", "picture of screen 2"},
      {"the same picture again is used as it is", [] {}, Record(3, PictureBody(InCourse("d0000002\\pic.png"))),
       "d0000001\\pic.png", "picture of screen 2"},
      {"a different file of the name gets a new name",
       [this] { vt_test::WriteFileBytes(Native("d0000002/pic.png"), "another picture"); },
       Record(3, PictureBody(InCourse("d0000002\\pic.png"))), "d0000001\\obj00001.png", "another picture"},
      {"a common picture stays where it is", [] {}, Record(3, PictureBody(InCourse("common\\shared.png"))),
       "common\\shared.png", "shared picture"},
      {"a movie of another screen is copied", [] {}, Record(4, MovieBody(InCourse("d0000002\\clip.avi"))),
       "d0000001\\clip.avi", "movie of screen 2"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    row.before();
    std::unique_ptr<CLIP_HINT_BASE> hint = Read(row.record);
    ASSERT_NE(hint, nullptr);
    std::string file;
    if (auto* picture = dynamic_cast<CLIP_HINT_PIC*>(hint.get())) file = picture->file;
    if (auto* movie = dynamic_cast<CLIP_HINT_MOVIE*>(hint.get())) file = movie->file;
    EXPECT_TRUE(EqualsNoCaseMb(file, InCourse(row.file))) << file;
    std::string contents;
    ASSERT_TRUE(platform::fs::ReadFileBytes(file, contents));
    EXPECT_EQ(contents, row.contents);
  }
  // The first copy was never overwritten.
  EXPECT_EQ(vt_test::ReadFileBytes(Native("d0000001/pic.png")), "picture of screen 2");
  EXPECT_EQ(ScreenMedia(), (std::vector<std::string>{"clip.avi", "obj00001.png", "pic.png"}));
}

// Every kind of record that names a file: a file from outside the course enters the course only
// after the author agreed, and only a regular file that bears the name itself (never a link, a
// folder, a FIFO, a socket or a device, which are refused before anything is asked); a record that
// names a file without copying it copies nothing.
TEST_F(ClipFrame, FilesFromOutsideTheCourseEnterOnlyWhenTheAuthorAgrees) {
  namespace sfs = std::filesystem;
  namespace ui = platform::ui;
  const sfs::path outside = course.NativeFolder().parent_path() / "outside";
  vt_test::WriteFileBytes(outside / "photo.png", "outside picture");
  vt_test::WriteFileBytes(outside / "clip.avi", "outside movie");
  vt_test::WriteFileBytes(outside / "site" / "text.html", "<html></html>");
  vt_test::WriteFileBytes(outside / "site" / "style.css", "body{}");
  vt_test::WriteFileBytes(outside / "applet.jar", "jar");
  sfs::create_directories(outside / "folder.png");
  ASSERT_EQ(mkfifo((outside / "pipe.png").c_str(), 0644), 0);
  const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listening, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socket_path = (outside / "socket.png").string();
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, socket_path.c_str(), socket_path.size() + 1);
  ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  sfs::create_symlink("/dev/null", outside / "null.png");
  sfs::create_symlink(outside / "photo.png", outside / "link.png");
  sfs::create_symlink(outside / "photo.png", Native("d0000002/linked.png"));
  // A device node needs a right a test may not have; where it can be made it is one more row.
  const bool device = mknod((outside / "device.png").c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0;
  auto out = [&](const char* name) { return vt_test::InternalPath(outside / name); };
  APPLET_INFO applet;
  applet.code = "A.class";
  applet.useArchive = 1;
  applet.archive = out("applet.jar");
  ByteArrayC applet_bytes;
  applet.WriteBytes(applet_bytes);

  struct Row {
    const char* name;
    std::string record;
    std::vector<int> answers;
    bool read;
    std::string asked_about;            // what the one question names; "" when none is asked
    std::vector<std::string> new_files;  // below the course folder
  };
  std::vector<Row> rows = {
      {"an outside picture, declined", Record(3, PictureBody(out("photo.png"))), {ui::IDNO}, false,
       UserPath(out("photo.png")), {}},
      {"an outside picture, taken", Record(3, PictureBody(out("photo.png"))), {ui::IDYES}, true,
       UserPath(out("photo.png")), {"d0000001/photo.png"}},
      {"an outside movie, declined", Record(4, MovieBody(out("clip.avi"))), {ui::IDNO}, false, UserPath(out("clip.avi")),
       {}},
      {"an outside movie, taken", Record(4, MovieBody(out("clip.avi"))), {ui::IDYES}, true, UserPath(out("clip.avi")),
       {"d0000001/clip.avi"}},
      {"a FIFO named as a picture", Record(3, PictureBody(out("pipe.png"))), {ui::IDYES}, false, "", {}},
      {"a socket named as a picture", Record(3, PictureBody(out("socket.png"))), {ui::IDYES}, false, "", {}},
      {"a folder named as a picture", Record(3, PictureBody(out("folder.png"))), {ui::IDYES}, false, "", {}},
      {"a link to a device named as a picture", Record(3, PictureBody(out("null.png"))), {ui::IDYES}, false, "", {}},
      {"a link to an outside picture", Record(3, PictureBody(out("link.png"))), {ui::IDYES}, false, "", {}},
      {"a link in another screen's folder", Record(3, PictureBody(InCourse("d0000002\\linked.png"))), {ui::IDYES},
       false, "", {}},
      {"a link to a device named as a movie", Record(4, MovieBody(out("null.png"))), {ui::IDYES}, false, "", {}},
      {"an outside web area, declined", Record(7, Text(out("site/text.html")) + "\x01\x01"), {ui::IDNO}, false,
       UserPath(out("site")), {}},
      {"an outside web area, taken", Record(7, Text(out("site/text.html")) + "\x01\x01"), {ui::IDYES}, true,
       UserPath(out("site")), {"common/site", "common/site/style.css", "common/site/text.html"}},
      {"an applet naming an outside archive", Record(10, applet_bytes.ToBytes() + std::string(1, '\0')), {ui::IDYES},
       true, "", {}},
  };
  if (device) {
    rows.push_back({"a device named as a picture", Record(3, PictureBody(out("device.png"))), {ui::IDYES}, false, "", {}});
  }
  auto course_files = [&] {
    std::set<std::string> files;
    for (const auto& entry : sfs::recursive_directory_iterator(course.NativeFolder())) {
      files.insert(entry.path().lexically_relative(course.NativeFolder()).generic_string());
    }
    return files;
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ui::ScopedRecordingUi boxes;
    for (int answer : row.answers) boxes.QueueAnswer(answer);
    const std::set<std::string> before = course_files();
    std::unique_ptr<CLIP_HINT_BASE> hint = Read(row.record);
    EXPECT_EQ(hint != nullptr, row.read);
    std::vector<std::string> questions;
    for (const auto& box : boxes.boxes()) {
      if ((box.style & ui::MB_TYPEMASK) == ui::MB_YESNO) questions.push_back(box.text);
    }
    if (row.asked_about.empty()) {
      EXPECT_TRUE(questions.empty()) << questions.front();
      if (!row.read) {
        EXPECT_EQ(boxes.boxes().size(), 1u) << "the reason the file was refused";
      }
    } else {
      ASSERT_EQ(questions.size(), 1u);
      EXPECT_NE(questions[0].find(row.asked_about), std::string::npos) << questions[0];
    }
    std::vector<std::string> added;
    for (const std::string& file : course_files()) {
      if (before.count(file) == 0) added.push_back(file);
    }
    EXPECT_EQ(added, row.new_files);
  }
  EXPECT_EQ(vt_test::ReadFileBytes(Native("d0000001/photo.png")), "outside picture");
  EXPECT_EQ(vt_test::ReadFileBytes(Native("d0000001/clip.avi")), "outside movie");
  EXPECT_EQ(vt_test::ReadFileBytes(Native("common/site/style.css")), "body{}");
  close(listening);
}

TEST_F(ClipFrame, APastedAnswerKeepsToNinetySevenColumns) {
  FDScnAnssC list;
  for (int i = 0; i < 96; ++i) list.AddCopy(nullptr);
  control->SetAnswers(&list, nullptr);
  const std::string before = PageText();
  // A single-line input with two expected-answer lists (as a mask answer would have).
  FONT_INFO font;
  ByteArrayC font_record;
  font.Write(font_record);
  DocDataC document;
  ByteArrayC document_bytes;
  document.WriteBytes(document_bytes);
  ByteArrayC applet_bytes;
  APPLET_INFO().WriteBytes(applet_bytes);
  auto answer_record = [&](int lists) {
    std::string body = Be32(5) + Be32(0) + Be32(1) + Be32(10) + Text("") + std::string(1, '\0') + font_record.ToBytes() +
                       document_bytes.ToBytes() + applet_bytes.ToBytes() + Be32(static_cast<std::uint32_t>(lists));
    for (int i = 0; i < lists; ++i) body += Be32(1) + std::string("1  ") + Be32(7) + Text("yes") + Text("");
    return Record(2, body);
  };
  std::unique_ptr<CLIP_HINT_BASE> hint = Read(answer_record(2));
  ASSERT_NE(hint, nullptr);
  auto* answer = dynamic_cast<CLIP_HINT_ANSWER*>(hint.get());
  ASSERT_NE(answer, nullptr);
  ASSERT_EQ(answer->expected.size(), 2u);
  EXPECT_EQ(answer->expected[1].GetCount(), 1);
  EXPECT_EQ(Root()->InsertFrameFromHint(&view, hint.get(), 10, 10, 40, 30, false, false), nullptr);
  ASSERT_EQ(course.ui.boxes().size(), 1u);
  EXPECT_EQ(course.ui.boxes()[0].text, Sjis("回答領域は1画面に98個以上登録する事はできません。"));
  EXPECT_EQ(AnswerCount(), 96);
  hint.reset();
  EXPECT_EQ(PageText(), before);

  // One list fits: the column comes with its expected answer.
  hint = Read(answer_record(1));
  ASSERT_NE(hint, nullptr);
  ASSERT_NE(Root()->InsertFrameFromHint(&view, hint.get(), 10, 10, 40, 30, false, false), nullptr);
  EXPECT_EQ(AnswerCount(), 97);
  std::unique_ptr<FDScnAnswerC> click;
  control->GetAnswers(list, click);
  EXPECT_EQ(list.GetAt(96)->FormatPtr()->form_code, AnswerKindToFileCode(5));
  EXPECT_EQ(list.GetAt(96)->GetExpectedList()->GetCount(), 1);
}

TEST_F(ClipFrame, APastedAnswerDropsTheOverridesOfItsFormatUnits) {
  RegisterAnswerFrameKind();
  CLIP_HINT_ANSWER hint;
  hint.coordinates = &tree->coords;
  hint.element = page->MakeForm(kPageFormAnswer);
  hint.answerKind = 9;
  hint.expected.resize(1);
  hint.font.size = 140;
  hint.applet.width = 200;
  hint.applet.height = 60;
  hint.document = std::make_unique<DocDataC>();
  FONT_INFO unit_font;
  unit_font.size = 300;
  unit_font.backColor = 0x00FF00;
  hint.document->AppendPart(std::make_unique<DocPartsUniC>(DocPartsUniC::kFormat, 0x7FF, unit_font));
  hint.document->AppendText("abc");
  DScnLayoutC* made = Root()->InsertFrameFromHint(&view, &hint, 10, 10, 200, 60, false, false);
  ASSERT_NE(made, nullptr);
  auto* frame = dynamic_cast<DScnFrameAnswerC*>(made->GetFrame());
  ASSERT_NE(frame, nullptr);
  int units = 0;
  for (const auto& part : frame->GetDocument()->parts()) {
    if (!IsFormatUnit(part.get())) continue;
    ++units;
    const int mask = static_cast<const DocPartsUniC*>(part.get())->GetMask();
    EXPECT_EQ(mask & 0x777, 0) << std::hex << mask;
  }
  EXPECT_EQ(frame->GetDocument()->GetDefaultFont().size, 140);
  EXPECT_GT(units, 0);
}

// What a frame of each kind with a record writes.
ByteArrayC RecordOf(const DScnFrameC* frame) {
  ByteArrayC bytes;
  if (auto* f = dynamic_cast<const DScnFrameTextC*>(frame)) f->WriteFrameBytes(bytes);
  if (auto* f = dynamic_cast<const DScnFrameIllustC*>(frame)) f->WriteFrameRecord(bytes);
  if (auto* f = dynamic_cast<const DScnFrameAnswerC*>(frame)) f->WriteFrameBytes(bytes);
  if (auto* f = dynamic_cast<const DScnFrameBmpC*>(frame)) f->WriteFrameBytes(bytes);
  if (auto* f = dynamic_cast<const DScnFrameAviC*>(frame)) f->WriteFrameBytes(bytes);
  if (auto* f = dynamic_cast<const DScnFrameTxFileC*>(frame)) f->WriteFrameBytes(bytes);
  if (auto* f = dynamic_cast<const DScnFrameMessC*>(frame)) f->WriteFrameBytes(bytes);
  if (auto* f = dynamic_cast<const DScnFrameAppletC*>(frame)) f->WriteFrameBytes(bytes);
  return bytes;
}

TEST_F(ClipFrame, RecordsOfEveryKindMakeEqualFramesAgain) {
  smallkinds_test::FixedLineMeasurer measurer;
  RegisterFrameKinds();
  ASSERT_TRUE(media_test::WritePng(InCourse("d0000001\\pic.png"), 6, 4));
  vt_test::WriteFileBytes(Native("d0000001/clip.avi"), vt_test::SmallAvi(8, 6));
  // An answer column for the answer frame made from a creation hint.
  FDScnAnssC columns;
  FDScnAnswerC column;
  column.FormatPtr()->form_code = AnswerKindToFileCode(5);
  EXPANS_ITEM expected;
  expected.text1 = "yes";
  column.AddExpected(expected);
  columns.AddCopy(&column);
  control->SetAnswers(&columns, nullptr);

  struct Row {
    const char* name;
    std::function<std::unique_ptr<FRAME_HINT_BASE>()> hint;
  };
  const Row rows[] = {
      {"text",
       [] {
         auto hint = std::make_unique<FRAME_HINT_TEXT>();
         hint->text = "abc";
         hint->font.size = 120;
         return hint;
       }},
      {"drawing", [] { return std::make_unique<FRAME_HINT_ILLUST>(); }},
      {"answer",
       [] {
         auto hint = std::make_unique<FRAME_HINT_ANSWER>();
         hint->answerKind = 5;
         hint->rows = 1;
         hint->columns = 12;
         hint->initialText = "type";
         return hint;
       }},
      {"picture",
       [this] {
         auto hint = std::make_unique<FRAME_HINT_PIC>();
         hint->file = InCourse("d0000001\\pic.png");
         hint->chosenName = "pic.png";
         return hint;
       }},
      {"movie",
       [this] {
         auto hint = std::make_unique<FRAME_HINT_MOVIE>();
         hint->file = InCourse("d0000001\\clip.avi");
         hint->chosenName = "clip.avi";
         return hint;
       }},
      {"message",
       [] {
         auto hint = std::make_unique<FRAME_HINT_MESS>();
         hint->font.size = 150;
         return hint;
       }},
      {"applet",
       [] {
         auto hint = std::make_unique<FRAME_HINT_APPLET>();
         hint->applet.code = "A.class";
         hint->applet.params.push_back({"n", "v"});
         hint->runBeforeDisplay = 1;
         return hint;
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<FRAME_HINT_BASE> made_hint = row.hint();
    made_hint->coordinates = &tree->coords;
    made_hint->element =
        page->MakeForm(made_hint->kind == kFrameMessage ? kPageFormMessage : kPageFormAnswer);
    DScnFrameC* original = tree->root->CreateChildFrame(&view, made_hint.get());
    ASSERT_NE(original, nullptr);
    // Placed as the view places a new frame; an answer column fits its content first, as its
    // insert does.
    if (made_hint->kind == kFrameAnswer) original->FitToContent(&view);
    original->OnSetRect(&view, 10, 20, 90, 70);
    const ByteArrayC first = RecordOf(original);
    ASSERT_GT(first.GetSize(), 8);

    std::unique_ptr<CLIP_HINT_BASE> hint = Read(first.ToBytes());
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->kind, made_hint->kind);
    DScnLayoutC* copy = Root()->InsertFrameFromHint(&view, hint.get(), 10, 20, hint->width, hint->height, false, false);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetFrame()->GetRect(), original->GetRect());
    EXPECT_EQ(Hex(RecordOf(copy->GetFrame()).ToBytes()), Hex(first.ToBytes()));
  }
}

TEST_F(ClipFrame, APictureFrameOffersItsPictureAsABitmap) {
  media_test::MediaKinds media;
  ASSERT_TRUE(media_test::WritePng(InCourse("d0000001\\pic.png"), 6, 4));
  auto picture_frame = [this](const std::string& file) {
    FRAME_HINT_PIC hint;
    hint.coordinates = &tree->coords;
    hint.element = page->MakeForm(kPageFormAnswer);
    hint.file = file;
    return tree->root->CreateChildFrame(&view, &hint);
  };
  DScnFrameC* shown = picture_frame(InCourse("d0000001\\pic.png"));
  ASSERT_NE(shown, nullptr);
  std::vector<std::uint8_t> dib;
  ASSERT_EQ(shown->GetLayout()->GetClipboardPicture(dib), 8);
  ASSERT_GE(dib.size(), 40u);
  auto le32 = [&dib](std::size_t at) {
    return static_cast<std::int32_t>(dib[at] | dib[at + 1] << 8 | dib[at + 2] << 16 | dib[at + 3] << 24);
  };
  EXPECT_EQ(le32(4), 6);
  EXPECT_EQ(std::abs(le32(8)), 4);

  // Nothing to offer: a picture that is gone, and the page itself.
  DScnFrameC* gone = picture_frame(InCourse("d0000001\\gone.png"));
  ASSERT_NE(gone, nullptr);
  EXPECT_EQ(gone->GetLayout()->GetClipboardPicture(dib), 255);
  EXPECT_TRUE(dib.empty());
  EXPECT_EQ(Root()->GetClipboardPicture(dib), 255);
}

}  // namespace
