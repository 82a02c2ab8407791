# The program's start-up loads none of the libraries it opens on first use, run by `make test` as
# startup.libraries_opened_on_first_use:
#
#   cmake -DVT_PROGRAM=<veltrin> -DVT_WEB_MODULE=<libvt_webengine.so>
#         -DVT_MOVIE_MODULE=<libvt_movieplayer.so> -P tests/cmake/startup_libraries_test.cmake
#
# Every library the dynamic loader maps at start costs every start of the program. The web engine
# (WebKitGTK through wxWebView), the movie player (GStreamer through wx's media control), the
# media library (libavformat), the SVG library (librsvg) and the page server's library
# (libmicrohttpd) are opened by the commands that need them, so a link that brings one of them
# back into the program's own list (its NEEDED entries) fails here, naming it. The web view's and the movie player's modules must
# lie beside the program, where the program looks for them, and must themselves bring the web view
# and the media control.

cmake_minimum_required(VERSION 3.25)

find_program(READELF readelf REQUIRED)
get_filename_component(VT_PROGRAM "${VT_PROGRAM}" ABSOLUTE)
get_filename_component(VT_WEB_MODULE "${VT_WEB_MODULE}" ABSOLUTE)
get_filename_component(VT_MOVIE_MODULE "${VT_MOVIE_MODULE}" ABSOLUTE)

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
  if(name MATCHES "^lib(webkit2gtk|javascriptcoregtk|wx_gtk3u_webview|wx_gtk3u_media|gst|avformat|avutil|avcodec|microhttpd|rsvg)")
    string(APPEND problems "  ${name}: opened on first use, must not be linked into the program\n")
  endif()
endforeach()

get_filename_component(program_dir "${VT_PROGRAM}" DIRECTORY)
foreach(kind web movie)
  if(kind STREQUAL "web")
    set(module_file "${VT_WEB_MODULE}")
    set(brings "libwx_gtk3u_webview")
    set(what "wxWebView")
  else()
    set(module_file "${VT_MOVIE_MODULE}")
    set(brings "libwx_gtk3u_media")
    set(what "wx's media control")
  endif()
  get_filename_component(module_dir "${module_file}" DIRECTORY)
  get_filename_component(module_name "${module_file}" NAME)
  if(NOT module_dir STREQUAL program_dir)
    string(APPEND problems "  ${module_name} lies in ${module_dir}, not beside the program\n")
  endif()
  needed_of("${module_file}" module)
  if(NOT module MATCHES "${brings}")
    string(APPEND problems "  ${module_name} does not bring ${what} (its libraries: ${module})\n")
  endif()
endforeach()

if(problems)
  message(FATAL_ERROR "startup libraries:\n${problems}")
endif()
message(STATUS "startup libraries: ${VT_PROGRAM} loads none of the libraries opened on first use")
