# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DSOURCE_DIR=DIR -DOUT=DIR -DLINTIAN=PATH -P debian_source_test.cmake
# Builds the Debian source package in debian/ as a distribution would: copies the sources
# (what git tracks or would track, or without git the tree less its build folders) into a
# fresh OUT/caza, runs `dpkg-buildpackage -us -uc -b` there, and runs lintian on the result,
# which must report no error and no warning (package_checks.cmake). The work tree is left
# untouched.
include(${CMAKE_CURRENT_LIST_DIR}/package_checks.cmake)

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
caza_run("dpkg-buildpackage -us -uc -b" ${OUT}/caza
    ${CMAKE_COMMAND} -E env --unset=MAKEFLAGS --unset=CXXFLAGS --unset=CFLAGS --unset=LDFLAGS
    DEB_BUILD_OPTIONS=parallel=4
    dpkg-buildpackage -us -uc -b)
file(GLOB changes ${OUT}/caza_*.changes)
if(NOT changes)
  message(FATAL_ERROR "dpkg-buildpackage made no .changes in ${OUT}:\n${output}")
endif()
caza_lintian(${changes})
