# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DSOURCE_DIR=DIR -DOUT=DIR -DCXX=COMPILER -DLINTIAN=PATH -P deb_test.cmake
# Builds the game in OUT with the Debian layout, makes the .deb there with `cpack -G DEB`
# as a packager would, and fails if lintian reports an error on it (warnings are shown).
# OUT is kept between runs, so a second run only rebuilds what changed.
if(NOT LINTIAN)
  message(FATAL_ERROR "lintian is not installed: it comes in the Debian package lintian")
endif()
function(run what)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${OUT} RESULT_VARIABLE status
                  OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what}: exit status ${status}\n${output}")
  endif()
endfunction()

file(MAKE_DIRECTORY ${OUT})
file(GLOB old ${OUT}/*.deb)
if(old)
  file(REMOVE ${old})
endif()
run("configuring the Debian layout" ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${OUT}
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=${CXX}
    -DCAZA_DEBIAN_LAYOUT=ON -DCMAKE_INSTALL_PREFIX=/usr -DCAZA_TESTS=OFF)
run("building it" ${CMAKE_COMMAND} --build ${OUT} --parallel 4)
run("cpack -G DEB" ${CMAKE_CPACK_COMMAND} -G DEB)
file(GLOB packages ${OUT}/*.deb)
if(NOT packages)
  message(FATAL_ERROR "cpack made no .deb in ${OUT}")
endif()
execute_process(COMMAND ${LINTIAN} --fail-on error --info ${packages} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lintian found errors in ${packages}")
endif()
