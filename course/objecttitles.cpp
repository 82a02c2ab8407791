/*
 * Puts new titles on pages and flows obtained through the file cache, where kind 3 is fetched as a
 * page and kind 1 as a flow. Each retitling gives false when the cache yields no such object.
 */
#include "course/objecttitles.h"

#include <vector>

#include "flowfile/flowdataman.h"
#include "flowfile/flowitem.h"
#include "flowfile/flwobj.h"
#include "markup/screenfiles/htmlobj.h"
#include "storage/filemanager.h"

// Chosen at each call, so the program's own cache is not asked for until a title changes.
FFileManagerC& ProgramObjectTitlesC::Cache() { return cache_ ? *cache_ : GetFileManager(); }

bool ProgramObjectTitlesC::RetitlePage(const std::string& screenId, const std::string& title) {
  std::shared_ptr<DHtmlObjC> page = Cache().GetAs<DHtmlObjC>(3, screenId);
  if (!page) return false;
  page->SetTitle(title);
  return Cache().Save(page);
}

bool ProgramObjectTitlesC::RetitleFlow(const std::string& flowId, const std::string& title) {
  std::shared_ptr<DFlwObjC> flow = Cache().GetAs<DFlwObjC>(1, flowId);
  if (!flow) return false;
  flow->SetTitle(title);
  return true;
}

bool ProgramObjectTitlesC::RetitleFlowItems(const std::string& flowId, const std::string& objectId,
                                            const std::string& title) {
  std::shared_ptr<DFlwObjC> flow = Cache().GetAs<DFlwObjC>(1, flowId);
  if (!flow) return false;
  std::vector<DDSuperC*> items;
  // One flow may hold several items of this name; all get the title before the single save.
  flow->DataMan().FindItemsByName(objectId, items);
  for (DDSuperC* item : items) item->SetTitle(title);
  flow->SetModified();
  return Cache().Save(flow);
}

bool ProgramObjectTitlesC::RetitleFlowItem(const std::string& flowId, int number, const std::string& title) {
  std::shared_ptr<DFlwObjC> flow = Cache().GetAs<DFlwObjC>(1, flowId);
  if (!flow) return false;
  // A number without an item is passed over: true means the flow was found, not that an item
  // changed.
  if (DDSuperC* item = flow->DataMan().GetItem(static_cast<std::uint32_t>(number))) item->SetTitle(title);
  flow->SetModified();
  return true;
}
