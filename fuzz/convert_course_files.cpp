// The course header (and the version class of its old version), frameset and learning-control
// rewrites of the material converter on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "convert/conv_course_cap.h"
#include "convert/conv_frameset.h"
#include "convert/conv_material.h"
#include "convert/conv_scn.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string out, old_version;
  CConvCourseCap::RunText(bytes, out, old_version);
  CConvMaterial::ClassifyVersion(old_version);
  CConvMaterial::ClassifyVersion(std::string(bytes));
  CConvCourseCap::TemplateNumber(bytes);
  CConvFrameset::FramesetPart(bytes);
  CConvScn::RewriteCodeBytes(bytes, "jp000000000000  ", out);
  CConvScn::RewriteCodeBytes(bytes, bytes.substr(0, 16), out);
  return 0;
}
