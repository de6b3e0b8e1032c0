# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DFOLDER=DIR -DZIP=FILE -DSOURCE_DIR=DIR -P make_zip.cmake
# Zips the folder DIR (as one folder of that name) into FILE so that the same files make
# the same bytes: every entry dated SOURCE_DATE_EPOCH (from the environment, else the
# time of the sources' last commit, else of debian/changelog's last entry), in sorted
# order, without the owners and the extra times of the system that packed them.
find_program(ZIP_PROGRAM zip)
if(NOT ZIP_PROGRAM)
  message(FATAL_ERROR "zip is needed to pack the Windows version (Debian: zip)")
endif()
set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(NOT epoch MATCHES "^[0-9]+$")
  execute_process(COMMAND git -C ${SOURCE_DIR} log -1 --format=%ct OUTPUT_VARIABLE epoch
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT epoch MATCHES "^[0-9]+$")
  execute_process(COMMAND dpkg-parsechangelog -l ${SOURCE_DIR}/debian/changelog -S Timestamp
                  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "No SOURCE_DATE_EPOCH, no git and no dpkg-parsechangelog: the zip's "
                      "dates would be the build's")
endif()

get_filename_component(parent ${FOLDER} DIRECTORY)
get_filename_component(name ${FOLDER} NAME)
file(GLOB_RECURSE files RELATIVE ${parent} ${FOLDER}/*)
list(SORT files)
string(REPLACE ";" "\n" list "${files}")
file(WRITE ${ZIP}.files "${list}\n")
file(REMOVE ${ZIP})
execute_process(COMMAND touch -h -d @${epoch} ${FOLDER} ${files} WORKING_DIRECTORY ${parent}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "touch: status ${status}")
endif()
# The DOS times in a zip are local: UTC, so the date is the same wherever it is made. -X
# leaves out the owners and the extra times, -D the folders' own entries.
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${ZIP_PROGRAM} -X -D -q -@ ${ZIP}
                INPUT_FILE ${ZIP}.files WORKING_DIRECTORY ${parent} RESULT_VARIABLE status)
file(REMOVE ${ZIP}.files)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "zip ${ZIP}: status ${status}")
endif()
