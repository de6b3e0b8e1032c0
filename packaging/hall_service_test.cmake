# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DANALYZE=PATH -DHALL=PATH -DUNIT=PATH -DOUT=DIR -P hall_service_test.cmake
# systemd reads caza-hall's unit without a word to say: every key known, every value
# understood. systemd-analyze verify wants the program the unit starts, so it verifies a
# copy that starts the one built. Skipped, saying so, where systemd-analyze is missing.
if(NOT ANALYZE)
  message(STATUS "Not verified: systemd-analyze is not installed (it comes in systemd)")
  return()
endif()
file(READ ${UNIT} unit)
string(REPLACE "ExecStart=/usr/bin/caza-hall " "ExecStart=${HALL} " built "${unit}")
if(built STREQUAL unit)
  message(FATAL_ERROR "${UNIT} does not start /usr/bin/caza-hall")
endif()
file(MAKE_DIRECTORY ${OUT})
file(WRITE ${OUT}/caza-hall.service "${built}")
# The manual pages it names are the package's, not installed here.
execute_process(COMMAND ${ANALYZE} verify --man=no ${OUT}/caza-hall.service
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0 OR NOT output STREQUAL "")
  message(FATAL_ERROR "systemd-analyze verify: exit status ${status}\n${output}")
endif()
