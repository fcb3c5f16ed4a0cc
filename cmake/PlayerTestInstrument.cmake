# The tests' own instrument (tests/app/PlayerTestInstrument.cpp): a bundle
# "plugin.vst" whose answers the environment sets, built as
# <bundle_folder>/Contents/x86_64-linux/plugin.so. The player's process tests
# and the cold-start benchmark each build one. Its editor may be a window of
# its own on the display, so it links Xlib itself: a bare host that lacks
# libX11 loads it too.
function(tw_add_player_test_instrument target bundle_folder)
  add_library(${target} MODULE ${CMAKE_SOURCE_DIR}/tests/app/PlayerTestInstrument.cpp)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(TW_PLAYER_TEST_INSTRUMENT_X11 REQUIRED IMPORTED_TARGET x11)
  target_link_libraries(${target} PRIVATE PkgConfig::TW_PLAYER_TEST_INSTRUMENT_X11)
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME plugin NO_SONAME ON
      LIBRARY_OUTPUT_DIRECTORY ${bundle_folder}/Contents/x86_64-linux)
endfunction()
