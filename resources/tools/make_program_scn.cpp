// Writes the learning-control files that the program folder holds for the question-set wizard,
// through the same learning-control file object that reads them, so that they always match the
// format the program writes:
//
//   frame.scn    a plain screen without answer columns, copied for the evaluation screens of a
//                generated screen group and for the screens a metafile import makes;
//   mirnrty.scn  the retry screen: one click-answer column whose answer "yes" (no response
//                category, 'Z') starts another try and whose answer "no" (category 'n', the
//                "やめる" branch of the generated flow) ends the screen group.
//
// Usage: make_program_scn <output folder>. Run by the build; the files go into the program folder.
#include <cstdio>
#include <fstream>
#include <string>

#include "markup/screenfiles/scnobj.h"

namespace {

SCN_HEAD_INFO PlainHead(char status) {
  SCN_HEAD_INFO head;
  head.kind = 0;
  head.code = "jp000000000000";
  head.status = status;
  return head;
}

bool Write(const std::string& folder, const char* name, const DScnObjC& scn) {
  std::string bytes;
  ScnSaveProblem problem;
  if (!scn.BuildBytes(bytes, &problem)) {
    std::fprintf(stderr, "make_program_scn: %s: a value does not fit its field\n", name);
    return false;
  }
  const std::string path = folder + "/" + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "make_program_scn: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

bool WritePlainScreen(const std::string& folder) {
  DScnObjC scn;
  scn.SetHeadInfo(PlainHead('1'));
  scn.SetFrameInfo(SCN_FRAME_INFO{});
  return Write(folder, "frame.scn", scn);
}

bool WriteRetryScreen(const std::string& folder) {
  DScnObjC scn;
  scn.SetHeadInfo(PlainHead('0'));
  scn.SetFrameInfo(SCN_FRAME_INFO{});
  FDScnAnswerC click;
  click.FormatPtr()->form_code = AnswerKindToFileCode(kClickAnswerKind);
  EXPANS_ITEM again;
  again.flag1 = 'Z';
  again.text1 = "yes";
  click.AddExpected(again);
  EXPANS_ITEM stop;
  stop.flag1 = 'n';
  stop.text1 = "no";
  click.AddExpected(stop);
  FDScnAnssC none;
  scn.SetAnswers(&none, &click);
  return Write(folder, "mirnrty.scn", scn);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_program_scn <output folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  return WritePlainScreen(folder) && WriteRetryScreen(folder) ? 0 : 1;
}
