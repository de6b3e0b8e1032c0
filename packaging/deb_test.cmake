# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DSOURCE_DIR=DIR -DOUT=DIR -DCXX=COMPILER -DLINTIAN=PATH -P deb_test.cmake
# Builds what the install needs in OUT with the Debian layout and dpkg-buildflags' hardening
# flags (the target installable, and nothing more: cpack is told not to build the rest, so a
# file missing from that target fails here), makes the .deb there with `cpack -G DEB` as a
# packager would, and checks it:
#  - a second cpack run, after the built files' times have changed, makes the same bytes;
#  - every file in it has the time SOURCE_DATE_EPOCH (from the last commit), in sorted order;
#  - neither the package nor the program as built names the source or build folder;
#  - lintian reports no error and no warning, but initial-upload-closes-no-bugs (the bug
#    that announces the package in Debian has a number only the publisher will have).
# OUT is kept between runs, so a second run only rebuilds what changed.
include(${CMAKE_CURRENT_LIST_DIR}/package_checks.cmake)

# Makes the .deb and answers its path and SHA-256.
function(make_package path_var hash_var)
  file(GLOB old ${OUT}/*.deb)
  if(old)
    file(REMOVE ${old})
  endif()
  caza_run("cpack -G DEB" ${OUT} ${CMAKE_CPACK_COMMAND} -G DEB)
  file(GLOB packages ${OUT}/*.deb)
  list(LENGTH packages count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "cpack made ${count} .deb files in ${OUT}, not one")
  endif()
  file(SHA256 ${packages} hash)
  set(${path_var} ${packages} PARENT_SCOPE)
  set(${hash_var} ${hash} PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY ${OUT})
set(ENV{DEB_BUILD_MAINT_OPTIONS} hardening=+all)
foreach(flags CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(COMMAND dpkg-buildflags --get ${flags} OUTPUT_VARIABLE ${flags}
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endforeach()
caza_run("configuring the Debian layout" ${OUT}
    ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${OUT}
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=${CXX}
    -DCAZA_DEBIAN_LAYOUT=ON -DCMAKE_INSTALL_PREFIX=/usr -DCAZA_TESTS=OFF
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON "-DCMAKE_CXX_FLAGS=${CPPFLAGS} ${CXXFLAGS}"
    "-DCMAKE_EXE_LINKER_FLAGS=${LDFLAGS}")
caza_run("building it" ${OUT}
    ${CMAKE_COMMAND} --build ${OUT} --parallel 4 --target installable)

make_package(package first)
# What the install copies from the build gets a new time; the package must not change.
file(GLOB_RECURSE built ${OUT}/caza ${OUT}/caza-keymap ${OUT}/DEDO.BIN ${OUT}/packaging/icons/*)
file(TOUCH ${built})
make_package(package second)
if(NOT first STREQUAL second)
  message(FATAL_ERROR "two cpack runs on the same build made different packages")
endif()

execute_process(COMMAND dpkg-deb --fsys-tarfile ${package}
                COMMAND tar -tv --full-time --utc
                OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot list ${package}")
endif()
# SOURCE_DATE_EPOCH as cpack_options.cmake sets it, read back the same way.
include(${OUT}/packaging/cpack_options.cmake)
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
file(REMOVE_RECURSE ${unpacked})
caza_run("unpacking the package" ${OUT} dpkg-deb -x ${package} ${unpacked})
file(GLOB_RECURSE files ${unpacked}/*)
foreach(file IN LISTS files ITEMS ${OUT}/caza)
  foreach(folder ${SOURCE_DIR} ${OUT})
    file(STRINGS ${file} traces REGEX "${folder}")
    if(traces)
      list(GET traces 0 trace)
      message(FATAL_ERROR "${file} names the folder ${folder}: ${trace}")
    endif()
  endforeach()
endforeach()

caza_lintian(${package})
