# The player's bundle in the build tree, ToneWright.app/Contents:
#   Info.plist                  the bundle's name (CFBundleName) and version
#   x86_64-linux/tonewright     the program
#   plugin.vst                  the instrument (the stand-in, built beside)
#   translation.xml             the program's texts in other languages
#   Resources/bmp01000.png      the splash picture (bitmap 1000)
#   Resources/ToneWright.png    the icon
#   ToneWrightReWire.rwdef      the ReWire device description
#   Components/                 the engines loaded as components
set(TW_BUNDLE_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR})
set_target_properties(tonewright PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TW_CONTENTS_DIR}/x86_64-linux)
configure_file(${TW_BUNDLE_SOURCE_DIR}/Info.plist.in ${TW_CONTENTS_DIR}/Info.plist @ONLY)
add_custom_command(TARGET tonewright POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TW_CONTENTS_DIR}/Resources
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TW_BUNDLE_SOURCE_DIR}/translation.xml ${TW_CONTENTS_DIR}/translation.xml
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TW_BUNDLE_SOURCE_DIR}/bmp01000.png
            ${TW_BUNDLE_SOURCE_DIR}/ToneWright.png ${TW_CONTENTS_DIR}/Resources/
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/src/rewire-device/ZephonReWire.rwdef
            ${TW_CONTENTS_DIR}/ToneWrightReWire.rwdef
    VERBATIM)
# The program is not whole without its instrument and engines.
foreach(part tw_instrument_bundle tw_zlib_engine tw_lua_engine)
  if(TARGET ${part})
    add_dependencies(tonewright ${part})
  endif()
endforeach()
