// A course of one screen, d0000001, in a fresh temporary folder with settings of its own: what the
// screen benchmarks open. The course access, the screen file kinds and the frame kinds are
// installed, and message boxes go to `quiet`, so that a benchmark measures only its own work.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_once.h"
#include "core/appenv.h"
#include "core/appprofile.h"
#include "markup/screenfiles/filekinds.h"
#include "markup/screenfiles/screenupkeep.h"
#include "platform/fs/fs.h"
#include "platform/ui/message_ui.h"
#include "screen/framekinds.h"
#include "storage/course_access.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"

namespace bench_once {

// The program's form of a native path.
inline std::string Internal(const std::filesystem::path& p) {
  std::string internal;
  platform::fs::FromNative(p.string(), internal);
  return internal;
}

// Makes the course below a new folder named after `name` and opens it; the folder, or an empty
// path (said on stderr) when the course could not be made. The screen's page is the caller's.
inline std::filesystem::path MakeOneScreenCourse(const char* name, platform::ui::RecordingMessageUi& quiet) {
  namespace sfs = std::filesystem;
  const sfs::path root = sfs::temp_directory_path() / (std::string(name) + "_" + bench_once::UniqueTag());
  sfs::create_directories(root / "course" / "d0000001");
  WriteFile((root / "vtnedit.ini").c_str(), "[SYSTEM]\r\n");
  WriteFile((root / "Veltrin.ini").c_str(), "");
  SetProfilePath(Internal(root / "Veltrin.ini"));
  WriteFile((root / "course" / "course.cap").c_str(), "[COMMON]\r\nCOURSE=bench\r\n");
  platform::ui::SetMessageUi(&quiet);
  static MaterialCourseAccessC access{GetMaterialMan(), GetFileManager()};
  GetAppEnv().SetCourseAccess(&access);
  RegisterScreenFileKinds(GetFileManager());
  RegisterFrameKinds();
  if (!GetMaterialMan().SetCourseFolder(Internal(root / "course" / "course.cap")) ||
      !CreateScreenControlFile("d0000001")) {
    std::fprintf(stderr, "the course could not be made\n");
    return {};
  }
  return root;
}

}  // namespace bench_once
