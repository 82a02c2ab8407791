#include "course/coursefind.h"

#include <algorithm>
#include <memory>

#include "core/appenv.h"
#include "core/strutil.h"
#include "markup/screenfiles/htmlobj.h"
#include "markup/screenfiles/krmobj.h"
#include "markup/screenfiles/scnobj.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "storage/filemanager.h"

namespace {

const char kCaption[] = "Veltrin";
const char kWrapQuestion[] = "最後まで検索を行いました。最初から検索を行いますか？";

bool IsScreenType(int type) {
  return type == kTreeTypeScreen || type == kTreeTypePlainScreen || type == kTreeTypeBranchScreen;
}
// Screens whose learning control holds answers or branch conditions; a plain screen has none.
bool HasControlType(int type) { return type == kTreeTypeScreen || type == kTreeTypeBranchScreen; }
// Course jumps are the one kind whose names are never searched.
bool HasSearchedName(int type) { return type == kTreeTypeGroup || type == kTreeTypeBranch || IsScreenType(type); }

// A screen's file of a cache kind: the cached one, else the one on disk; null when there is none
// or it does not load. A missing file is not asked for, so the cache has nothing to report.
template <typename T>
std::shared_ptr<T> ScreenFile(FFileManagerC& cache, int kind, const std::string& screenId, const char* name) {
  if (auto cached = std::dynamic_pointer_cast<T>(cache.Find(kind, screenId))) return cached;
  const std::string folder = GetAppEnv().GetPath(4);
  if (folder.empty() || !platform::fs::PathExists(folder + screenId + "\\" + name)) return nullptr;
  return cache.GetAs<T>(kind, screenId);
}

}  // namespace

CourseFindC::CourseFindC(CourseTreeModelC& model, CourseTreeHostI& host, FFileManagerC* cache)
    : model_(model), host_(host), cache_(cache) {}

FFileManagerC& CourseFindC::Cache() const { return cache_ ? *cache_ : GetFileManager(); }

std::uint32_t CourseFindC::NextNode(std::uint32_t node) const {
  if (node == 0) return model_.FindNode(kTreeCourseNode) ? kTreeCourseNode : 0;
  const TREE_NODE* current = model_.FindNode(node);
  if (!current) return 0;
  if (!current->children.empty()) return current->children.front();
  // Up until an ancestor has a next sibling; bounded in case the records were ever cyclic.
  std::uint32_t child = node;
  for (std::size_t guard = 0; guard <= model_.Nodes().size(); ++guard) {
    const TREE_NODE* record = model_.FindNode(child);
    if (!record || record->parent == 0) return 0;
    const TREE_NODE* parent = model_.FindNode(record->parent);
    if (!parent) return 0;
    const auto& siblings = parent->children;
    std::size_t i = 0;
    while (i < siblings.size() && siblings[i] != child) ++i;
    if (i == siblings.size()) return 0;  // not among its parent's children
    if (i + 1 < siblings.size()) return siblings[i + 1];
    child = parent->id;
  }
  return 0;
}

