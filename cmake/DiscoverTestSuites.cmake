# Run after a test program is linked: lists its gtest suites and writes one
# ctest entry per suite into OUT. A process per suite rather than per case
# keeps the sanitizer start-up of a large program from dominating the run;
# `ctest -R Suite` still picks one suite, and the program itself takes
# --gtest_filter for a single case.
#
# Arguments (-D): EXE, the test program; OUT, the file to write; TIMEOUT;
# ENVIRONMENT, variables (NAME=value) every suite of the program runs with
# (the program's TW_TEST_ENVIRONMENT property; may be empty).
execute_process(COMMAND "${EXE}" --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE status
                ERROR_VARIABLE errors TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${EXE} failed (${status}): ${errors}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
foreach(entry IN ITEMS FDefaultPoolKillTest=170 FDefaultPoolFileTest=20 X11PlayerWindows=28 X11PlayerModalWindows=20 Orders/CmTBTreeRandom=36 X11PlayerFileMenu=23
                       ToneWrightMidiJackRealtime=22 X11PlayerSetup=20 ControlPicturesTest=20
                       CompressionStreamTest=17 PlayerSettings=15 GFolderViewerTest=15 JackMidiTest=14
                       ApplicationProcess=12 ToneWrightPipeWirePlayer=30 ToneWrightPipeWirePlayerQuit=16 GPreferenceEditorTest=12 NMessengerTest=12 ToneWrightEndToEnd=11 X11InstrumentEditors=11
                       PixelRegionGridTest=11 PlayerProcess=10 CmDateTest=10 ResourceArchiveTest=9)
  string(REPLACE "=" ";" pair "${entry}")
  list(GET pair 0 name)
  list(GET pair 1 seconds)
  set("cost_${name}" ${seconds})
endforeach()
set(script "")
foreach(line IN LISTS lines)
  # Suite lines start in column 0 and end in '.', perhaps followed by a
  # "# TypeParam" comment; case lines are indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND script
           "add_test([=[${suite}]=] [=[${EXE}]=] [=[--gtest_filter=${suite}.*]=])\n"
           "set_tests_properties([=[${suite}]=] PROPERTIES TIMEOUT ${TIMEOUT})\n")
    # The longest suites start first, so that they do not end a parallel
    # run alone; the cost is about their seconds on a busy machine. (ctest
    # goes by the times it measured itself once a tree has run them.) The
    # X11 suites run beside the others: each starts an X server of its own,
    # and the server takes the first display number whose lock file it can
    # create, so two never share a display.
    if(ENVIRONMENT)
      string(APPEND script "set_tests_properties([=[${suite}]=] PROPERTIES ENVIRONMENT [=[${ENVIRONMENT}]=])\n")
    endif()
    if(DEFINED "cost_${suite}")
      string(APPEND script "set_tests_properties([=[${suite}]=] PROPERTIES COST ${cost_${suite}})\n")
    endif()
    # Suites that start JACK servers (jackd, or a PipeWire graph with its
    # JACK layer) take turns: JACK keeps machine-wide state (a table of
    # eight servers, one metadata database) that servers and clients of
    # parallel tests contend for, and a player under test
    # then misses its notes. The suites that start the player take turns
    # with them too: they start JACK servers, or a player that looks for one,
    # and a player looking for a server while another suite's server runs
    # can leave that server's clients without their cycles (the server
    # reports "Process error" from then on, and no note arrives).
    if(suite MATCHES "Jack|^ToneWrightEndToEnd$|PipeWire|RealRun|RealInstrument|^X11Player|^X11InstrumentEditors$|^PlayerProcess$|^PlayerSettings$|^ReWire(Player)?EndToEnd$")
      string(APPEND script "set_tests_properties([=[${suite}]=] PROPERTIES RESOURCE_LOCK jack)\n")
    endif()
  endif()
endforeach()
file(WRITE "${OUT}" "${script}")
