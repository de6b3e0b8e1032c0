# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DBUILD_DIR=DIR -DPREFIX=DIR -DPROGRAM=bin/caza -DEXPECTED=FILES -P install_test.cmake
# Installs the build into a fresh PREFIX, checks that the EXPECTED files (relative to it)
# are there, and runs the installed PROGRAM headless: it must find its data under the
# prefix by itself, draw the main menu and end with status 0, and speak Spanish from the
# catalog installed there.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install ${BUILD_DIR} --prefix ${PREFIX}: exit status ${status}")
endif()
foreach(file IN LISTS EXPECTED PROGRAM)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "the install has no ${file}")
  endif()
endforeach()

set(snaps ${PREFIX}/snaps)
file(MAKE_DIRECTORY ${snaps})
file(WRITE ${snaps}/menu.script "wait 5\nsnap menu\n")
# Run from elsewhere than the build, so nothing there can stand in for the installed data.
execute_process(COMMAND ${PREFIX}/${PROGRAM} --headless --script menu.script --out .
                WORKING_DIRECTORY ${snaps} RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed ${PROGRAM} ended with status ${status}: ${errors}")
endif()
file(READ ${snaps}/menu.txt menu)
if(NOT menu MATCHES "1 - EMPEZAR A JUGAR")
  message(FATAL_ERROR "the installed program's first screen is not the main menu:\n${menu}")
endif()

# The installed program finds its translations under the prefix too.
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 LANGUAGE=es
                        ${PREFIX}/${PROGRAM} --version
                OUTPUT_VARIABLE version RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT version MATCHES "Los desarrolladores de caza")
  message(FATAL_ERROR "the installed program does not speak Spanish with LANGUAGE=es:\n${version}")
endif()
