# SPDX-License-Identifier: GPL-3.0-or-later
# Labels for the discovered GoogleTest cases, read by ctest after their list: a case is
# `unit` (in-process) unless its suite runs the real program (`program`) or needs an X
# server (`window`). `ctest -L 'unit|program'` is the quick loop of an edit. The window
# cases run alone: they press keys in real time, which a machine busy with the other
# cases may deliver late.
set(caza_program_suites Championship CommandLine Documentation HostileInput Hunter Instructions
  KeyNames KeyRedefinition Keymap MainMenu MenuSound Messages Pause Recording Round RoundStart SavedGame
  Shots Sight StartUp TypedText WavFile WholeChampionship)
set(caza_window_suites WindowEnvironment WindowFrame WindowKeys WindowOptions)
foreach(caza_test IN LISTS caza_tests_TESTS)
  string(REGEX MATCH "^[A-Za-z]+" caza_suite "${caza_test}")
  list(FIND caza_program_suites "${caza_suite}" caza_program)
  list(FIND caza_window_suites "${caza_suite}" caza_window)
  if(caza_window GREATER -1)
    set_tests_properties("${caza_test}" PROPERTIES LABELS window RUN_SERIAL TRUE)
  elseif(caza_program GREATER -1)
    set_tests_properties("${caza_test}" PROPERTIES LABELS program)
  else()
    set_tests_properties("${caza_test}" PROPERTIES LABELS unit)
  endif()
endforeach()
