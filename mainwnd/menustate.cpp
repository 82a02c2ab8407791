#include "mainwnd/menustate.h"

PropertyItemState PropertyItemFor(ViewTargetI* active) {
  PropertyItemState state;
  if (!active) return state;
  state.change = true;
  state.text = "ﾌﾟﾛﾊﾟﾃｨ";
  if (active->IsViewType(2)) {
    state.text = "学習制御";
  } else if (active->IsViewType(1)) {
    auto* selection = dynamic_cast<FlowSelectionI*>(active);
    // A view that cannot tell its selection counts as one with nothing selected.
    switch (selection ? selection->GetSelectedBoxKind() : 13) {
      case 3:  // a screen
        state.text = "学習制御";
        break;
      case 5:   // a sub screen group
      case 13:  // nothing selected: the screen group's own properties
        state.text = "画面群のﾌﾟﾛﾊﾟﾃｨ";
        break;
      case 7:  // a course jump
        break;
      default:
        state.enabled = false;
        break;
    }
  }
  return state;
}
