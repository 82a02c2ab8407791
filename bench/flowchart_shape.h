// The screen group that the flowchart benchmark lays out and that the layout tests compare with
// the plain rules: a main line of screens with two arms each and every tenth a branch with three,
// arms that hold a screen and return one to three items further down (so that arms cross and get
// numbered connectors, and arms nest and push each other's columns), Japanese titles and
// explanations long enough that 2,000 screens make a flow file of about 1.8 MB. The same group on
// every run. Titles and arms follow a pattern of kPatternScreens screens, repeated: the top, the
// middle and the end of a group of any multiple of it show the same boxes, so that comparing the
// redraw of a large group with a small one measures the size and not which words came up.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_text.h"
#include "flowfile/flwobj.h"

namespace bench_flowchart {

inline std::string Numbered(const char* format, int n) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, n);
  return buffer;
}

inline constexpr int kPatternScreens = 100;

// The draws of main-line screen `index`: one stream for its title, one for its arms.
inline bench_text::Random ScreenDraws(std::size_t index, int stream) {
  return bench_text::Random(11 + 2 * (index % kPatternScreens) + static_cast<std::size_t>(stream));
}

inline void BuildFlowchartGroup(DFlwObjC& flow, int screens) {
  DFlowLineManC& lines = flow.LineMan();
  DFlowDataManC& items = flow.DataMan();
  lines.Clear();
  items.Clear();
  lines.CreateLine(0);
  lines.SetLineReturn(0, -1);
  lines.InsertMember(0, items.CreateItem(kFlowStart, 0));
  std::vector<std::uint32_t> main;
  for (int i = 0; i < screens; ++i) {
    const bool branch = i % 10 == 9;
    const std::uint32_t id = items.CreateItem(branch ? kFlowBranch : kFlowScreen, 0);
    lines.InsertMember(0, id);
    DDBranchC* item = items.GetBranching(id);
    bench_text::Random r = ScreenDraws(static_cast<std::size_t>(i), 0);
    item->SetName(Numbered(branch ? "B%07d" : "d%07d", i + 1));
    item->SetTitle(bench_text::Sentence(r, r.Between(18, 36)));
    main.push_back(id);
  }
  const std::uint32_t end = items.CreateItem(kFlowEnd, 0);
  lines.InsertMember(0, end);
  for (std::size_t i = 0; i < main.size(); ++i) {
    DDBranchC* item = items.GetBranching(main[i]);
    bench_text::Random r = ScreenDraws(i, 1);
    item->AddCondition("SCR>=80", bench_text::Sentence(r, r.Between(24, 46)), "", 0);
    // Every tenth a branch, whose first arm spans the two screens after it: the first of them
    // comes back before the second, which has no arm of its own, so the branch's arm encloses an
    // arm of another owner and is pushed right of it. Elsewhere arms come back one to three
    // items further down and cross each other.
    const int place = static_cast<int>(i % 10);
    const int arms = item->GetKind() == kFlowBranch ? 3 : place == 1 ? 1 : 2;
    for (int a = 1; a < arms; ++a) {
      const std::uint32_t line = lines.CreateLine(main[i]);
      item->AddCondition("SCR<" + std::to_string(90 - a * 10), bench_text::Sentence(r, r.Between(24, 46)),
                         a == 2 ? "Q01=1" : "", line);
      const int roll = r.Below(20);
      std::size_t ahead = roll < 12 ? 1 : roll < 17 ? 2 : 3;
      if (arms == 3) ahead = a == 1 ? 3 : 1;
      if (place == 0 || place == 8) ahead = 1;
      const std::uint32_t back = i + ahead < main.size() ? main[i + ahead] : end;
      lines.SetLineReturn(line, static_cast<std::int32_t>(back));
      items.GetItem(back)->AddReturnLine(line);
      if (r.Below(3) == 0) {
        const std::uint32_t arm_item = items.CreateItem(kFlowScreen, line);
        lines.InsertMember(line, arm_item);
        items.GetItem(arm_item)->SetName(Numbered("d%07d", 100000 + static_cast<int>(i) * 3 + a));
        items.GetItem(arm_item)->SetTitle(bench_text::Sentence(r, r.Between(18, 36)));
      }
    }
  }
}

}  // namespace bench_flowchart
