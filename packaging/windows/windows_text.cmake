# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DIN=FILE -DOUT=FILE [-DGROFF=PATH] -P windows_text.cmake
# Writes the text file IN as Notepad reads it: UTF-8 with CRLF line ends. With GROFF, IN
# is a manual page, formatted as plain text first (no bold, no underlines).
if(GROFF)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 ${GROFF} -man -rHY=0 -Tutf8 -P-cbou
                          ${IN}
                  OUTPUT_VARIABLE text RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "groff ${IN}: ${status} ${errors}")
  endif()
else()
  file(READ ${IN} text)
endif()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
