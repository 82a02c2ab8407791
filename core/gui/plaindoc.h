// The document that a document type uses until its own class is installed: no content, wx's
// modified flag, keyed by its file title. It lets the window of a type open and close.
#pragma once

#include <wx/docview.h>

#include "core/viewmsg.h"

class PlainDocumentC : public wxDocument, public ViewDocumentI {
 public:
  std::string GetDocumentKey() override;
  bool IsModified() override { return wxDocument::IsModified(); }
  void SetModified() override { Modify(true); }
  void ClearModified() override { Modify(false); }
  bool SaveDocument() override { return true; }
  void AttachView(void*) override {}
  void OnViewActivated(bool, void*, void*) override {}
  void SyncTree(void*) override {}
  void ChangeDescription() override {}
  void EditScreenProperties(void*, const std::string&, std::uintptr_t, bool, int) override {}
  VRect GetContentExtent() override { return VRect{0, 0, 0, 0}; }

 private:
  wxDECLARE_DYNAMIC_CLASS(PlainDocumentC);
};
