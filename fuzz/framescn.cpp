// Feeds arbitrary bytes to the learning-control file's codec. A file that reads whole and can be
// written must read back whole from what was written and write the same bytes again; its lean
// form must read back whole with the same columns and decisions.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "formats/framescn.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ScnContent content;
  const ScnLoadResult result = ReadScnFile(bytes, content);
  if (result.offset > size) std::abort();
  // Whatever was read, in whole or in part, either builds or is refused; never a crash.
  std::string built;
  if (!WriteScnFile(content, ScnWriteForm::kFull, built)) return 0;
  std::string lean;
  const bool lean_built = WriteScnFile(content, ScnWriteForm::kLean, lean);
  if (result.status != ScnLoadStatus::kOk) return 0;

  ScnContent back;
  if (ReadScnFile(built, back).status != ScnLoadStatus::kOk) std::abort();
  std::string again;
  if (!WriteScnFile(back, ScnWriteForm::kFull, again) || again != built) std::abort();

  // The lean form leaves out only what is empty: it holds what the full form can.
  if (!lean_built) std::abort();
  ScnContent lean_back;
  if (ReadScnFile(lean, lean_back).status != ScnLoadStatus::kOk) std::abort();
  if (lean_back.answers.GetCount() != content.answers.GetCount() ||
      (lean_back.click_answer == nullptr) != (content.click_answer == nullptr)) {
    std::abort();
  }
  const bool has_column = content.answers.GetCount() > 0 || content.click_answer != nullptr;
  if (has_column && lean_back.decisions.size() != content.decisions.size()) std::abort();
  return 0;
}
