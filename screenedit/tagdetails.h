// The rules of the tag details dialog ("詳細設定"), the editor of a media object's own page element:
// the attribute list it shows (the author's own element while there is one, else the generated
// one), Reset back to the generated element, and the rule by which OK decides whether the object
// stays customised. The lists are name/value pairs (DATA_UNIT, the media dialog's and the
// click-area records' form alike). The wx dialog (gui/tagdetailsdlg.h) shows the list in the grid
// and hands the grid's rows to Accept.
#pragma once

#include <string>

#include "core/byterecords.h"

class TagDetailsC {
 public:
  // Copies the custom (own) element and the generated one, and the element's left and top.
  void SetData(const std::string& custom_name, const DataUnitList& custom, const std::string& generated_name,
               const DataUnitList& generated, int left, int top);
  // After Accept: the custom element (an empty name and list when not customised), left and top.
  void GetData(std::string& custom_name, DataUnitList& custom) const;
  void GetData(std::string& custom_name, DataUnitList& custom, int& left, int& top) const;

  // The generated element's name, shown whether or not the object is customised.
  const std::string& GeneratedName() const { return generatedName_; }
  // The list the grid shows: the custom list while the custom name is not empty, else the
  // generated list.
  const DataUnitList& ShownList() const;
  bool IsCustomised() const { return !customName_.empty(); }
  int left() const { return left_; }
  int top() const { return top_; }

  // Shows the generated element again; the custom list itself stays until OK.
  void Reset() { customName_.clear(); }
  // OK with the grid's rows (empty names and values included) and the numbers of the coordinate
  // edits. The object stays not customised when it was not (or was Reset) and the custom list, the
  // rows and the generated list have one length with every row equal to the generated pair (names
  // without regard to case, values exactly); the custom list is then emptied. Otherwise it becomes
  // customised: the custom name is the generated name and the custom list the rows.
  void Accept(const DataUnitList& rows, int left, int top);

 private:
  std::string customName_;
  DataUnitList custom_;
  std::string generatedName_;
  DataUnitList generated_;
  int left_ = 0;
  int top_ = 0;
};