bool CourseFindC::SearchStep(FIND_REQUEST& request) {
  stopped_ = false;
  const std::uint32_t root = NextNode(0);
  if (root == 0) return false;
  const std::uint32_t current = model_.SelectedNode();
  std::uint32_t next = NextNode(current);
  bool result = false;
  bool skipFirstName = true;
  std::uint32_t start = root;
  if (current != 0) {
    const TREE_ITEM* item = model_.FindItem(current);
    if (!item) return false;
    const int type = item->type;
    const std::string key = item->key;
    // Replace and find next: the hit shown now is replaced first.
    if (request.screenNames && request.mode == 1) SearchName(request, current, true);
    if (!model_.FindItem(current)) return false;
    next = NextNode(current);
    std::string activeKey;
    ViewTargetI* active = nullptr;
    if (IsScreenType(type)) host_.SendToOwner(UM_GET_ACTIVE_VIEW, AsWParam(&activeKey), AsLParam(&active));
    if (active && activeKey == key) {
      // The screen in the active view goes on from its own hit.
      if (request.screenData && active->SendMessage(UM_VIEW_FIND_IN_SCREEN, AsWParam(&request), 0)) {
        if (request.mode != 2) return true;
        result = true;
      }
      if (request.learningControl && HasControlType(type) &&
          active->SendMessage(UM_VIEW_FIND_IN_CONTROL, AsWParam(&request), 0)) {
        if (request.mode != 2) return true;
        result = true;
      }
      start = next;
      if (start == 0) {
        if (!AskWrapAround()) return true;
        start = root;
      }
      skipFirstName = false;
    } else {
      start = current;
    }
  }

  // First pass: from the start to the end of the tree.
  if (SearchRange(request, start, 0, skipFirstName)) result = true;
  if (stopped_) return false;
  if (result && request.mode != 2) return true;
  // The first pass began at the top with every name (nothing was selected, or it wrapped
  // already): the whole tree has been searched.
  if (next == root || (start == root && !skipFirstName)) return result;
  if (request.mode != 2 && !AskWrapAround()) return true;

  // Second pass: from the top up to where the first began.
  const bool found = SearchRange(request, root, next, false);
  if (stopped_) return false;
  return found || result;
}

bool CourseFindC::SearchRange(FIND_REQUEST& request, std::uint32_t start, std::uint32_t stop, bool skipFirstName) {
  if (start == 0 || start == stop) return false;
  bool remembered = false;
  bool first = true;
  for (std::uint32_t node = start; node != 0 && node != stop; node = NextNode(node)) {
    // The progress window's Cancel and the repaints get through here.
    if (!PassEvents(request, node)) return false;
    const bool replace = request.mode == 2;
    const bool names = !(first && skipFirstName);
    first = false;
    for (int target = 0; target < 3; ++target) {
      bool hit = false;
      if (target == 0)
        hit = names && SearchName(request, node, replace);
      else if (target == 1)
        hit = SearchScreenData(request, node);
      else
        hit = SearchLearningControl(request, node);
      // Opening a screen and waiting for its view ran the event loop: the node must still be there.
      if (stopped_ || !model_.FindItem(node)) {
        stopped_ = true;
        return false;
      }
      if (hit) {
        if (request.mode != 2) return true;
        remembered = true;
      }
    }
  }
  return remembered;
}

bool CourseFindC::PassEvents(const FIND_REQUEST& request, std::uint32_t node) {
  host_.RunEventLoop(0);
  if (request.cancel || !model_.FindItem(node)) stopped_ = true;
  return !stopped_;
}

bool CourseFindC::Matches(const FIND_REQUEST& request, const std::string& text) const {
  return ReplaceAll(text, request.searchText, request.matchCase != 0);
}

bool CourseFindC::AskWrapAround() {
  return platform::ui::CurrentMessageUi().ShowBox(kCaption, platform::text::Sjis(kWrapQuestion),
                                                  platform::ui::MB_YESNO | platform::ui::MB_ICONINFORMATION,
                                                  host_.Owner()) == platform::ui::IDYES;
}

ViewTargetI* CourseFindC::ViewOf(const std::string& key, bool justOpened) {
  for (int attempt = 0; attempt < kViewTries; ++attempt) {
    ViewTargetI* view = nullptr;
    host_.SendToOwner(UM_FIND_VIEW, AsWParam(key.c_str()), AsLParam(&view));
    if (view || !justOpened) return view;
    // The window may still be on its way: the events that wait run, nothing sleeps.
    if (attempt + 1 < kViewTries) host_.RunEventLoop(kViewWaitMilliseconds);
  }
  return nullptr;
}

void CourseFindC::OpenAndSelect(std::uint32_t node) {
  const std::string open = model_.ObjectToOpen(node);
  if (!open.empty()) host_.SendToOwner(UM_OPEN_SCREEN, AsWParam(open.c_str()), 0);
  model_.SelectNode(node);
}

