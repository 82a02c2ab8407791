/*
 * Stands in for the view, model, main window and painter around the flow boxes and keeps what the
 * boxes ask or draw. The model and the window answer from tables a test fills beforehand, and the
 * model counts a question before its lookup, so an unknown id counts too. The painter stores a
 * DrawCall first and then draws through FlowBoxPainter. The dump functions walk a finished layout
 * or the line manager and return text that compares as one string.
 */
#include "tests/flow/flowbox_support.h"

#include <algorithm>
#include <cstdio>

#include "flowfile/flowlineman.h"
#include "platform/text/cp932.h"

namespace flow_test {

// Masks the list number as RegisterBox does, so 3 and 1 both mean lists[1]. One entry goes per
// call, and the counter rises even when the box was not in the list.
void FakeBoxView::UnregisterBox(int list, DOSuperC* box) {
  auto& l = lists[list & 1];
  auto it = std::find(l.begin(), l.end(), box);
  if (it != l.end()) l.erase(it);
  ++unregistered;
}

bool FakeFlowModel::ScreenHasAnswers(const std::string& id) {
  ++questions["answers:" + id];
  return with_answers.count(id) > 0;
}

bool FakeFlowModel::IsShared(const std::string& id) {
  ++questions["shared:" + id];
  return shared.count(id) > 0;
}

std::string FakeFlowModel::CourseJumpValue(const std::string& id) {
  ++questions["jump:" + id];
  auto it = jump_values.find(id);
  return it == jump_values.end() ? "" : it->second;
}

// Writes title only when the id is known; on false the caller's string keeps its old content.
bool FakeFlowModel::ScreenGroupTitle(const std::string& id, std::string& title) {
  ++questions["title:" + id];
  auto it = flow_titles.find(id);
  if (it == flow_titles.end()) return false;
  title = it->second;
  return true;
}

// The answer travels through the int that lparam points to, not through the result, which is 0
// either way. An unshared id leaves that int untouched, so the caller must set it before asking.
std::intptr_t SharingMainWindow::SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
  if (message != UM_IS_SCREEN_SHARED) return 0;
  const char* id = FromParam<const char>(wparam);
  // A std::string can't be built from a null pointer, so a null id is recorded as empty.
  asked.push_back(id ? id : "");
  if (id && shared.count(id)) *FromParam<int>(lparam) = 2;
  return 0;
}

void RecordingPainter::Picture(int id, int x, int y, int width, int height) {
  DrawCall c;
  c.what = "picture";
  c.id = id;
  c.rect = {x, y, x + width, y + height};
  calls.push_back(c);
  // The qualified call avoids virtual dispatch, which would come back here without end.
  FlowBoxPainter::Picture(id, x, y, width, height);
}

void RecordingPainter::Text(std::string_view face, int height, std::string_view text, int x, int y, int wrap) {
  DrawCall c;
  c.what = "text";
  c.rect = {x, y, x + wrap, y};
  // The views don't own their characters, so the record takes copies that outlast the call.
  c.text = std::string(text);
  c.face = std::string(face);
  c.height = height;
  calls.push_back(c);
  FlowBoxPainter::Text(face, height, text, x, y, wrap);
}

void RecordingPainter::Outline(const PolyObjC& outline, bool highlighted) {
  DrawCall c;
  c.what = "outline";
  c.highlighted = highlighted;
  c.points = outline.GetPointCount();
  if (outline.GetCoord()) c.rect = outline.GetCoord()->LPtoDPRect(outline.GetBoundRect());
  calls.push_back(c);
  FlowBoxPainter::Outline(outline, highlighted);
}

std::vector<DrawCall> RecordingPainter::Of(const std::string& what) const {
  std::vector<DrawCall> out;
  for (const auto& c : calls) {
    if (c.what == what) out.push_back(c);
  }
  return out;
}

namespace {

// Cuts the result at 255 characters, which is why labels are appended outside it. The arguments go
// through C varargs and must match the format exactly.
std::string Format(const char* format, auto... args) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

}  // namespace

std::string DumpLayout(const DFlowBoxManC& manager) {
  std::string out;
  for (const auto& row : manager.Rows()) {
    const VPoint o = row->rowCoord->GetOrigin();
    out += Format("row L=%u P=%08x O=(%d,%d)\n", row->lineId, row->passFlags, o.x, o.y);
    for (const auto& j : row->junctions) {
      out += Format("  J y=%d h=%d split=%d side=%d down=%d\n", j->GetPosition().y, j->GetHeight(), j->GetSplit(),
                    j->GetSideOffset(), j->GetArrowDown());
    }
    if (row->endBox) {
      const DOSuperC& e = *row->endBox;
      int value = 0;
      // Other end boxes keep v=0, the same as a return box with value 0.
      if (auto* r = dynamic_cast<const DORetFlwC*>(&e)) value = r->GetReturnValue();
      out += Format("  E k=%d y=%d n=%u v=%d label=", e.GetKind(), e.GetPosition().y, e.GetLineId() & 0xFFFFFF, value) +
             std::string(e.GetLabel()) + "\n";
    }
  }
  for (const auto& box : manager.ItemBoxes()) {
    const DOSuperC& b = *box;
    out += Format("box k=%d item=%u y=%d h=%d blue=%d pic=%d", b.GetKind(), b.GetItemId(), b.GetPosition().y,
                  b.GetHeight(), b.GetBlueFrame() ? 1 : 0, b.GetPictureId());
    if (auto* s = dynamic_cast<const DOScreenC*>(&b)) out += Format(" shared=%d answers=%d", s->GetShared(), s->GetHasAnswers());
    if (auto* s = dynamic_cast<const DOOtherFlowC*>(&b)) out += Format(" shared=%d", s->GetShared());
    if (auto* br = dynamic_cast<const DOBranchC*>(&b)) {
      out += " cols=[";
      for (std::uint32_t c : br->GetColumns()) out += Format("%u,", c);
      out += "] labels=[";
      for (const auto& l : br->GetConditionLabels())
        out += Format("(%d,%d)", l->GetPosition().x, l->GetPosition().y) + std::string(l->GetText()) + ";";
      out += "]";
    }
    out += " label=" + std::string(b.GetLabel()) + " sub=" + std::string(b.GetSubLabel()) + "\n";
  }
  return out;
}

// Marks print line ids, values print by position: ids 10, 20 with 20 marked and values 0, 5 give
// "marked: 20" and "values: 0 5".
std::string DumpScratch(DFlowLineManC& lines) {
  std::string marks = "marked:", second = "second:", values = "values:";
  for (int i = 0; i < lines.GetLineCount(); ++i) {
    const std::uint32_t id = lines.GetLineIdAt(i);
    if (lines.IsLineMarked(id)) marks += Format(" %u", id);
    if (lines.IsLineMarkedSecond(id)) second += Format(" %u", id);
    values += Format(" %d", lines.GetLineValue(id));
  }
  return marks + "\n" + second + "\n" + values + "\n";
}

std::string Cp(const char* utf8) { return platform::text::Sjis(utf8); }

}  // namespace flow_test
