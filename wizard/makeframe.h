// The holder of one generated question screen's learning-control record while the screen is
// made: the question-row reader and the page writer fill the record, Write writes "frame.scn".
#pragma once

#include <memory>
#include <string>

#include "wizard/mirnscnobj.h"

class CMakeFrame {
 public:
  // Creates the owned record, which draws its random messages through `random` (not owned).
  explicit CMakeFrame(MirnRandomSource& random);
  virtual ~CMakeFrame() = default;
  CMakeFrame(const CMakeFrame&) = delete;
  CMakeFrame& operator=(const CMakeFrame&) = delete;

  // The record, filled column by column by the question-row reader.
  MirnScnObjC* Record() const { return record_.get(); }

  // Writes the record's file (MirnScnObjC::WriteFile with the same arguments): 0 when written,
  // -1 for any failure (already reported).
  int Write(const std::string& folder, int screen_number, const MirnMessageSlots& slots, int last_question,
            int retry_wrong, int no_retry_after_correction, double question_counter, const MirnSlotMap& category_map,
            int retry_pass);

 private:
  std::unique_ptr<MirnScnObjC> record_;
};
