# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DTOOL=PATH -DTOOL_NAME=NAME -DPACKAGES=TEXT -P run_tool.cmake ARGS...
# Runs a checking tool on the given arguments and fails with its exit status. A tool that
# was not found fails the check too, naming the packages that bring it: a check that
# cannot run has not passed.
if(NOT TOOL)
  message(FATAL_ERROR "${TOOL_NAME} is not installed: it comes in ${PACKAGES}")
endif()
# The tool's arguments are those after the script's name.
set(args)
set(first -1)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(first GREATER -1 AND i GREATER_EQUAL first)
    list(APPEND args "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "-P")
    math(EXPR first "${i} + 2")
  endif()
endforeach()
execute_process(COMMAND ${TOOL} ${args} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TOOL_NAME} ${args}: exit status ${status}")
endif()
