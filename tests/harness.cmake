# SPDX-License-Identifier: GPL-3.0-or-later
# What every test of the build shares, read before any folder adds one: its kind, which
# gives its label and its time limit (so that a hang is a failure within the limit), and the
# list of the tests the folders declare, for the check that ctest registers every one of
# them with a label and a limit (registered_tests_check.cmake).
#   unit     runs in the test process
#   program  starts the real program
#   window   needs an X server and presses keys in real time, so it runs alone (a machine
#            busy with the others may deliver the keys late)
#   package  installs, packages or validates what is shipped
#   browser  builds the page or drives it in Chromium (tests/web/: each suite its own limit)
# `ctest -L 'unit|program'` is the quick loop of an edit.
set(caza_test_kinds unit program window package browser)
set(caza_unit_timeout 60)
set(caza_program_timeout 120)
set(caza_window_timeout 120)
set(caza_package_timeout 300)
set(caza_browser_timeout 600)

# Every test's session has a runtime folder of the build's (XDG_RUNTIME_DIR): where the
# session has none (a test machine's), the sound clients of the window and of Chromium would
# make one in /tmp at each start and leave it there. They find no sound server in it, as on
# a machine without one.
set(caza_test_runtime ${CMAKE_BINARY_DIR}/test-runtime)
file(MAKE_DIRECTORY ${caza_test_runtime})
file(CHMOD ${caza_test_runtime} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

# caza_kind_properties(KIND VARIABLE): the test properties of a kind.
function(caza_kind_properties kind variable)
  if(NOT kind IN_LIST caza_test_kinds)
    message(FATAL_ERROR "No such kind of test: ${kind} (${caza_test_kinds})")
  endif()
  set(properties LABELS ${kind} TIMEOUT ${caza_${kind}_timeout}
    ENVIRONMENT XDG_RUNTIME_DIR=${caza_test_runtime})
  if(kind STREQUAL window OR kind STREQUAL browser)
    list(APPEND properties RUN_SERIAL TRUE)
  endif()
  set(${variable} ${properties} PARENT_SCOPE)
endfunction()

# caza_label_tests(KIND TEST...): these tests are of that kind.
function(caza_label_tests kind)
  caza_kind_properties(${kind} properties)
  set_tests_properties(${ARGN} PROPERTIES ${properties})
endfunction()

# A test added where testing is not enabled is dropped without a word, and then it can never
# fail: the names every folder declares are written down, for the check to find in ctest's.
# Called once every folder is read (caza_gather_below is scripts/layers.cmake's).
function(caza_write_declared_tests file)
  caza_gather_below(${CMAKE_SOURCE_DIR} TESTS tests)
  list(JOIN tests "\n" lines)
  file(WRITE ${file} "${lines}\n")
endfunction()
