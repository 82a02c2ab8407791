# Run at install time: writes the shared settings file and the desktop entry with the folders of
# the installation tree (CMAKE_INSTALL_PREFIX as the install knows it, --prefix included).
# VT_SOURCE_DIR is set by the install rule.
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
# The settings name folders in the program's internal form: "\" separators.
string(REPLACE "/" "\\" VT_SYSTEM_FOLDER "${CMAKE_INSTALL_PREFIX}/system")
configure_file("${VT_SOURCE_DIR}/resources/share/yelvo/vtnedit.ini.in" "${root}/share/yelvo/vtnedit.ini" @ONLY
               NEWLINE_STYLE CRLF)
set(VT_BIN_FOLDER "${CMAKE_INSTALL_PREFIX}/bin")
configure_file("${VT_SOURCE_DIR}/resources/veltrin.desktop.in" "${root}/share/applications/veltrin.desktop" @ONLY)
message(STATUS "Installing: ${root}/share/yelvo/vtnedit.ini")
message(STATUS "Installing: ${root}/share/applications/veltrin.desktop")
