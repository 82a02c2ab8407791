# The program link check's own test (cmake/VtProgramLinks.cmake), run by `make test` as
# library_map.program_links_self_test:
#
#   cmake -DVT_SOURCE=<source tree> -DVT_WORK_DIR=<scratch folder> -P tests/cmake/program_links_test.cmake
#
# It configures small projects: a program that links only allowed libraries, also through
# another library, must configure; one that reaches a library outside the list through an allowed
# one must fail, naming that library. The same for a library's forbidden list: a library that
# reaches none of them configures, one that reaches one through another library fails, naming it.

cmake_minimum_required(VERSION 3.25)

function(configure_case name extra_link check expect_ok)
  set(dir "${VT_WORK_DIR}/${name}")
  file(REMOVE_RECURSE "${dir}")
  file(WRITE "${dir}/src/CMakeLists.txt" "
cmake_minimum_required(VERSION 3.25)
project(links_case NONE)
include(\"${VT_SOURCE}/cmake/VtProgramLinks.cmake\")
add_library(vt_low INTERFACE)
add_library(vt_high INTERFACE)
add_library(vt_mid INTERFACE)
target_link_libraries(vt_mid INTERFACE vt_low ${extra_link} SomeSystem::lib)
add_library(program INTERFACE)
target_link_libraries(program INTERFACE vt_mid)
${check}
")
  execute_process(COMMAND ${CMAKE_COMMAND} -S "${dir}/src" -B "${dir}/build"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expect_ok AND NOT result EQUAL 0)
    message(FATAL_ERROR "case ${name}: the check failed on allowed links:\n${out}${err}")
  endif()
  if(NOT expect_ok)
    if(result EQUAL 0)
      message(FATAL_ERROR "case ${name}: the check passed a link to vt_high")
    endif()
    if(NOT err MATCHES "program links vt_high \\(through vt_mid\\)")
      message(FATAL_ERROR "case ${name}: the failure does not name vt_high:\n${err}")
    endif()
  endif()
endfunction()

set(allowed_check "vt_check_program_links(program ALLOWED vt_mid vt_low)")
set(forbidden_check "vt_check_library_links(program FORBIDDEN vt_high vt_other)")
configure_case(allowed "" "${allowed_check}" TRUE)
configure_case(through_an_allowed_library "vt_high" "${allowed_check}" FALSE)
configure_case(none_forbidden "" "${forbidden_check}" TRUE)
configure_case(forbidden_through_a_library "vt_high" "${forbidden_check}" FALSE)
message(STATUS "program links: every case as expected")
