# SPDX-License-Identifier: GPL-3.0-or-later
# What the package tests share (include()d by deb_test.cmake and debian_source_test.cmake).
# They end with lintian's verdict: without lintian they fail before they build anything.
if(NOT LINTIAN)
  message(FATAL_ERROR "lintian is not installed: it comes in the Debian package lintian")
endif()

# caza_run(WHAT DIR COMMAND...): runs COMMAND in DIR, failing with its output unless it
# ends with status 0; leaves the output in `output`.
function(caza_run what dir)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${dir} RESULT_VARIABLE status
                  OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what}: exit status ${status}\n${output}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

# caza_lintian(FILE): lintian (the variable LINTIAN) must report no error and no warning on
# FILE, a .deb or a .changes; its findings are shown with their explanations. Let alone is
# initial-upload-closes-no-bugs: the first upload closes the bug that announces the package
# in Debian, whose number only the publisher will have.
function(caza_lintian file)
  execute_process(COMMAND ${LINTIAN} --fail-on error,warning --info
                          --suppress-tags initial-upload-closes-no-bugs ${file}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "lintian found errors or warnings in ${file}")
  endif()
endfunction()
