#include "mainwnd/msghub.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "core/editprofile.h"
#include "core/inifile.h"
#include "core/screendefaults.h"
#include "core/pathutil.h"
#include "core/strutil.h"

bool MainMessageHubC::Handle(unsigned message, std::uintptr_t wparam, std::intptr_t lparam,
                             std::intptr_t* result) {
  switch (message) {
    case UM_REGISTER_VIEW:
      RegisterView(FromParam<ViewTargetI>(wparam), lparam != 0);
      *result = 0;
      return true;
    case UM_BROADCAST_TO_VIEWS:
      *result = 0;
      if (wparam == 0) return true;
      if (lparam != 0) {
        Broadcast(static_cast<unsigned>(wparam), 0, 0);
      } else {
        const BROADCAST_RECORD record = *FromParam<BROADCAST_RECORD>(wparam);
        Broadcast(record.message, record.wparam, record.lparam);
      }
      return true;
    case UM_FIND_VIEW: {
      *result = 0;
      const char* key = FromParam<const char>(wparam);
      auto** out = FromParam<ViewTargetI*>(lparam);
      if (!key || !out) return true;
      *out = FindView(key);
      return true;
    }
    case UM_NOTIFY_VIEWS_BY_NAME: {
      *result = 0;
      const auto* names = FromParam<const std::vector<std::string>>(wparam);
      ForEachListedView([names](ViewTargetI* view) {
        const std::string key = view->GetDocumentKey();
        const bool named = !names || std::any_of(names->begin(), names->end(),
                                                 [&](const std::string& name) { return EqualsNoCaseMb(name, key); });
        if (named) view->SendMessage(UM_VIEW_RELOAD_FLOW, 0, 0);
      });
      return true;
    }
    default:
      return false;
  }
}

void MainMessageHubC::RegisterView(ViewTargetI* view, bool add) {
  if (!view) return;
  auto it = std::find(views_.begin(), views_.end(), view);
  if (add) {
    if (it == views_.end()) views_.push_back(view);
  } else if (it != views_.end()) {
    views_.erase(it);
  }
}

void MainMessageHubC::ForEachListedView(const std::function<void(ViewTargetI*)>& visit) {
  // A view may close (and leave the list) while it handles a message: walk a copy and skip the
  // views that have gone meanwhile.
  const std::vector<ViewTargetI*> views = views_;
  for (ViewTargetI* view : views)
    if (std::find(views_.begin(), views_.end(), view) != views_.end()) visit(view);
}

void MainMessageHubC::Broadcast(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
  ForEachListedView([&](ViewTargetI* view) { view->SendMessage(message, wparam, lparam); });
}

ViewTargetI* MainMessageHubC::FindView(const std::string& key) const {
  for (ViewTargetI* view : views_)
    if (EqualsNoCaseMb(view->GetDocumentKey(), key)) return view;
  return nullptr;
}

bool MainMessageHubC::IsDocumentOpen(const std::string& key) const { return FindView(key) != nullptr; }

void MainMessageHubC::AddPendingRequest(std::unique_ptr<PENDING_DOC_REQUEST> request) {
  if (request) pending_.push_back(std::move(request));
}

std::vector<PENDING_DOC_REQUEST*> MainMessageHubC::TakePendingRequests(const std::string& key) {
  std::vector<PENDING_DOC_REQUEST*> taken;
  for (const auto& request : pending_) {
    if (request->taken != 0 || !EqualsNoCaseMb(request->key, key)) continue;
    request->taken = 1;
    taken.push_back(request.get());
  }
  return taken;
}

void MainMessageHubC::DropPendingRequests(const std::string& key) {
  std::erase_if(pending_, [&](const auto& request) { return EqualsNoCaseMb(request->key, key); });
}

std::string StatusPositionText(int x, int y, bool gridOn, int gridX, int gridY) {
  if (x == INT_MAX || y == INT_MAX) return "";
  char text[96];
  if (gridOn)
    std::snprintf(text, sizeof text, "X:%4d Y:%4d G:%2dx%2d", x, y, gridX, gridY);
  else
    std::snprintf(text, sizeof text, "X:%4d Y:%4d      ", x, y);
  return text;
}

std::string MainWindowCaption(const std::string& courseTitle, const std::string& capPath,
                              const std::string& appName) {
  std::string folderName;
  StringList parts;
  SplitPathComponents(capPath, parts);
  if (parts.size() >= 2) folderName = parts[parts.size() - 2];
  std::string caption;
  if (!courseTitle.empty()) caption += courseTitle + " : ";
  if (!folderName.empty()) caption += folderName + " - ";
  return caption + appName;
}

std::string RecentCourseLabel(const std::string& folder) {
  const std::string trimmed = RemoveTrailingSeparator(folder);
  const std::string cap = trimmed + "\\course.cap";
  if (FileExists(cap)) return ReadPrivateProfileString("COMMON", "COURSE", "", cap, 1024);
  return GetPathFileName(trimmed, true);
}

bool ChooseDrawingColor(int which, COLORREF color, EditProfileC& profile, ScnPropManC& props) {
  const int index = ScnPropManC::FindColorIndex(color);
  if (which == 0) {
    int width = 0, style = 0;
    COLORREF old = 0;
    profile.GetPenDefaults(&width, &style, &old);
    profile.SetPenDefaults(width, style, color);
    props.SetPenDefaults(nullptr, &style, &index);
    return true;
  }
  if (which == 1) {
    int style = 0;
    COLORREF old = 0;
    profile.GetBrushDefaults(&style, &old);
    // Choosing a colour for an empty brush means the author wants it filled.
    if (style == 0) style = 1;
    profile.SetBrushDefaults(style, color);
    const int second = 0;
    props.SetBrushDefaults(&style, &second, &index, &index);
    return true;
  }
  return false;
}
