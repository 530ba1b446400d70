# The Wine prefix of a build whose tests run under Wine (the cross build's
# emulator): the prefix that WINEPREFIX names where it is set, and the
# build's own, wineprefix in the build folder, where it is not. CTest reads
# wine_prefix_ctest.cmake.in, filled in for the build, before it lists the
# tests; the test executables are listed through Wine, so that the prefix is
# made before then. Included from the top folder's CMakeLists.txt before any
# test is added: CTest reads a folder's includes in the order they were
# added. Other builds do nothing here.
if(NOT CMAKE_CROSSCOMPILING OR NOT CMAKE_CROSSCOMPILING_EMULATOR)
  return()
endif()
list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 ellfoci_emulator_program)
get_filename_component(ellfoci_emulator_name ${ellfoci_emulator_program} NAME)
if(NOT ellfoci_emulator_name MATCHES "^wine")
  return()
endif()
find_program(FLOCK flock REQUIRED)
set(ELLFOCI_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(ELLFOCI_WINEBOOT_LOG ${CMAKE_BINARY_DIR}/wineboot.log)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine_prefix_ctest.cmake.in
  ${CMAKE_BINARY_DIR}/wine_prefix_ctest.cmake @ONLY)
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_BINARY_DIR}/wine_prefix_ctest.cmake)
