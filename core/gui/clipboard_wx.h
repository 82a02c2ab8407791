// The platform's clipboard behind ClipboardI, for the GUI to install at start-up
// (SetProgramClipboard).
#pragma once

#include "core/clipboard.h"

class WxClipboardC : public ClipboardI {
 public:
  bool SetData(const std::string& format, const ByteArrayC& bytes) override;
  bool GetData(const std::string& format, ByteArrayC& bytes) override;
};