bool CourseFindC::SearchName(FIND_REQUEST& request, std::uint32_t node, bool replace) {
  const TREE_ITEM* item = model_.FindItem(node);
  if (!request.screenNames || !item || !HasSearchedName(item->type)) return false;
  const std::string label = item->label;
  if (replace) {
    std::string renamed;
    if (!ReplaceAll(label, request.searchText, request.matchCase != 0, &renamed, &request.replaceText)) return false;
    // The course and the start and end screens are named by the course and their screen groups.
    if (!model_.CanRename(node)) return false;
    host_.SendToOwner(UM_TREE_RENAME_ITEM, static_cast<std::uintptr_t>(node), AsLParam(renamed.c_str()));
    if (request.mode == 2) model_.SelectNode(node);
    return true;
  }
  if (!Matches(request, label)) return false;
  OpenAndSelect(node);
  // The view of what was opened ends its own find run; nothing opened, nothing to wait for.
  const std::string opened = model_.ObjectToOpen(node);
  if (!opened.empty())
    if (ViewTargetI* view = ViewOf(opened, true)) view->SendMessage(UM_VIEW_FIND_END, 0, 0);
  return true;
}

bool CourseFindC::OpenOnMatch(FIND_REQUEST& request, std::uint32_t node, const std::string& key,
                              const StringList& texts, unsigned message) {
  if (std::none_of(texts.begin(), texts.end(), [&](const std::string& text) { return Matches(request, text); }))
    return false;
  // A closed screen with a hit opens; its view then finds the hit itself.
  OpenAndSelect(node);
  ViewTargetI* view = ViewOf(key, true);
  return view && view->SendMessage(message, AsWParam(&request), 1) != 0;
}

bool CourseFindC::SearchScreenData(FIND_REQUEST& request, std::uint32_t node) {
  const TREE_ITEM* item = model_.FindItem(node);
  if (!request.screenData || !item || !IsScreenType(item->type)) return false;
  const std::string key = item->key;
  if (ViewTargetI* view = ViewOf(key, false)) {
    if (!view->SendMessage(UM_VIEW_FIND_IN_SCREEN, AsWParam(&request), 1)) return false;
    OpenAndSelect(node);
    return true;
  }
  const std::shared_ptr<DHtmlObjC> page = ScreenFile<DHtmlObjC>(Cache(), 3, key, "text.html");
  if (!page) return false;
  DHtmlObjC::NodeList divs;
  StringList texts;
  page->ListFrameDivs(divs, texts, false);
  return OpenOnMatch(request, node, key, texts, UM_VIEW_FIND_IN_SCREEN);
}

bool CourseFindC::SearchLearningControl(FIND_REQUEST& request, std::uint32_t node) {
  const TREE_ITEM* item = model_.FindItem(node);
  if (!request.learningControl || !item || !HasControlType(item->type)) return false;
  const std::string key = item->key;
  if (ViewTargetI* view = ViewOf(key, false)) {
    if (!view->SendMessage(UM_VIEW_FIND_IN_CONTROL, AsWParam(&request), 0)) return false;
    OpenAndSelect(node);
    return true;
  }
  const std::shared_ptr<DScnObjC> control = ScreenFile<DScnObjC>(Cache(), 2, key, "frame.scn");
  if (!control) return false;
  StringList texts;
  control->ListReferencedNames(texts);
  // The messages as the cache holds them, so that edits not saved yet are searched too.
  if (const auto messages = ScreenFile<DKrmObjC>(Cache(), 4, key, "kr.msg")) {
    for (int i = 0; i < messages->GetCount(); ++i) {
      const int number = messages->GetNumberAt(i);
      if (number == 0) continue;
      std::string text = messages->GetMessage(number);
      if (!text.empty()) texts.push_back(std::move(text));
    }
  }
  if (const auto page = ScreenFile<DHtmlObjC>(Cache(), 3, key, "text.html")) {
    std::vector<StringList> answers;
    page->ListAnswerItems(answers);
    for (StringList& answer : answers)
      for (std::string& text : answer) texts.push_back(std::move(text));
  }
  return OpenOnMatch(request, node, key, texts, UM_VIEW_FIND_IN_CONTROL);
}
