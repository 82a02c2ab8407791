# The program's start-up loads none of the libraries it opens on first use, run by `make test` as
# startup.libraries_opened_on_first_use:
#
#   cmake -DVT_PROGRAM=<veltrin> -DVT_WEB_MODULE=<libvt_webengine.so> -P tests/cmake/startup_libraries_test.cmake
#
# Every library the dynamic loader maps at start costs every start of the program. The web engine
# (WebKitGTK through wxWebView) and the media library (libavformat) are opened by the commands that
# need them, so a link that brings one of them back into the program's own list (its NEEDED
# entries) fails here, naming it. The web view's module must lie beside the program, where the
# program looks for it, and must itself bring the web view.

cmake_minimum_required(VERSION 3.25)

find_program(READELF readelf REQUIRED)
get_filename_component(VT_PROGRAM "${VT_PROGRAM}" ABSOLUTE)
get_filename_component(VT_WEB_MODULE "${VT_WEB_MODULE}" ABSOLUTE)

function(needed_of file out)
  execute_process(COMMAND ${READELF} -d "${file}" RESULT_VARIABLE result OUTPUT_VARIABLE text ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "startup libraries: readelf cannot read ${file}: ${err}")
  endif()
  string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]]+\\]" lines "${text}")
  set(names "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^.*\\[([^]]+)\\]$" "\\1" name "${line}")
    list(APPEND names "${name}")
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

needed_of("${VT_PROGRAM}" program)
if(NOT program)
  message(FATAL_ERROR "startup libraries: ${VT_PROGRAM} names no shared libraries; not a program?")
endif()
set(problems "")
foreach(name IN LISTS program)
  if(name MATCHES "^lib(webkit2gtk|javascriptcoregtk|wx_gtk3u_webview|avformat|avutil|avcodec)")
    string(APPEND problems "  ${name}: opened on first use, must not be linked into the program\n")
  endif()
endforeach()

get_filename_component(program_dir "${VT_PROGRAM}" DIRECTORY)
get_filename_component(module_dir "${VT_WEB_MODULE}" DIRECTORY)
get_filename_component(module_name "${VT_WEB_MODULE}" NAME)
if(NOT module_dir STREQUAL program_dir)
  string(APPEND problems "  ${module_name} lies in ${module_dir}, not beside the program\n")
endif()
needed_of("${VT_WEB_MODULE}" module)
if(NOT module MATCHES "libwx_gtk3u_webview")
  string(APPEND problems "  ${module_name} does not bring wxWebView (its libraries: ${module})\n")
endif()

if(problems)
  message(FATAL_ERROR "startup libraries:\n${problems}")
endif()
message(STATUS "startup libraries: ${VT_PROGRAM} loads none of the libraries opened on first use")
