#include "screenedit/ruby.h"

#include "platform/text/cp932.h"

std::string RubyLabel(const std::string& label, const std::string& base) {
  if (label.empty()) return base;
  // A lead byte at the very end has no trail byte to keep it company: it stands alone.
  const size_t first =
      platform::text::IsLeadByte(static_cast<unsigned char>(label[0])) && label.size() >= 2 ? 2 : 1;
  return label.substr(0, first) + base + label.substr(first);
}
