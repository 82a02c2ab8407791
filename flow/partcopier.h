// Copies the objects named by parts rows (screens, screen groups with every object they refer to,
// nested screen groups followed, course jumps) into the current course under new ids, renames the
// items of the copied screen groups and rewrites the rows to the new ids. Serves the insertion of
// existing objects and the paste of a copy.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "flow/flowchart.h"
#include "flowfile/partstext.h"

class DFlowBoxManC;

class PartCopier : public FlowPartCopierI {
 public:
  PartCopier() = default;
  ~PartCopier() override = default;

  // `source_kind` 4 is this course, other values folder kinds of AppEnvManC::GetPath;
  // `subfolder` 0 screens, 1 screen groups, 3 course jumps, -1 none. True when every object was
  // copied and every row rewritten. Rows whose ids are not of the object-id form are refused
  // before anything is copied: the rows may come from the clipboard.
  bool CopyWithFiles(DFlowBoxManC& boxes, PartRowList& rows, int source_kind, int subfolder) override;

  // The (old id, new id) pairs of the last copy, in copy order.
  const std::vector<std::pair<std::string, std::string>>& Pairs() const { return pairs_; }
  const std::vector<std::string>& Ids() const { return ids_; }
  // The new id of an old one; "" when it has none.
  std::string NewIdOf(const std::string& old_id) const;

 private:
  void AddId(const std::string& id);

  std::vector<std::pair<std::string, std::string>> pairs_;
  std::vector<std::string> ids_;
};
