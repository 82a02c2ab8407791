# vt_library(<name> [RECURSE] [DEPS libs...] [GUI_DEPS libs...])
#
# Builds the folder's *.cpp into the static library vt_<name>, and, when VT_GUI is on, the folder's
# gui/*.cpp into vt_<name>_gui, which links vt_<name> and wxWidgets. DEPS names every library whose
# headers the folder's files include, GUI_DEPS every further one that gui/ includes: the include
# check of `make test` (cmake/VtCheckDeps.cmake) reads these lists. Sub-folders that hold libraries
# of their own are not part of this one; RECURSE takes the sources of every sub-folder but gui/
# (the platform layer keeps its pieces in sub-folders of one library).
function(vt_library name)
  cmake_parse_arguments(A "RECURSE" "" "DEPS;GUI_DEPS" ${ARGN})
  if(A_RECURSE)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/gui/")
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  file(GLOB gui_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/gui/*.cpp)
  add_library(vt_${name} STATIC ${srcs})
  target_include_directories(vt_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(vt_${name} PUBLIC ${A_DEPS})
  set_property(GLOBAL APPEND PROPERTY VT_LIBRARIES vt_${name})
  if(VT_GUI AND gui_srcs)
    add_library(vt_${name}_gui STATIC ${gui_srcs})
    target_link_libraries(vt_${name}_gui PUBLIC vt_${name} vt_wx ${A_GUI_DEPS})
    set_property(GLOBAL APPEND PROPERTY VT_GUI_LIBRARIES vt_${name}_gui)
  endif()
endfunction()

# vt_program_module(<name> SOURCES files... LINKS libs... FOR <library>)
#
# A module of the program: a shared object that lies in the program folder (VT_BIN_DIR) and that
# the library <library> opens there when first needed, so that the large libraries it links are
# not loaded at start-up. The library's users build it with them.
function(vt_program_module name)
  cmake_parse_arguments(M "" "FOR" "SOURCES;LINKS" ${ARGN})
  add_library(${name} MODULE ${M_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${M_LINKS})
  set_target_properties(${name} PROPERTIES PREFIX "lib" LIBRARY_OUTPUT_DIRECTORY ${VT_BIN_DIR}
                                           CXX_VISIBILITY_PRESET hidden)
  add_dependencies(${M_FOR} ${name})
endfunction()
