#include "screenedit/background.h"

#include "content/images/metafile.h"
#include "content/images/picture.h"
#include "core/pathutil.h"

BackgroundEditC::BackgroundEditC() = default;

void BackgroundEditC::SetData(const BACKGROUND_INFO& background, const std::string& folder) {
  // A page without a background opens on the defaults: colour fill, white.
  const BACKGROUND_INFO taken = background.kind == 0 ? BACKGROUND_INFO{} : background;
  kind_ = taken.kind;
  colour_ = taken.color;
  image_ = taken.image;
  repeat_ = taken.repeat;
  // Without a folder a bare name would become a name at the root; it is then left as typed.
  base_folder_ = folder.empty() ? std::string() : RemoveTrailingSeparator(folder) + "\\";
}

void BackgroundEditC::Open() {
  repeat_ticked_ = repeat_ != 0;
  if (repeat_ == 0) repeat_ = 3;
}

void BackgroundEditC::SetKind(int kind) {
  if (kind == 1 || kind == 2) kind_ = kind;
}

void BackgroundEditC::ChooseDirection(int radio) {
  if (!repeat_ticked_) return;
  switch (radio) {
    case 0: repeat_ = 3; break;
    case 1: repeat_ = 1; break;
    case 2: repeat_ = 2; break;
    default: break;
  }
}

int BackgroundEditC::direction_radio() const {
  switch (repeat_) {
    case 1: return 1;
    case 2: return 2;
    default: return 0;
  }
}

BACKGROUND_INFO BackgroundEditC::Accept(const std::string& file_text) {
  if (kind_ == 2) {
    if (file_text.empty()) {
      kind_ = 0;
    } else {
      image_ = IsSelfContainedPath(file_text) ? file_text : base_folder_ + file_text;
      // A metafile that cannot be drawn is said so, as wherever a metafile is taken in; the page
      // keeps the name the author gave.
      CPicture picture;
      if (HasMetafileExtension(image_) && FileExists(image_) && !picture.Load(image_, false))
        ReportUndrawableMetafile(image_);
    }
  }
  if (!repeat_ticked_) repeat_ = 0;
  BACKGROUND_INFO result;
  result.kind = kind_;
  result.color = colour_;
  result.image = image_;
  result.repeat = repeat_;
  return result;
}
