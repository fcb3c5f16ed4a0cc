# Fails when a unit outside src/platform includes a header of the system
# libraries the platform layer stands on. Cairo's and Pango's headers need an
# include path that only the platform's object library has, so the build
# itself refuses them; this check covers the headers that sit on the system's
# default path (X11, JACK, ALSA, OpenSSL, zlib, libpng, libjpeg, fontconfig,
# ICU).
#
#   cmake -D SRC=<source>/src -P cmake/CheckLayering.cmake
file(GLOB_RECURSE units RELATIVE ${SRC} ${SRC}/*.h ${SRC}/*.cpp)
set(found "")
foreach(unit IN LISTS units)
  if(unit MATCHES "^platform/")
    continue()
  endif()
  file(STRINGS ${SRC}/${unit} lines REGEX "^[ \t]*#[ \t]*include[ \t]*<")
  foreach(line IN LISTS lines)
    if(line MATCHES "<(X11/|cairo|pango|glib|jack/|alsa/|openssl/|zlib\\.h|png\\.h|jpeglib\\.h|fontconfig/|unicode/)")
      string(STRIP "${line}" line)
      list(APPEND found "src/${unit}: ${line}")
    endif()
  endforeach()
endforeach()
if(found)
  list(JOIN found "\n  " text)
  message(FATAL_ERROR "Only src/platform may include the platform's system libraries:\n  ${text}")
endif()
message(STATUS "No unit outside src/platform includes the platform's system libraries")
