// What the tests of the picture, movie and sound frames and their layouts share: the real makers
// of the three kinds registered for a test's lifetime, a screen d0000001 with its page and frame
// tree, frames made from creation hints, and small pictures written as PNG files.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/images/png_glue.h"
#include "screen/movieframe.h"
#include "screen/pictureframe.h"
#include "screen_support.h"

namespace media_test {

// The makers of pictures, movies and sounds in the factory while the object lives.
class MediaKinds {
 public:
  MediaKinds() {
    RegisterPictureFrameKind();
    RegisterMovieFrameKinds();
  }
  ~MediaKinds() {
    for (int kind : {kFramePicture, kFrameMovie, kFrameSound}) DScnFrameManC::SetKindMaker(kind, {});
  }
  MediaKinds(const MediaKinds&) = delete;
  MediaKinds& operator=(const MediaKinds&) = delete;
};

// A picture of width x height pixels in one colour, written as a PNG file (internal path).
inline bool WritePng(const std::string& path, int width, int height, COLORREF colour = 0x336699) {
  const int stride = (width * 3 + 3) & ~3;
  std::vector<std::uint8_t> dib(40 + static_cast<std::size_t>(stride) * height, 0);
  auto put32 = [&dib](std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) dib[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  put32(0, 40);
  put32(4, static_cast<std::uint32_t>(width));
  put32(8, static_cast<std::uint32_t>(height));
  dib[12] = 1;
  dib[14] = 24;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t at = 40 + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 3;
      dib[at] = static_cast<std::uint8_t>(colour >> 16);
      dib[at + 1] = static_cast<std::uint8_t>(colour >> 8);
      dib[at + 2] = static_cast<std::uint8_t>(colour);
    }
  }
  PngWriteParams params;
  params.path = path;
  params.dib = dib;
  return WritePngFromDIB(params);
}

// A screen d0000001 of the temporary course, its page loaded and its frame tree made, with the
// real media kinds.
class MediaScreen {
 public:
  MediaScreen() {
    course.WriteScreen("d0000001", screen_test::kPlainPage, screen_test::kNewScreenScnHex);
    page = course.Page("d0000001");
    EXPECT_NE(page, nullptr);
    tree = std::make_unique<screen_test::ScreenTree>("d0000001", page.get());
  }
  ~MediaScreen() { tree.reset(); }

  // Deletes every frame with its page element.
  void ClearFrames() {
    for (DScnFrameC* frame : tree->Frames()) tree->list().RemoveFrame(frame);
  }
  // A new frame tree with an empty history over the same page; the old frames leave the page.
  void Reset() {
    ClearFrames();
    tree = std::make_unique<screen_test::ScreenTree>("d0000001", page.get());
  }
  // The element a frame writes inside its DIV, as a tag; "(n children)" when it writes n != 1.
  std::string WrittenElement(DScnFrameC* frame) {
    EXPECT_TRUE(frame->WriteHtml(page.get()));
    MLManagerC* ml = page->GetML();
    std::vector<TAG_NODE*> children;
    ml->GetChildTags(frame->GetElement(), nullptr, children);
    if (children.size() != 1) return "(" + std::to_string(children.size()) + " children)";
    MLManagerC::AttrList attributes;
    for (int i = 0; i < ml->GetAttributeCount(children[0]); ++i) {
      MLManagerC::TAG_ATTR attribute;
      attribute.value = ml->GetAttributeAt(children[0], i, attribute.name, &attribute.has_value, &attribute.quoted);
      attributes.push_back(attribute);
    }
    return MLManagerC::FormatTag(ml->GetName(children[0]), 1, attributes);
  }
  std::string InCourse(const std::string& relative) const { return course.Folder() + relative; }

  DScnFrameBmpC* Picture(const std::string& file, VRect rect = {10, 20, 110, 70},
                         std::vector<ATTR_PAIR> attributes = {}, const std::string& chosen = "") {
    FRAME_HINT_PIC hint;
    hint.file = file;
    hint.chosenName = chosen;
    hint.attributes = std::move(attributes);
    return Place<DScnFrameBmpC>(hint, rect);
  }
  DScnFrameAviC* Movie(const std::string& file, VRect rect = {10, 20, 330, 260}, std::vector<ATTR_PAIR> attributes = {}) {
    FRAME_HINT_MOVIE hint;
    hint.file = file;
    hint.attributes = std::move(attributes);
    return Place<DScnFrameAviC>(hint, rect);
  }
  DScnFrameSoundC* Sound(const std::string& file, VRect rect = {10, 20, 42, 52}) {
    FRAME_HINT_SOUND hint;
    hint.file = file;
    return Place<DScnFrameSoundC>(hint, rect);
  }
  // The frames written into the page: what the answer form holds, one line each.
  std::string WrittenFrames() {
    EXPECT_TRUE(tree->root->WriteHtml(page.get()));
    std::string bytes;
    std::vector<MLManagerC::SCRIPT_FILE> scripts;
    page->GetML()->BuildPageBytes(InCourse("d0000001\\"), bytes, scripts);
    const std::string form = "<FORM NAME=\"answercolumn\" onSubmit=\"return decisionAnswer(0)\">\r\n";
    const std::size_t start = bytes.find(form);
    const std::size_t end = bytes.find("</FORM>");
    if (start == std::string::npos || end == std::string::npos) return bytes;
    return bytes.substr(start + form.size(), end - start - form.size());
  }

  screen_test::TempCourse course;
  MediaKinds kinds;
  std::shared_ptr<DHtmlObjC> page;
  std::unique_ptr<screen_test::ScreenTree> tree;

 private:
  template <typename Frame>
  Frame* Place(FRAME_HINT_BASE& hint, VRect rect) {
    hint.coordinates = &tree->coords;
    hint.element = page->MakeForm(kPageFormAnswer);
    auto* frame = dynamic_cast<Frame*>(tree->root->CreateChildFrame(&tree->view, &hint));
    EXPECT_NE(frame, nullptr);
    if (frame != nullptr) frame->SetRect(nullptr, rect.left, rect.top, rect.right, rect.bottom);
    return frame;
  }
};

inline ATTR_PAIR Attr(const std::string& name, const std::string& value) {
  ATTR_PAIR pair;
  pair.name = name;
  pair.value = value;
  return pair;
}

}  // namespace media_test
