// The declarations of one "style" attribute as the page object reads them, kept as places in the
// style's bytes where they can be (the page reader asks a style for many properties).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "markup/screenfiles/htmlobj.h"

class StyleDeclarations {
 public:
  // `style` must outlive the look-ups. The one style whose reading needs a copy (a lead byte at
  // its very end) is read through DHtmlObjC::ParseStyle, names lowered as it gives them.
  void Read(const std::string& style) {
    if (DHtmlObjC::ReadStyleViews(style, views_)) return;
    DHtmlObjC::ParseStyle(style, copied_);
    views_.clear();
    for (const STYLE_PAIR& pair : copied_) views_.push_back(DHtmlObjC::StyleView{pair.name, pair.value});
  }
  std::span<const DHtmlObjC::StyleView> Views() const { return views_; }
  // The value of the first declaration of that name (given in lower case), "" when none. Names
  // compare with their single-byte letters lowered, as ParseStyle gives them: a name with a
  // double-byte character never equals a lower-case property either way.
  std::string_view Find(std::string_view property) const {
    for (const DHtmlObjC::StyleView& view : views_) {
      if (view.name.size() != property.size()) continue;
      bool same = true;
      for (std::size_t i = 0; same && i < property.size(); ++i) {
        const char c = view.name[i];
        same = (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == property[i];
      }
      if (same) return view.value;
    }
    return std::string_view();
  }

 private:
  std::vector<DHtmlObjC::StyleView> views_;
  StylePairList copied_;
};
