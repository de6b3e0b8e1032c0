# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DSOURCE_DIR=DIR -DOUT=DIR -DLINTIAN=PATH -P package_test.cmake
# Both Debian packages, from one build of the game:
#  1. The Debian source package in debian/, built as a distribution would: the sources (what
#     git tracks or would track, or without git the tree less its build folders) are copied
#     into a fresh OUT/caza and `dpkg-buildpackage -us -uc -b` runs there. The work tree is
#     left untouched.
#     The packages, unpacked, pass the autopkgtests of debian/tests/ (the game replays the
#     recordings headless with every check; the hall takes the recorded championship).
#  2. The cpack .deb, made twice in the build tree dh left, the built files' times changed
#     in between: both runs must make the same bytes; every file in it must have the time
#     SOURCE_DATE_EPOCH, in sorted order; neither the package nor the program as built may
#     name the source or build folder. It is another version than the Debian source
#     package's: two different packages never share a name and version.
# lintian must report no error and no warning on either, but initial-upload-closes-no-bugs:
# the first upload closes the bug that announces the package in Debian, whose number only
# the publisher will have.
#
# Building the whole game again takes minutes, so the checks are run only when asked for
# (CAZA_PACKAGE_TEST=1 in the environment; ./test.sh sets it) and only on sources that have
# not passed them yet: a run that passes leaves OUT.passed, the hash of everything the
# packages are made from (each file copied, the last commit's time, the tools' versions),
# and while that is unchanged the test passes at once. Otherwise a plain ctest skips it,
# saying so.
if(NOT LINTIAN)
  message(FATAL_ERROR "lintian is not installed: it comes in the Debian package lintian")
endif()
# lintian leaves caches of its own in the temporary folder: they go to OUT.tmp, made anew
# at each run.
file(REMOVE_RECURSE ${OUT}.tmp)
file(MAKE_DIRECTORY ${OUT}.tmp)
set(ENV{TMPDIR} ${OUT}.tmp)

# The sources as they are copied below, and the sources' time, as one hash.
function(sources_hash out)
  execute_process(COMMAND git -C ${SOURCE_DIR} rev-parse --is-inside-work-tree
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  if(status EQUAL 0)
    execute_process(COMMAND git -C ${SOURCE_DIR} ls-files -z --cached --others --exclude-standard
                    COMMAND tar -C ${SOURCE_DIR} --null -T - --ignore-failed-read --sort=name
                            --mtime=@0 --owner=0 --group=0 --numeric-owner -cf -
                    COMMAND sha256sum
                    OUTPUT_VARIABLE files RESULTS_VARIABLE statuses ERROR_QUIET)
    execute_process(COMMAND git -C ${SOURCE_DIR} log -1 --format=%ct OUTPUT_VARIABLE time)
  else()
    # Without git, nothing tells the sources apart cheaply: they are checked every time.
    string(RANDOM LENGTH 32 files)
  endif()
  execute_process(COMMAND dpkg-buildpackage --version COMMAND head -1 OUTPUT_VARIABLE dpkg)
  execute_process(COMMAND ${LINTIAN} --version OUTPUT_VARIABLE lintian)
  string(SHA256 hash "${files}${time}$ENV{SOURCE_DATE_EPOCH}${dpkg}${lintian}${CMAKE_VERSION}")
  set(${out} ${hash} PARENT_SCOPE)
endfunction()
sources_hash(sources)
set(passed ${OUT}.passed)
if(EXISTS ${passed})
  file(READ ${passed} passed_sources)
  if(passed_sources STREQUAL sources)
    message(STATUS "These very sources made both packages and passed every check already.")
    return()
  endif()
endif()
if(NOT "$ENV{CAZA_PACKAGE_TEST}")
  message(STATUS "The packages are not built and checked: the sources changed since they last "
                 "passed. CAZA_PACKAGE_TEST=1 ctest -L package builds them (./test.sh does).")
  return()
endif()
file(REMOVE ${passed})

# Runs a command in DIR, failing with its output unless it ends with status 0.
function(run what dir)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${dir} RESULT_VARIABLE status
                  OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what}: exit status ${status}\n${output}")
  endif()
endfunction()

function(lintian file)
  execute_process(COMMAND ${LINTIAN} --fail-on error,warning --info
                          --suppress-tags initial-upload-closes-no-bugs ${file}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "lintian found errors or warnings in ${file}")
  endif()
endfunction()

