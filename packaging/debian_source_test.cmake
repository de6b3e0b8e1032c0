# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DSOURCE_DIR=DIR -DOUT=DIR -DLINTIAN=PATH -P debian_source_test.cmake
# Builds the Debian source package in debian/ as a distribution would: copies the sources
# (what git tracks or would track, or without git the tree less its build folders) into a
# fresh OUT/caza, runs `dpkg-buildpackage -us -uc -b` there, and runs lintian on the result,
# which must report no error and no warning. The work tree is left untouched.
# Let alone is initial-upload-closes-no-bugs: the first upload closes the bug that announces
# the package in Debian, whose number only the publisher will have.
if(NOT LINTIAN)
  message(FATAL_ERROR "lintian is not installed: it comes in the Debian package lintian")
endif()
function(run what)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${OUT}/caza RESULT_VARIABLE status
                  OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what}: exit status ${status}\n${output}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/caza)
execute_process(COMMAND git -C ${SOURCE_DIR} rev-parse --is-inside-work-tree
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
if(status EQUAL 0)
  # A file deleted but not yet committed is still listed: tar passes over it.
  execute_process(COMMAND git -C ${SOURCE_DIR} ls-files -z --cached --others --exclude-standard
                  COMMAND tar -C ${SOURCE_DIR} --null -T - --ignore-failed-read -cf -
                  COMMAND tar -C ${OUT}/caza -xf -
                  RESULTS_VARIABLE statuses ERROR_VARIABLE errors)
  if(NOT statuses MATCHES "^0;0;0$")
    message(FATAL_ERROR "copying the sources: ${statuses}\n${errors}")
  endif()
else()
  file(COPY ${SOURCE_DIR}/ DESTINATION ${OUT}/caza REGEX "^${SOURCE_DIR}/(build[^/]*|\\.git)$"
       EXCLUDE)
endif()

# The machine's own flags and parallel jobs stay out of it, but for a bounded -j.
run("dpkg-buildpackage -us -uc -b" ${CMAKE_COMMAND} -E env --unset=MAKEFLAGS
    --unset=CXXFLAGS --unset=CFLAGS --unset=LDFLAGS DEB_BUILD_OPTIONS=parallel=4
    dpkg-buildpackage -us -uc -b)
file(GLOB changes ${OUT}/caza_*.changes)
if(NOT changes)
  message(FATAL_ERROR "dpkg-buildpackage made no .changes in ${OUT}:\n${output}")
endif()
execute_process(COMMAND ${LINTIAN} --fail-on error,warning --info
                        --suppress-tags initial-upload-closes-no-bugs ${changes}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lintian found errors or warnings in ${changes}")
endif()
