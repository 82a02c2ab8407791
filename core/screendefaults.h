// Defaults that new drawing shapes and frames take, and the fixed value tables that the property
// dialogs, tool bars and learning-design dialogs offer: colours, line widths and styles, fill
// styles, font sizes and the learning-control variables. The defaults live only in memory.
#pragma once

#include <string>
#include <vector>

#include "core/fontinfo.h"
#include "platform/types.h"

class CommFormC;
class EditProfileC;

// The default text of drawing texts: its format, its size in pixels and its name, copied as one.
struct TEXT_DEFAULT_INFO {
  FONT_INFO font;
  int pixelSize = 14;
  std::string name;
};

// The colour of `colors` nearest to `color` (least squared distance of red, green and blue; the
// earlier entry on a tie); `color` itself for an empty list.
COLORREF NearestColorIndex(COLORREF color, const std::vector<COLORREF>& colors);

class ScnPropManC {
 public:
  ScnPropManC();
  virtual ~ScnPropManC() = default;

  // Takes the pen and brush defaults of the editor profile and the default text format; nothing
  // when there is no profile.
  void LoadFromProfile(const EditProfileC* profile, CommFormC& textFormat);

  // Input and output pointers may be null; that value is then skipped.
  void SetPenDefaults(const int* width, const int* style, const int* colorIndex);
  void GetPenDefaults(int* width, int* style, int* colorIndex) const;
  void SetBrushDefaults(const int* style, const int* secondValue, const int* colorIndex,
                        const int* secondColorIndex);
  void GetBrushDefaults(int* style, int* secondValue, int* colorIndex, int* secondColorIndex) const;
  // Replace the target's points by copies of the source's; a null list does nothing.
  void SetDefaultPoints(const std::vector<VPoint>* points);
  void GetDefaultPoints(std::vector<VPoint>* points) const;
  void SetSpacing(const VPoint* pair1, const VPoint* pair2);
  void GetSpacing(VPoint* pair1, VPoint* pair2) const;
  // The current figure's point list and its two handle points, which the figure property sheet
  // edits: the same values as the default points and the spacing pairs above, under the names the
  // sheet's callers use. A null argument leaves that value.
  void SetFigurePoints(const std::vector<VPoint>* points) { SetDefaultPoints(points); }
  void GetFigurePoints(std::vector<VPoint>* points) const { GetDefaultPoints(points); }
  void SetHandlePoints(const VPoint* handle1, const VPoint* handle2) { SetSpacing(handle1, handle2); }
  void GetHandlePoints(VPoint* handle1, VPoint* handle2) const { GetSpacing(handle1, handle2); }
  void SetAll(const TEXT_DEFAULT_INFO* record);
  void GetAll(TEXT_DEFAULT_INFO* record) const;

  // Colours. The palette is shared by everybody; its last three entries are the user colours.
  static int GetBasicColorCount();
  static COLORREF GetBasicColor(int index);  // 0 outside 0 to 15
  static int GetColorCount();
  static COLORREF GetColor(int index);  // 0 outside 0 to 50
  // Index of the first palette entry equal to the palette colour nearest to `color`, -1 when none.
  static int FindColorIndex(COLORREF color);
  // Sets user colour n (1, 2 or 3) into palette entry 51 - n; any other n changes nothing.
  static void SetCustomColor(int n, COLORREF color);

  // Value lists: each empties the caller's list first.
  static void ListLineWidths(std::vector<std::string>* texts);
  static int GetLineWidthAt(int index);  // -1 outside the list
  static int FindLineWidthIndex(int width);
  static void ListLineStyleNames(std::vector<std::string>* names);
  static int GetLineStyleAt(int index);  // 0 outside the list
  static int FindLineStyleIndex(int style);
  static void ListFillStyleNames(std::vector<std::string>* names);
  static int GetFillStyleAt(int index);
  static int FindFillStyleIndex(int style);
  static void GetFontSizes(std::vector<unsigned>* sizes);
  static unsigned GetFontSizeAt(int index);  // 0 outside the list
  static void ListFontSizes(std::vector<std::string>* texts);
  static int FindFontSizeIndex(int size);

  // Learning-control variables. Mode 1 lists only those usable in conditions, any other mode all.
  static void ListControlVariables(int mode, std::vector<std::string>* codes,
                                   std::vector<std::string>* names);
  // Index of the code (compared without regard to case) in the list of that mode, -1 when absent.
  static int FindControlVariable(int mode, const std::string& code);
  // Display name of a code from the full list, "" when absent.
  static std::string GetControlVariableName(const std::string& code);
  // Count of the first numbered row (count above 1) whose code starts with `letter`, 0 when none.
  static int GetControlVariableCount(char letter);

 private:
  int penWidth_ = 1;
  int penStyle_ = 1;
  int penColorIndex_ = 0;
  int brushColorIndex_ = 0;
  int brushColorIndex2_ = 0;
  std::vector<VPoint> points_;
  int brushStyle_ = 1;
  int brushValue2_ = 0;
  VPoint spacing1_;
  VPoint spacing2_;
  TEXT_DEFAULT_INFO text_;
};