# ---- 1. the Debian source package ---------------------------------------------------------
set(tree ${OUT}/caza)
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${tree})
execute_process(COMMAND git -C ${SOURCE_DIR} rev-parse --is-inside-work-tree
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
if(status EQUAL 0)
  # A file deleted but not yet committed is still listed: tar passes over it.
  execute_process(COMMAND git -C ${SOURCE_DIR} ls-files -z --cached --others --exclude-standard
                  COMMAND tar -C ${SOURCE_DIR} --null -T - --ignore-failed-read -cf -
                  COMMAND tar -C ${tree} -xf -
                  RESULTS_VARIABLE statuses ERROR_VARIABLE errors)
  if(NOT statuses MATCHES "^0;0;0$")
    message(FATAL_ERROR "copying the sources: ${statuses}\n${errors}")
  endif()
else()
  file(COPY ${SOURCE_DIR}/ DESTINATION ${tree} REGEX "^${SOURCE_DIR}/(build[^/]*|\\.git)$"
       EXCLUDE)
endif()

# The machine's own flags and parallel jobs stay out of it, but for a bounded -j.
run("dpkg-buildpackage -us -uc -b" ${tree}
    ${CMAKE_COMMAND} -E env --unset=MAKEFLAGS --unset=CXXFLAGS --unset=CFLAGS --unset=LDFLAGS
    DEB_BUILD_OPTIONS=parallel=4 dpkg-buildpackage -us -uc -b)
file(GLOB changes ${OUT}/caza_*.changes)
if(NOT changes)
  message(FATAL_ERROR "dpkg-buildpackage made no .changes in ${OUT}")
endif()
lintian(${changes})

# The autopkgtests, on the packages unpacked into one tree: the programs find the game's
# data as installed.
file(GLOB debian_package ${OUT}/caza_*.deb)
file(GLOB hall_package ${OUT}/caza-hall_*.deb)
set(debian_unpacked ${OUT}/debian-unpacked)
foreach(unpacking ${debian_package} ${hall_package})
  run("unpacking ${unpacking}" ${OUT} dpkg-deb -x ${unpacking} ${debian_unpacked})
endforeach()
foreach(test replay-recordings hall-takes-a-recording)
  file(MAKE_DIRECTORY ${OUT}/autopkgtest/${test})
  run("debian/tests/${test}" ${tree}
      ${CMAKE_COMMAND} -E env CAZA_PROGRAM=${debian_unpacked}/usr/games/caza
      CAZA_HALL=${debian_unpacked}/usr/bin/caza-hall
      AUTOPKGTEST_TMP=${OUT}/autopkgtest/${test} sh debian/tests/${test})
endforeach()

# ---- 2. the cpack .deb, in dh's build tree --------------------------------------------------
file(GLOB build ${tree}/obj-*)
if(NOT IS_DIRECTORY "${build}")
  message(FATAL_ERROR "no build tree of dh's (obj-*) in ${tree}")
endif()
set(cpacked ${OUT}/cpack)

# Makes the .deb and answers its path and SHA-256.
function(make_package path_var hash_var)
  file(REMOVE_RECURSE ${cpacked})
  run("cpack -G DEB" ${build} ${CMAKE_CPACK_COMMAND} -G DEB -B ${cpacked})
  file(GLOB packages ${cpacked}/*.deb)
  list(LENGTH packages count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "cpack made ${count} .deb files in ${cpacked}, not one")
  endif()
  file(SHA256 ${packages} hash)
  set(${path_var} ${packages} PARENT_SCOPE)
  set(${hash_var} ${hash} PARENT_SCOPE)
endfunction()

make_package(package first)
# What the install copies from the build gets a new time; the package must not change.
file(GLOB_RECURSE built ${build}/caza ${build}/caza-keymap ${build}/DEDO.BIN
     ${build}/packaging/icons/*)
file(TOUCH ${built})
make_package(package second)
if(NOT first STREQUAL second)
  message(FATAL_ERROR "two cpack runs on the same build made different packages")
endif()
execute_process(COMMAND dpkg-deb -f ${package} Version OUTPUT_VARIABLE cpack_version
                OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND dpkg-deb -f ${debian_package} Version OUTPUT_VARIABLE debian_version
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(cpack_version STREQUAL debian_version)
  message(FATAL_ERROR "the cpack package has the Debian source package's version ${debian_version}")
endif()

execute_process(COMMAND dpkg-deb --fsys-tarfile ${package}
                COMMAND tar -tv --full-time --utc
                OUTPUT_VARIABLE listing RESULTS_VARIABLE statuses)
if(NOT statuses MATCHES "^0;0$")
  message(FATAL_ERROR "cannot list ${package}")
endif()
# SOURCE_DATE_EPOCH as cpack_options.cmake sets it, read back the same way.
include(${build}/packaging/cpack_options.cmake)
string(TIMESTAMP expected "%Y-%m-%d %H:%M:%S" UTC)
string(REGEX REPLACE "\n$" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(names)
foreach(line IN LISTS lines)
  if(NOT line MATCHES " ${expected} (.*)$")
    message(FATAL_ERROR "a file in the package is not dated ${expected}: ${line}")
  endif()
  list(APPEND names "${CMAKE_MATCH_1}")
endforeach()
set(sorted ${names})
list(SORT sorted)
if(NOT sorted STREQUAL names)
  message(FATAL_ERROR "the package's files are not in sorted order:\n${listing}")
endif()

set(unpacked ${OUT}/unpacked)
run("unpacking the package" ${OUT} dpkg-deb -x ${package} ${unpacked})
file(GLOB_RECURSE files ${unpacked}/*)
foreach(file IN LISTS files ITEMS ${build}/caza)
  foreach(folder ${SOURCE_DIR} ${tree})
    file(STRINGS ${file} traces REGEX "${folder}")
    if(traces)
      list(GET traces 0 trace)
      message(FATAL_ERROR "${file} names the folder ${folder}: ${trace}")
    endif()
  endforeach()
endforeach()
lintian(${package})

file(WRITE ${passed} ${sources})
