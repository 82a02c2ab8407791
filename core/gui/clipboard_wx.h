// The platform's clipboard behind ClipboardI, for the GUI to install at start-up
// (SetProgramClipboard).
#pragma once

#include "core/clipboard.h"

class WxClipboardC : public ClipboardI {
 public:
  bool SetData(const std::string& format, const ByteArrayC& bytes) override;
  bool GetData(const std::string& format, ByteArrayC& bytes) override;
  // The text goes to the desktop as UTF-8; text there that has no CP932 form is refused with a
  // message box.
  bool SetText(const std::string& text) override;
  bool GetText(std::string& text) override;
  // Several formats as one offer; a packed DIB goes out as a bitmap, and GetData of
  // kClipboardBitmapFormat gives a bitmap on the clipboard back as a packed DIB. An item that has
  // no desktop form (a block that is no DIB, text without a UTF-8 form) is left out of the offer
  // and the rest goes; false when nothing of the offer is left or the clipboard cannot be had.
  bool SetDataSet(const std::vector<ClipboardItem>& items) override;
  bool IsOffered(const std::string& format) override;
};
