# Installs the build tree into a fresh folder and runs the player-file checks of test_course on it:
#
#   cmake -DVT_BUILD_DIR=<build tree> -DVT_PREFIX=<scratch folder> -DVT_TEST_PROGRAM=<test_course>
#         -P installed_files.cmake
#
# The scratch folder is removed before and after; any failure fails the script.
foreach(var VT_BUILD_DIR VT_PREFIX VT_TEST_PROGRAM)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "installed_files.cmake: ${var} is not set")
  endif()
endforeach()
file(REMOVE_RECURSE "${VT_PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${VT_BUILD_DIR}" --prefix "${VT_PREFIX}"
                RESULT_VARIABLE installed OUTPUT_VARIABLE install_output ERROR_VARIABLE install_output)
if(NOT installed EQUAL 0)
  file(REMOVE_RECURSE "${VT_PREFIX}")
  message(FATAL_ERROR "cmake --install failed:\n${install_output}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "VT_PLAYER_TREE=${VT_PREFIX}"
                        "${VT_TEST_PROGRAM}" "--gtest_filter=PlayerFiles.*"
                RESULT_VARIABLE tested)
file(REMOVE_RECURSE "${VT_PREFIX}")
if(NOT tested EQUAL 0)
  message(FATAL_ERROR "the player files of the installation are not complete")
endif()
