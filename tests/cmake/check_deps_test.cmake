# The library map check's own test, run by `make test` as library_map.dependencies_self_test:
#
#   cmake -DVT_CHECK_SCRIPT=<cmake/VtCheckDeps.cmake> -DVT_WORK_DIR=<scratch folder> \
#         -P tests/cmake/check_deps_test.cmake
#
# It writes a small tree shaped like ours (a RECURSE library, a library with a gui/ part, a
# library inside another library's folder, a folder of libraries without one of its own, tests,
# a program, a fuzz target, the table of command numbers) whose files use every allowed form,
# including those that look like problems to a careless reader. The clean tree must pass. Each
# further case adds one file with one fault to it and must fail with exactly one problem, reported
# with the expected file, line and text. So a check that always passes, always fails or reports
# the wrong place is caught.

cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED VT_CHECK_SCRIPT)
  get_filename_component(VT_CHECK_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/../../cmake/VtCheckDeps.cmake" ABSOLUTE)
endif()
if(NOT DEFINED VT_WORK_DIR)
  set(VT_WORK_DIR "${CMAKE_CURRENT_BINARY_DIR}/library_map_cases")
endif()

# Writes <text> into the file <path> under <root>.
function(put root path text)
  file(WRITE "${root}/${path}" "${text}")
endfunction()

# Writes the clean tree into <root>, replacing what was there.
function(write_clean_tree root)
  file(REMOVE_RECURSE "${root}")
  put("${root}" CMakeLists.txt [=[
# vt_library(decoy) in a comment is no call.
add_subdirectory(base)
add_subdirectory(core)
add_subdirectory(shelf)
add_subdirectory(content)
]=])
  put("${root}" base/CMakeLists.txt [=[
vt_library(base RECURSE DEPS ZLIB::ZLIB PkgConfig::CAIRO)
]=])
  put("${root}" base/base.h [=[
#pragma once
namespace vt {
class Base {
 public:
  Base();
  ~Base();
  int Code() const;
};
int Helper(int x);
}  // namespace vt
]=])
  put("${root}" base/base.cpp [=[
#include "base/base.h"
#include <string>
namespace vt {
Base::Base() = default;
Base::~Base() {}
int Base::Code() const { return 1; }
}  // namespace vt
int vt::Helper(int x) { return x; }
]=])
  put("${root}" base/text/enc.h [=[
#pragma once
struct Enc {
  int Width();
};
]=])
  put("${root}" base/text/enc.cpp [=[
#include "base/text/enc.h"
#include "base/base.h"
int Enc::Width() { return vt::Base().Code(); }
]=])
  put("${root}" base/gui/window.h [=[
#pragma once
class Window {
 public:
  void Show();
};
]=])
  put("${root}" base/gui/window.cpp [=[
#include "base/gui/window.h"
#include "base/base.h"
void Window::Show() {}
]=])
  # Below a RECURSE library's gui/ folder lies no library: the file is not checked.
  put("${root}" base/gui/skins/skin.cpp [=[
#include "shelf/shelf.h"
]=])
  put("${root}" core/CMakeLists.txt [=[
vt_library(core
           DEPS vt_base ${EXTRA_LIBS}  # and the system's
           GUI_DEPS vt_base_gui)
]=])
  put("${root}" core/model.h [=[
// The model. A class Page is only declared here; enum class Kind is no class of ours.
#pragma once
#include <string>
#include "base/base.h"
#include "base/text/enc.h"
class Page;
enum class Kind { kPlain, kRich };
template <class T>
class Holder {
 public:
  T Get() const;
};
class Model final : public vt::Base {
 public:
  struct Part {
    void Fix();
  };
  Model();
  ~Model();
  std::string Name() const;
  bool operator==(const Model& other) const;
  int Inline() const;
  static Model Make();
  [[nodiscard]] int Size() const;
};
inline int Model::Inline() const { return 1; }
]=])
  put("${root}" core/model.cpp [=[
#include "core/model.h"
#include "model.h"
#include <vector>

Model::Model() = default;
Model::~Model() {}

std::string
Model::Name() const { return "model"; }

void Model::Part::Fix() {}

bool Model::operator==(const Model& other) const { return true; }

template <class T>
T Holder<T>::Get() const { return T(); }

Model Model::Make() { return Model(); }
int Model::Size() const { return Enc().Width(); }
]=])
  # The table is the one place where command numbers are written.
  put("${root}" core/commandids.h [=[
#pragma once
inline constexpr int kCommandProperties = 33600;
inline constexpr int kCommandUndo = 57643;
]=])
  put("${root}" core/gui/view.h [=[
#pragma once
#include "base/gui/window.h"
#include "core/model.h"
class View : public Window {
 public:
  void Draw();
};
]=])
  put("${root}" core/gui/view.cpp [=[
#include "core/gui/view.h"
#include "core/model.h"
#include "base/gui/window.h"
#include "base/base.h"
void View::Draw() { Model::Make(); }
]=])
  put("${root}" shelf/CMakeLists.txt [=[
# vt_library(decoy DEPS vt_pics) in a comment is no call.
vt_library(shelf DEPS vt_core "vt_base" PkgConfig::X)
add_subdirectory(sub)
]=])
  put("${root}" shelf/shelf.h [=[
#pragma once
#include "core/model.h"
struct Shelf {
  void Put(const Model& m);
  int Count() const;
};
]=])
  put("${root}" shelf/shelf.cpp [=[
#include "shelf/shelf.h"
#include "shelf.h"
#include "base/base.h"
#include "core/model.h"
#include "generated/version.h"
#include <functional>

namespace {
// A class of this file only, named like a class of core/gui/.
struct View {
  int Width() const;
};
}  // namespace
int View::Width() const { return 0; }

// Calls at namespace scope, not definitions.
static const int kDefault = Model::Make().Size();
Model gTemplate(Model::Make());
const Model kFirst{Model::Make()};

void Shelf::Put(const Model& m) {
  Model::Make();
  vt::Base::Code();
}
int Shelf::Count() const { return vt::Base().Code(); }

// A member of a standard template, defined for a class of this folder.
std::size_t std::hash<Shelf>::operator()(const Shelf&) const noexcept { return 0; }

// No command numbers: a comment may say 33600, text is text, and hex, floating-point and
// separated numbers, numbers beside the range and parts of names are other things.
const char* kText = "33600 and '57643'";
const char kQuote = '"'; const int kAfterQuote = 32767;
const unsigned kMask = 0xE100u, kLow = 32767, kHigh = 60000, kLong = 123456;
const double kHalf = 32768.5, kTiny = 1e40000;
const long kSize = 40'000;
int Id33600() { return kCommandProperties; }
/*
 * 33601 in a block comment
 */
]=])
  put("${root}" shelf/sub/CMakeLists.txt [=[
vt_library(subshelf DEPS vt_shelf vt_core)
]=])
  put("${root}" shelf/sub/sub.h [=[
#pragma once
#include "shelf/shelf.h"
class SubShelf {
 public:
  void Fill(Shelf& s);
};
]=])
  put("${root}" shelf/sub/sub.cpp [=[
#include "shelf/sub/sub.h"
#include "shelf/shelf.h"
#include "core/model.h"
void SubShelf::Fill(Shelf& s) { s.Count(); }
]=])
  put("${root}" content/CMakeLists.txt [=[
add_subdirectory(pics)
]=])
  put("${root}" content/pics/CMakeLists.txt [=[
vt_library(pics DEPS vt_core vt_base)
]=])
  put("${root}" content/pics/pic.h [=[
#pragma once
class Pic {
 public:
  explicit Pic(int w);
};
]=])
  put("${root}" content/pics/pic.cpp [=[
#include "content/pics/pic.h"
#include "core/model.h"
#include "base/base.h"
Pic::Pic(int w) {}
]=])
  put("${root}" app/main.cpp [=[
#include "content/pics/pic.h"
#include "core/gui/view.h"
#include "shelf/sub/sub.h"
int main() { return 0; }
]=])
  put("${root}" fuzz/shelf_fuzz.cpp [=[
#include "content/pics/pic.h"
#include "shelf/shelf.h"
]=])
  put("${root}" tests/support/helper.h [=[
#pragma once
#include "core/model.h"
struct TempFolder {
  TempFolder();
  ~TempFolder();
};
]=])
  put("${root}" tests/support/helper.cpp [=[
#include "helper.h"
#include "shelf/shelf.h"
TempFolder::TempFolder() {}
TempFolder::~TempFolder() {}
]=])
  put("${root}" tests/shelf/shelf_test.cpp [=[
#include "shelf/shelf.h"
#include "core/model.h"
#include "base/text/enc.h"
#include "tests/support/helper.h"
]=])
  put("${root}" tests/shelf/sub/sub_test.cpp [=[
#include "shelf/sub/sub.h"
#include "base/base.h"
]=])
  put("${root}" tests/core/fakes.h [=[
#pragma once
struct FakeModel {
  int Size() const;
};
]=])
  put("${root}" tests/core/model_test.cpp [=[
#include "core/model.h"
#include "fakes.h"
#include "base/text/enc.h"
int FakeModel::Size() const { return 0; }
]=])
  put("${root}" tests/core/gui/view_test.cpp [=[
#include "core/gui/view.h"
#include "base/gui/window.h"
#include "base/text/enc.h"
]=])
  put("${root}" build/CMakeCache.txt [=[
# A build tree inside the source tree is skipped.
]=])
  put("${root}" build/gen/stray.cpp [=[
#include "content/pics/pic.h"
void Model::Grow() {}
]=])
  # `make test` configures its optimised tree while the check runs: CMake's first step makes
  # CMakeFiles/ and writes its compiler probes there, long before CMakeCache.txt exists.
  put("${root}" build-opt/build.log [=[
-- The C compiler identification is GNU
]=])
  put("${root}" build-opt/CMakeFiles/3.25.1/CompilerIdCXX/CMakeCXXCompilerId.cpp [=[
#include "content/pics/pic.h"
void Model::Grow() {}
]=])
  put("${root}" .cache/stray.cpp [=[
void Model::Grow() {}
]=])
endfunction()

# Runs the check on <root>; sets <rc_var> and <out_var> (stdout and stderr together).
function(run_check root rc_var out_var)
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DVT_ROOT=${root}" -P "${VT_CHECK_SCRIPT}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(${rc_var} "${rc}" PARENT_SCOPE)
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

# Records a failure of case <name> with the check's output.
function(case_failed name why out)
  set_property(GLOBAL APPEND PROPERTY library_map_failures "${name}")
  message("FAILED ${name}: ${why}\n--- output of the check:\n${out}---")
endfunction()

# The clean tree passes, counting every source file but those of the build tree and the hidden
# folder.
set(root "${VT_WORK_DIR}/clean")
write_clean_tree("${root}")
run_check("${root}" rc out)
set(expected "library map: 27 files of 5 libraries checked, no problems")
if(NOT rc EQUAL 0)
  case_failed(clean "result ${rc}, expected 0" "${out}")
else()
  string(FIND "${out}" "${expected}" at)
  if(at LESS 0)
    case_failed(clean "no \"${expected}\"" "${out}")
  endif()
endif()

# A tree without any library is an error, not a pass.
set(root "${VT_WORK_DIR}/empty")
file(REMOVE_RECURSE "${root}")
file(WRITE "${root}/src/main.cpp" "int main() { return 0; }\n")
run_check("${root}" rc out)
string(FIND "${out}" "no vt_library call in any CMakeLists.txt" at)
if(rc EQUAL 0 OR at LESS 0)
  case_failed(empty "result ${rc}, expected a failure naming the missing vt_library calls" "${out}")
endif()

# Case <name>: the clean tree plus <path> holding <text> fails with exactly the one problem
# <report>.
function(expect_problem name path text report)
  set(root "${VT_WORK_DIR}/${name}")
  write_clean_tree("${root}")
  file(WRITE "${root}/${path}" "${text}")
  run_check("${root}" rc out)
  string(FIND "${out}" "${report}\n" at)
  string(FIND "${out}" "library map: 1 problem(s) in 28 files" count_at)
  if(rc EQUAL 0)
    case_failed(${name} "result 0, expected a failure" "${out}")
  elseif(at LESS 0)
    case_failed(${name} "no \"${report}\"" "${out}")
  elseif(count_at LESS 0)
    case_failed(${name} "not exactly one problem" "${out}")
  endif()
endfunction()

# Includes: direct declaration required, sub-folder libraries are libraries of their own, gui/ is
# another library, headers are checked as sources are, tests reach only what their library links.
expect_problem(include_undeclared shelf/bad.cpp [=[
// Uses a picture without declaring pics.
#include "shelf/shelf.h"
#include "content/pics/pic.h"
]=] [=[shelf/bad.cpp:3: #include "content/pics/pic.h" uses library pics, which library shelf does not declare (DEPS of vt_library(shelf) in shelf/CMakeLists.txt)]=])
expect_problem(include_relative_path shelf/bad.cpp [=[
#include "../content/pics/pic.h"
]=] [=[shelf/bad.cpp:1: #include "../content/pics/pic.h" uses library pics, which library shelf does not declare (DEPS of vt_library(shelf) in shelf/CMakeLists.txt)]=])
expect_problem(include_reached_only_through_a_declared_library shelf/sub/bad.cpp [=[
#include "shelf/sub/sub.h"
  #  include "base/base.h"
]=] [=[shelf/sub/bad.cpp:2: #include "base/base.h" uses library base, which library subshelf does not declare (DEPS of vt_library(subshelf) in shelf/sub/CMakeLists.txt)]=])
expect_problem(include_library_of_a_sub_folder shelf/bad.cpp [=[
#include "shelf/sub/sub.h"
]=] [=[shelf/bad.cpp:1: #include "shelf/sub/sub.h" uses library subshelf, which library shelf does not declare (DEPS of vt_library(shelf) in shelf/CMakeLists.txt)]=])
expect_problem(include_gui_from_plain_code core/bad.cpp [=[
#include "core/model.h"
#include "core/gui/view.h"
]=] [=[core/bad.cpp:2: #include "core/gui/view.h" uses library core_gui, which library core does not declare (DEPS of vt_library(core) in core/CMakeLists.txt)]=])
expect_problem(include_undeclared_in_gui core/gui/bad.cpp [=[
#include "core/gui/view.h"
#include "shelf/shelf.h"
]=] [=[core/gui/bad.cpp:2: #include "shelf/shelf.h" uses library shelf, which library core_gui does not declare (DEPS or GUI_DEPS of vt_library(core) in core/CMakeLists.txt)]=])
expect_problem(include_undeclared_in_header content/pics/bad.h [=[
#pragma once
#include "shelf/shelf.h"
]=] [=[content/pics/bad.h:2: #include "shelf/shelf.h" uses library shelf, which library pics does not declare (DEPS of vt_library(pics) in content/pics/CMakeLists.txt)]=])
expect_problem(test_includes_a_library_it_does_not_link tests/core/bad_test.cpp [=[
#include "core/model.h"
#include "shelf/shelf.h"
]=] [=[tests/core/bad_test.cpp:2: #include "shelf/shelf.h" uses library shelf, which test_core does not link: vt_core does not reach it through the DEPS and GUI_DEPS in core/CMakeLists.txt and the files they name]=])
expect_problem(plain_test_includes_gui tests/core/bad_test.cpp [=[
#include "base/gui/window.h"
]=] [=[tests/core/bad_test.cpp:1: #include "base/gui/window.h" uses library base_gui, which test_core does not link: vt_core does not reach it through the DEPS and GUI_DEPS in core/CMakeLists.txt and the files they name]=])

expect_problem(gui_test_includes_a_library_it_does_not_link tests/core/gui/bad_test.cpp [=[
#include "core/gui/view.h"
#include "shelf/shelf.h"
]=] [=[tests/core/gui/bad_test.cpp:2: #include "shelf/shelf.h" uses library shelf, which test_core_gui does not link: vt_core_gui does not reach it through the DEPS and GUI_DEPS in core/CMakeLists.txt and the files they name]=])

# Method definitions outside the folder of the class's header, in every written form.
expect_problem(method_in_another_folder shelf/extra.cpp [=[
#include "core/model.h"

void Model::Grow() {}
]=] [=[shelf/extra.cpp:3: Model::Grow is defined outside core/, the folder of core/model.h that declares class Model]=])
expect_problem(return_type_on_the_line_above shelf/extra.cpp [=[
std::vector<int>
Model::Parts() const {
  return {};
}
]=] [=[shelf/extra.cpp:2: Model::Parts is defined outside core/, the folder of core/model.h that declares class Model]=])
expect_problem(constructor_in_a_namespace content/pics/extra.cpp [=[
namespace vt {
Base::Base(int code) {}
}  // namespace vt
]=] [=[content/pics/extra.cpp:2: Base::Base is defined outside base/, the folder of base/base.h that declares class Base]=])
expect_problem(destructor_with_its_namespace content/pics/extra.cpp [=[
vt::Base::~Base() {}
]=] [=[content/pics/extra.cpp:1: Base::~Base is defined outside base/, the folder of base/base.h that declares class Base]=])
expect_problem(nested_class shelf/extra.cpp [=[
void Model::Part::Fix() {}
]=] [=[shelf/extra.cpp:1: Model::Part::Fix is defined outside core/, the folder of core/model.h that declares class Model]=])
expect_problem(operator shelf/extra.cpp [=[
bool Model::operator==(const Model& other) const { return false; }
]=] [=[shelf/extra.cpp:1: Model::operator is defined outside core/, the folder of core/model.h that declares class Model]=])
expect_problem(template_class shelf/extra.cpp [=[
template <class T>
T Holder<T>::Get() const { return T(); }
]=] [=[shelf/extra.cpp:2: Holder::Get is defined outside core/, the folder of core/model.h that declares class Holder]=])
expect_problem(gui_sub_folder_is_another_folder core/gui/extra.cpp [=[
std::string Model::Name() const { return ""; }
]=] [=[core/gui/extra.cpp:1: Model::Name is defined outside core/, the folder of core/model.h that declares class Model]=])
expect_problem(inline_in_another_header shelf/extra.h [=[
#pragma once
inline int Model::Inline() const { return 2; }
]=] [=[shelf/extra.h:2: Model::Inline is defined outside core/, the folder of core/model.h that declares class Model]=])
expect_problem(test_helper_in_another_test_folder tests/shelf/extra.cpp [=[
TempFolder::TempFolder() {}
]=] [=[tests/shelf/extra.cpp:1: TempFolder::TempFolder is defined outside tests/support/, the folder of tests/support/helper.h that declares class TempFolder]=])

# Command numbers written as literals outside the table, in product code and in tests.
expect_problem(command_number_literal shelf/bad.cpp [=[
#include "core/model.h"
int Offer() { return 33600; }  // the properties
]=] [=[shelf/bad.cpp:2: the command number 33600 is written as a literal; use its name from core/commandids.h]=])
expect_problem(command_number_literal_in_a_test tests/core/bad_test.cpp [=[
#include "core/model.h"
const char* kName = "undo";
void Press(unsigned);
void Undo() { Press(57643u); }
]=] [=[tests/core/bad_test.cpp:4: the command number 57643 is written as a literal; use its name from core/commandids.h]=])

get_property(failures GLOBAL PROPERTY library_map_failures)
if(failures)
  list(LENGTH failures count)
  list(JOIN failures ", " names)
  message(FATAL_ERROR "library map self test: ${count} case(s) failed: ${names}")
endif()
message(STATUS "library map self test: every case passed")
