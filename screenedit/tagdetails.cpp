/*
 * Keeps a custom and a generated version of one element, with an empty custom name as the sole
 * mark that the generated one applies. SetData loads both, Accept settles which of them holds, and
 * GetData hands out the custom side and, in its longer form, the position.
 */
#include "screenedit/tagdetails.h"


#include "core/strutil.h"

void TagDetailsC::SetData(const std::string& custom_name, const DataUnitList& custom,
                          const std::string& generated_name, const DataUnitList& generated, int left, int top) {
  customName_ = custom_name;
  custom_ = custom;
  generatedName_ = generated_name;
  generated_ = generated;
  left_ = left;
  top_ = top;
}

void TagDetailsC::GetData(std::string& custom_name, DataUnitList& custom) const {
  custom_name = customName_;
  custom = custom_;
}

void TagDetailsC::GetData(std::string& custom_name, DataUnitList& custom, int& left, int& top) const {
  GetData(custom_name, custom);
  left = left_;
  top = top_;
}

const DataUnitList& TagDetailsC::ShownList() const { return customName_.empty() ? generated_ : custom_; }

void TagDetailsC::Accept(const DataUnitList& rows, int left, int top) {
  bool same_as_generated = false;
  // The three lengths must agree before the loop, which keeps generated_[i] in range. Of custom_
  // only the length counts; its pairs are not compared.
  if (customName_.empty() && custom_.size() == rows.size() && rows.size() == generated_.size()) {
    same_as_generated = true;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (!EqualsNoCaseMb(rows[i].name, generated_[i].name) || rows[i].value != generated_[i].value) {
        same_as_generated = false;
        break;
      }
    }
  }
  if (same_as_generated) {
    customName_.clear();
    custom_.clear();
  } else {
    customName_ = generatedName_;
    custom_ = rows;
  }
  left_ = left;
  top_ = top;
}

