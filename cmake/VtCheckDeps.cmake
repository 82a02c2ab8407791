# The library map check, run by `make test` as library_map.dependencies:
#
#   cmake -DVT_ROOT=<source tree> -P cmake/VtCheckDeps.cmake
#
# (VT_ROOT defaults to the tree this script lies in.) It reads the libraries and what each may use
# from the vt_library(<name> [RECURSE] DEPS ... GUI_DEPS ...) calls in the tree's CMakeLists.txt
# files (cmake/VtLibrary.cmake), so it follows the build instead of a list of its own. Only vt_*
# entries name project libraries; the others (ZLIB::ZLIB, PkgConfig::X, ${VAR}) are system
# libraries and play no part.
#
# Which library a file belongs to: the nearest folder above it that calls vt_library. Files
# directly in that folder belong to <name>, files in its gui/ to <name>_gui; files deeper down
# belong to <name> only with RECURSE, and never below gui/. A sub-folder with a library of its own
# is not part of the library above it (markup/screenfiles/ is screenfiles, not markup).
#
# Rule 1, includes. Every #include "..." of a header that belongs to a library must name
#   - in a file of <name>: <name> itself or a library that its DEPS name. The declaration must be
#     direct; reaching a library through a declared one is not enough, since the build would
#     break as soon as that one stopped using it;
#   - in a file of <name>_gui: <name>_gui, <name>, or a library that DEPS or GUI_DEPS name;
#   - in a test under tests/<folder>/ (the program test_<name> linked with vt_<name>, <folder>
#     being that library's folder) or tests/<folder>/gui/ (test_<name>_gui): that library or any
#     library it reaches through DEPS and GUI_DEPS, because the test program links all of them.
#   Headers of no library (tests/ helpers, generated ones) and <...> includes are not checked.
#   Files of no library outside those test folders (app/, converter/, fuzz/, bench/,
#   tests/support/) are programs or shared test helpers: they link what they need and may
#   include any header.
# Rule 2, method definitions. A Class::method defined at namespace scope must lie in the folder
#   of the header that declares `class Class {` or `struct Class {` (a gui/ sub-folder is another
#   folder). Definitions are found by text: a line that starts at column 0 with the qualified name,
#   or with a return type followed by it, and then "(". Lines indented inside function bodies
#   (calls, static members) never count. In Outer::Inner::f the class is Outer; leading namespaces
#   (vt::Outer::f) are skipped; names no header declares (std::hash<T>::operator(), free functions
#   of a namespace) and classes that the .cpp itself declares are not checked.
# Rule 3, command numbers. The program's command numbers are named once, in core/commandids.h;
#   menus, bars, the enable-state rules, the routing and the tests use the names. A decimal
#   integer literal from 32768 to 59999 (the command range) anywhere else in a source file is
#   taken for a command number written by hand and fails. What is not code does not count:
#   comments, string and character literals. Nor do hex literals, floating-point literals and
#   numbers with digit separators, which is how a size or a coordinate of that range is written
#   when it must be (or as an expression of named values, as kMaxWindowCoordinate + 1000).
#
# Each problem is printed as "<file>:<line>: ..." and any problem makes the script fail.

cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED VT_ROOT)
  get_filename_component(VT_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()
get_filename_component(VT_ROOT "${VT_ROOT}" ABSOLUTE)
if(NOT IS_DIRECTORY "${VT_ROOT}")
  message(FATAL_ERROR "library map: ${VT_ROOT} is not a folder")
endif()

set(source_pattern "\\.(cpp|cc|cxx|h|hh|hpp|hxx|inl|ipp)$")
set(header_pattern "\\.(h|hh|hpp|hxx)$")

# ---- The tree's sources and CMakeLists.txt files. Hidden folders and build trees at the top are
# skipped. A build tree is a folder with a CMakeCache.txt or a CMakeFiles folder: `make test`
# configures its optimised tree while this check runs, and CMake writes its compiler probes (C++
# sources) into CMakeFiles/ long before the cache exists. The test is made again after the glob,
# as the tree may have begun between the first test and the glob; CMakeFiles/ comes first of all
# that CMake writes, so a glob that saw any of it is followed by a test that sees the folder.
set(sources "")
set(cmakelists "")
if(EXISTS "${VT_ROOT}/CMakeLists.txt")
  list(APPEND cmakelists CMakeLists.txt)
endif()
file(GLOB entries RELATIVE "${VT_ROOT}" "${VT_ROOT}/*")
foreach(entry IN LISTS entries)
  set(path "${VT_ROOT}/${entry}")
  if(entry MATCHES "^\\.")
    continue()
  elseif(IS_DIRECTORY "${path}")
    if(EXISTS "${path}/CMakeCache.txt" OR IS_DIRECTORY "${path}/CMakeFiles")
      continue()
    endif()
    file(GLOB_RECURSE found_sources RELATIVE "${VT_ROOT}"
         "${path}/*.cpp" "${path}/*.cc" "${path}/*.cxx" "${path}/*.h" "${path}/*.hh"
         "${path}/*.hpp" "${path}/*.hxx" "${path}/*.inl" "${path}/*.ipp")
    file(GLOB_RECURSE found_lists RELATIVE "${VT_ROOT}" "${path}/CMakeLists.txt")
    if(EXISTS "${path}/CMakeCache.txt" OR IS_DIRECTORY "${path}/CMakeFiles")
      continue()
    endif()
    list(APPEND sources ${found_sources})
    list(APPEND cmakelists ${found_lists})
  elseif(entry MATCHES "${source_pattern}")
    list(APPEND sources "${entry}")
  endif()
endforeach()
list(SORT sources)

# ---- The libraries. For each <name>: LIB_RECURSE.<name>, LIB_DEPS.<name> and LIB_GUIDEPS.<name>
# (library names without "vt_") and LIB_FILE.<name> (its CMakeLists.txt); FOLDER_LIB.<folder> names
# the library of a folder, GUI_OF.<name>_gui the library of a GUI one.
set(libraries "")
foreach(cml IN LISTS cmakelists)
  file(READ "${VT_ROOT}/${cml}" text)
  string(REGEX REPLACE "#[^\n]*" "" text "${text}")
  string(REGEX MATCHALL "(^|[^A-Za-z0-9_])vt_library[ \t\r\n]*\\([^)]*\\)" calls "${text}")
  list(LENGTH calls count)
  if(count EQUAL 0)
    continue()
  elseif(count GREATER 1)
    message(FATAL_ERROR "library map: ${cml} calls vt_library more than once; a folder holds one library")
  endif()
  get_filename_component(folder "${cml}" DIRECTORY)
  string(REGEX REPLACE "^.*vt_library[ \t\r\n]*\\((.*)\\)$" "\\1" args "${calls}")
  string(REGEX REPLACE "[ \t\r\n]+" ";" args "${args}")
  set(name "")
  set(recurse OFF)
  set(section "")
  set(deps "")
  set(guideps "")
  foreach(arg IN LISTS args)
    string(REGEX REPLACE "^\"(.*)\"$" "\\1" arg "${arg}")
    if(arg STREQUAL "")
      continue()
    elseif(name STREQUAL "")
      set(name "${arg}")
    elseif(arg STREQUAL "RECURSE")
      set(recurse ON)
    elseif(arg STREQUAL "DEPS")
      set(section deps)
    elseif(arg STREQUAL "GUI_DEPS")
      set(section guideps)
    elseif(section AND arg MATCHES "^vt_(.+)$")
      list(APPEND ${section} "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  if(name STREQUAL "")
    message(FATAL_ERROR "library map: ${cml} calls vt_library without a name")
  endif()
  if(name IN_LIST libraries)
    message(FATAL_ERROR "library map: library ${name} is declared in ${cml} and ${LIB_FILE.${name}}")
  endif()
  list(APPEND libraries "${name}")
  set("LIB_RECURSE.${name}" ${recurse})
  set("LIB_DEPS.${name}" "${deps}")
  set("LIB_GUIDEPS.${name}" "${guideps}")
  set("LIB_FILE.${name}" "${cml}")
  set("FOLDER_LIB.${folder}" "${name}")
  set("GUI_OF.${name}_gui" "${name}")
endforeach()
if(NOT libraries)
  message(FATAL_ERROR "library map: no vt_library call in any CMakeLists.txt under ${VT_ROOT}")
endif()

# The library whose sources include the files of <dir> ("" when none).
function(vt_library_of_folder dir out_var)
  set(d "${dir}")
  set(rest "")
  while(TRUE)
    if(DEFINED "FOLDER_LIB.${d}")
      set(lib "${FOLDER_LIB.${d}}")
      if(rest STREQUAL "")
        set(${out_var} "${lib}" PARENT_SCOPE)
      elseif(rest STREQUAL "gui")
        set(${out_var} "${lib}_gui" PARENT_SCOPE)
      elseif(LIB_RECURSE.${lib} AND NOT rest MATCHES "^gui/")
        set(${out_var} "${lib}" PARENT_SCOPE)
      else()
        set(${out_var} "" PARENT_SCOPE)
      endif()
      return()
    endif()
    if(d STREQUAL "")
      break()
    endif()
    get_filename_component(leaf "${d}" NAME)
    get_filename_component(d "${d}" DIRECTORY)
    if(rest STREQUAL "")
      set(rest "${leaf}")
    else()
      set(rest "${leaf}/${rest}")
    endif()
  endwhile()
  set(${out_var} "" PARENT_SCOPE)
endfunction()

# The libraries a test program of <lib> links: <lib> and all it reaches through DEPS and GUI_DEPS.
function(vt_reachable lib out_var)
  set(seen "${lib}")
  set(queue "${lib}")
  while(queue)
    list(POP_FRONT queue node)
    set(next "")
    if(DEFINED "GUI_OF.${node}")
      set(base "${GUI_OF.${node}}")
      set(next "${base};${LIB_GUIDEPS.${base}}")
    elseif(DEFINED "LIB_DEPS.${node}")
      set(next "${LIB_DEPS.${node}}")
    endif()
    foreach(n IN LISTS next)
      if(NOT n IN_LIST seen)
        list(APPEND seen "${n}")
        list(APPEND queue "${n}")
      endif()
    endforeach()
  endwhile()
  set(${out_var} "${seen}" PARENT_SCOPE)
endfunction()

# The line number of the first line of <src> that is <text>.
function(vt_line_of src text out_var)
  file(READ "${VT_ROOT}/${src}" content)
  string(FIND "${content}" "${text}" pos)
  if(NOT pos EQUAL 0)
    string(FIND "${content}" "\n${text}" pos)
    if(pos LESS 0)
      set(${out_var} "?" PARENT_SCOPE)
      return()
    endif()
    math(EXPR pos "${pos} + 1")
  endif()
  string(SUBSTRING "${content}" 0 ${pos} before)
  string(REGEX REPLACE "[^\n]+" "" newlines "${before}")
  string(LENGTH "${newlines}" line)
  math(EXPR line "${line} + 1")
  set(${out_var} ${line} PARENT_SCOPE)
endfunction()

# ---- Every folder's library (OWNER.<dir>) and, for tests/<folder>[/gui], the tested library
# (TESTED.<dir>); every source file is known by FILE.<path>.
set(dirs "")
foreach(src IN LISTS sources)
  set("FILE.${src}" 1)
  get_filename_component(dir "${src}" DIRECTORY)
  list(APPEND dirs "${dir}")
endforeach()
list(REMOVE_DUPLICATES dirs)
foreach(dir IN LISTS dirs)
  vt_library_of_folder("${dir}" owner)
  set("OWNER.${dir}" "${owner}")
  set(tested "")
  if(NOT owner AND dir MATCHES "^tests/(.+)$")
    set(inner "${CMAKE_MATCH_1}")
    if(DEFINED "FOLDER_LIB.${inner}")
      set(tested "${FOLDER_LIB.${inner}}")
    elseif(inner MATCHES "^(.+)/gui$")
      # (${CMAKE_MATCH_1} in the same if() would be expanded before the match sets it.)
      if(DEFINED "FOLDER_LIB.${CMAKE_MATCH_1}")
        set(tested "${FOLDER_LIB.${CMAKE_MATCH_1}}_gui")
      endif()
    endif()
  endif()
  set("TESTED.${dir}" "${tested}")
endforeach()

set(problems 0)

# ---- Rule 1: includes.
foreach(src IN LISTS sources)
  get_filename_component(dir "${src}" DIRECTORY)
  set(owner "${OWNER.${dir}}")
  set(tested "${TESTED.${dir}}")
  if(owner)
    if(NOT DEFINED "ALLOWED.${owner}")
      if(DEFINED "GUI_OF.${owner}")
        set(base "${GUI_OF.${owner}}")
        set("ALLOWED.${owner}" "${owner};${base};${LIB_DEPS.${base}};${LIB_GUIDEPS.${base}}")
      else()
        set("ALLOWED.${owner}" "${owner};${LIB_DEPS.${owner}}")
      endif()
    endif()
    set(allowed "${ALLOWED.${owner}}")
  elseif(tested)
    if(NOT DEFINED "REACHABLE.${tested}")
      vt_reachable("${tested}" "REACHABLE.${tested}")
    endif()
    set(allowed "${REACHABLE.${tested}}")
  else()
    continue()
  endif()
  file(STRINGS "${VT_ROOT}/${src}" lines ENCODING UTF-8
       REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "\"([^\"]+)\"" quoted "${line}")
    set(inc "${CMAKE_MATCH_1}")
    # As the compiler does: beside the including file first, then from the tree's root.
    if(dir STREQUAL "")
      set(target "${inc}")
    else()
      set(target "${dir}/${inc}")
    endif()
    cmake_path(NORMAL_PATH target)
    if(NOT DEFINED "FILE.${target}")
      set(target "${inc}")
      cmake_path(NORMAL_PATH target)
      if(NOT DEFINED "FILE.${target}")
        continue()
      endif()
    endif()
    get_filename_component(target_dir "${target}" DIRECTORY)
    set(used "${OWNER.${target_dir}}")
    if(NOT used OR used IN_LIST allowed)
      continue()
    endif()
    vt_line_of("${src}" "${line}" at)
    if(owner)
      if(DEFINED "GUI_OF.${owner}")
        set(base "${GUI_OF.${owner}}")
        set(where "DEPS or GUI_DEPS of vt_library(${base}) in ${LIB_FILE.${base}}")
      else()
        set(where "DEPS of vt_library(${owner}) in ${LIB_FILE.${owner}}")
      endif()
      message("${src}:${at}: #include \"${inc}\" uses library ${used}, which library ${owner} "
              "does not declare (${where})")
    else()
      if(DEFINED "GUI_OF.${tested}")
        set(base "${GUI_OF.${tested}}")
      else()
        set(base "${tested}")
      endif()
      message("${src}:${at}: #include \"${inc}\" uses library ${used}, which test_${tested} does "
              "not link: vt_${tested} does not reach it through the DEPS and GUI_DEPS in "
              "${LIB_FILE.${base}} and the files they name")
    endif()
    math(EXPR problems "${problems} + 1")
  endforeach()
endforeach()

# ---- Rule 2: method definitions. First the classes that headers declare (DECL_DIRS.<class>,
# DECL_HEADERS.<class>), the classes each other file declares for itself (LOCAL.<file>) and the
# namespace names (NAMESPACE.<name>).
foreach(src IN LISTS sources)
  get_filename_component(dir "${src}" DIRECTORY)
  file(STRINGS "${VT_ROOT}/${src}" lines ENCODING UTF-8 REGEX "(class|struct|namespace)[ \t]")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "//.*$" "" code "${line}")
    if(code MATCHES "^[ \t]*\\*")
      continue()
    endif()
    string(REGEX MATCHALL "namespace[ \t]+[A-Za-z_][A-Za-z0-9_:]*" spaces "${code}")
    foreach(space IN LISTS spaces)
      string(REGEX REPLACE "^namespace[ \t]+" "" space "${space}")
      string(REPLACE "::" ";" space "${space}")
      foreach(part IN LISTS space)
        set("NAMESPACE.${part}" 1)
      endforeach()
    endforeach()
    string(REGEX MATCHALL
           "(^|[^A-Za-z0-9_])(class|struct)[ \t]+[A-Za-z_][A-Za-z0-9_]*([ \t]+final)?[ \t]*(:[^:]|:$|{|$)"
           found "${code}")
    foreach(decl IN LISTS found)
      string(REGEX MATCH "(class|struct)[ \t]+([A-Za-z_][A-Za-z0-9_]*)" decl "${decl}")
      set(class "${CMAKE_MATCH_2}")
      if(code MATCHES "enum[ \t]+(class|struct)[ \t]+${class}([^A-Za-z0-9_]|$)")
        continue()
      endif()
      if(src MATCHES "${header_pattern}")
        if(NOT dir IN_LIST "DECL_DIRS.${class}")
          list(APPEND "DECL_DIRS.${class}" "${dir}")
        endif()
        list(APPEND "DECL_HEADERS.${class}" "${src}")
      else()
        list(APPEND "LOCAL.${src}" "${class}")
      endif()
    endforeach()
  endforeach()
endforeach()

set(not_a_definition "^(return|co_return|co_yield|throw|else|case|goto|using|typedef|friend|new|delete)([^A-Za-z0-9_]|$)")
foreach(src IN LISTS sources)
  get_filename_component(dir "${src}" DIRECTORY)
  file(STRINGS "${VT_ROOT}/${src}" lines ENCODING UTF-8
       REGEX "^[A-Za-z_~][^=;(]*::[ \t]*(~?[A-Za-z_][A-Za-z0-9_]*|operator[^(]*)[ \t]*\\(")
  foreach(line IN LISTS lines)
    # The text before the parameter list: return type and qualified name.
    string(REGEX REPLACE "\\(.*$" "" head "${line}")
    string(REGEX REPLACE "operator.*$" "operator" head "${head}")
    while(head MATCHES "<[^<>]*>")
      string(REGEX REPLACE "<[^<>]*>" "" head "${head}")
    endwhile()
    if(head MATCHES "[{}=,<>]" OR head MATCHES "${not_a_definition}")
      continue()
    endif()
    string(REGEX MATCH "([A-Za-z_][A-Za-z0-9_]*[ \t]*::[ \t]*)+~?[A-Za-z_][A-Za-z0-9_]*[ \t]*$"
           name "${head}")
    string(REGEX REPLACE "[ \t]" "" name "${name}")
    string(REPLACE "::" ";" parts "${name}")
    list(POP_BACK parts method)
    while(parts)
      list(GET parts 0 first)
      if(DEFINED "NAMESPACE.${first}" AND NOT DEFINED "DECL_DIRS.${first}")
        list(POP_FRONT parts)
      else()
        break()
      endif()
    endwhile()
    if(NOT parts)
      continue()
    endif()
    list(GET parts 0 class)
    list(JOIN parts "::" name)
    string(APPEND name "::${method}")
    if(NOT DEFINED "DECL_DIRS.${class}" OR dir IN_LIST "DECL_DIRS.${class}"
       OR class IN_LIST "LOCAL.${src}")
      continue()
    endif()
    vt_line_of("${src}" "${line}" at)
    list(JOIN "DECL_HEADERS.${class}" ", " headers)
    list(JOIN "DECL_DIRS.${class}" "/, " folders)
    message("${src}:${at}: ${name} is defined outside ${folders}/, the folder of ${headers} "
            "that declares class ${class}")
    math(EXPR problems "${problems} + 1")
  endforeach()
endforeach()

# ---- Rule 3: command numbers written as literals outside the table.
set(command_table "core/commandids.h")
# A number of the command range standing alone: not part of a name, a hex or floating-point
# literal, or a number with digit separators.
set(command_number "(3276[89]|327[7-9][0-9]|32[89][0-9][0-9]|3[3-9][0-9][0-9][0-9]|[45][0-9][0-9][0-9][0-9])")
set(command_literal "(^|[^A-Za-z0-9_.'])${command_number}[uUlL]*([^A-Za-z0-9_.']|$)")
foreach(src IN LISTS sources)
  if(src STREQUAL command_table)
    continue()
  endif()
  file(STRINGS "${VT_ROOT}/${src}" lines ENCODING UTF-8 REGEX "${command_literal}")
  foreach(line IN LISTS lines)
    # Only code counts: a line inside a block comment, string and character literals, comments.
    if(line MATCHES "^[ \t]*(\\*|/\\*)")
      continue()
    endif()
    string(REGEX REPLACE "\"([^\"\\\\]|\\\\.)*\"" "\"\"" code "${line}")
    string(REGEX REPLACE "'([^'\\\\]|\\\\.)+'" "' '" code "${code}")
    string(REGEX REPLACE "/\\*.*\\*/" "" code "${code}")
    string(REGEX REPLACE "//.*$" "" code "${code}")
    if(NOT code MATCHES "${command_literal}")
      continue()
    endif()
    set(number "${CMAKE_MATCH_2}")
    vt_line_of("${src}" "${line}" at)
    message("${src}:${at}: the command number ${number} is written as a literal; use its name from "
            "${command_table}")
    math(EXPR problems "${problems} + 1")
  endforeach()
endforeach()

list(LENGTH sources file_count)
list(LENGTH libraries library_count)
if(problems GREATER 0)
  message(FATAL_ERROR "library map: ${problems} problem(s) in ${file_count} files")
endif()
message(STATUS "library map: ${file_count} files of ${library_count} libraries checked, no problems")
