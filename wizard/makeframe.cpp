/*
 * Owns the control record of one screen for as long as the holder lives and passes the write on to
 * it, reducing the record's result to 0 or -1.
 */
#include "wizard/makeframe.h"

CMakeFrame::CMakeFrame(MirnRandomSource& random) : record_(std::make_unique<MirnScnObjC>(random)) {}

int CMakeFrame::Write(const std::string& folder, int screen_number, const MirnMessageSlots& slots, int last_question,
                      int retry_wrong, int no_retry_after_correction, double question_counter,
                      const MirnSlotMap& category_map, int retry_pass) {
  if (!record_) return -1;
  const int result = record_->WriteFile(folder, screen_number, slots, last_question, retry_wrong,
                                        no_retry_after_correction, question_counter, category_map, retry_pass);
  // Any result that is not negative counts as written.
  return result < 0 ? -1 : 0;
}
