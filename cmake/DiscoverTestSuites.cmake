# Run after a test program is linked: lists its gtest suites and writes one
# ctest entry per suite into OUT. A process per suite rather than per case
# keeps the sanitizer start-up of a large program from dominating the run;
# `ctest -R Suite` still picks one suite, and the program itself takes
# --gtest_filter for a single case.
#
# Arguments (-D): EXE, the test program; OUT, the file to write; TIMEOUT.
execute_process(COMMAND "${EXE}" --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE status
                ERROR_VARIABLE errors TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${EXE} failed (${status}): ${errors}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
foreach(line IN LISTS lines)
  # Suite lines start in column 0 and end in '.', perhaps followed by a
  # "# TypeParam" comment; case lines are indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND script
           "add_test([=[${suite}]=] [=[${EXE}]=] [=[--gtest_filter=${suite}.*]=])\n"
           "set_tests_properties([=[${suite}]=] PROPERTIES TIMEOUT ${TIMEOUT})\n")
    # Suites on an X server of their own time what the server shows; beside
    # other tests on a small machine they see a window not yet drawn.
    if(suite MATCHES "^X11|X11$")
      string(APPEND script "set_tests_properties([=[${suite}]=] PROPERTIES RUN_SERIAL TRUE)\n")
    endif()
    # Suites that start JACK servers take turns: JACK keeps machine-wide
    # state (a table of eight servers, one metadata database) that servers
    # and clients of parallel tests contend for, and a player under test
    # then misses its notes. The suites with a real instrument take turns
    # with them too: they start JACK servers, or a player that looks for one.
    if(suite MATCHES "Jack|^ToneWrightEndToEnd$|RealRun|RealInstrument")
      string(APPEND script "set_tests_properties([=[${suite}]=] PROPERTIES RESOURCE_LOCK jack)\n")
    endif()
  endif()
endforeach()
file(WRITE "${OUT}" "${script}")
