# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DCAZA=PROGRAM -DKEYMAP=PROGRAM -DOUT=DIR -P bash_completion.cmake
# Writes OUT/caza and OUT/caza-keymap, bash's completions of the two programs, from what
# they say of themselves, so that an option added or renamed is completed as it is:
#  - caza: every option of its --help, with what its argument takes: a folder for DIR, a
#    file for FILE, nothing for a number N or an address URL, and for a choice (MODE, LOOK)
#    the names the program's own refusal of a wrong one lists ("? is not one of sharp,
#    exact, fill");
#  - caza-keymap: its --help's usage line, a file for each argument it names.
# The programs speak English here (LC_ALL=C), as the option names do in every language.

# Runs PROGRAM with ARGN in English; its output, standard error after standard output.
function(english_output out)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LANGUAGE LC_ALL=C ${ARGN}
                  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
  set(${out} "${output}${errors}" PARENT_SCOPE)
endfunction()

english_output(help ${CAZA} --help)
string(REPLACE "\n" ";" lines "${help}")
set(words "")
set(folders "")
set(files "")
set(numbers "")
set(choices "")
foreach(line IN LISTS lines)
  # "  --data DIR   Folder ..." or "  -h,--help   Show ...": the names, then the argument.
  if(NOT line MATCHES "^  (-[-a-z0-9,]+)( [A-Z]+)?  ")
    continue()
  endif()
  string(REPLACE "," ";" names "${CMAKE_MATCH_1}")
  string(STRIP "${CMAKE_MATCH_2}" argument)
  list(APPEND words ${names})
  string(REPLACE ";" "|" pattern "${names}")
  if(argument STREQUAL "")
    continue()
  elseif(argument STREQUAL "DIR")
    list(APPEND folders ${pattern})
  elseif(argument STREQUAL "FILE")
    list(APPEND files ${pattern})
  elseif(argument STREQUAL "N" OR argument STREQUAL "URL")
    list(APPEND numbers ${pattern})
  else()
    list(GET names -1 name)
    english_output(refusal ${CAZA} ${name} "?")
    if(NOT refusal MATCHES "one of ([a-z0-9-]+(, [a-z0-9-]+)+)")
      message(FATAL_ERROR "caza ${name} ? names no choices to complete:\n${refusal}")
    endif()
    string(REPLACE ", " " " names_of_choice "${CMAKE_MATCH_1}")
    string(APPEND choices "    ${pattern}) "
           "COMPREPLY=($(compgen -W '${names_of_choice}' -- \"$cur\")); return ;;\n")
  endif()
endforeach()
list(LENGTH words count)
if(count LESS 10)
  message(FATAL_ERROR "caza --help lists only ${count} options:\n${help}")
endif()

string(REPLACE ";" " " words "${words}")
string(REPLACE ";" "|" folders "${folders}")
string(REPLACE ";" "|" files "${files}")
string(REPLACE ";" "|" numbers "${numbers}")
file(WRITE ${OUT}/caza "# bash completion for caza, written from its --help\n"
  "_caza() {\n"
  "  local cur=\${COMP_WORDS[COMP_CWORD]} prev=\${COMP_WORDS[COMP_CWORD-1]}\n"
  "  COMPREPLY=()\n"
  "  case $prev in\n"
  "    ${folders}) COMPREPLY=($(compgen -d -- \"$cur\")); return ;;\n"
  "    ${files}) COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n"
  "    ${numbers}) return ;;\n"
  "${choices}"
  "  esac\n"
  "  COMPREPLY=($(compgen -W '${words}' -- \"$cur\"))\n"
  "}\n"
  "complete -o filenames -F _caza caza\n")

english_output(usage ${KEYMAP} --help)
if(NOT usage MATCHES "Usage: caza-keymap(( [A-Z]+)+)")
  message(FATAL_ERROR "caza-keymap --help gives no usage line:\n${usage}")
endif()
string(STRIP "${CMAKE_MATCH_1}" arguments)
string(REPLACE " " ";" arguments "${arguments}")
list(LENGTH arguments count)
file(WRITE ${OUT}/caza-keymap "# bash completion for caza-keymap, written from its --help\n"
  "_caza_keymap() {\n"
  "  local cur=\${COMP_WORDS[COMP_CWORD]}\n"
  "  COMPREPLY=()\n"
  "  if [ \"$COMP_CWORD\" -eq 1 ] && [ \"\${cur#-}\" != \"$cur\" ]; then\n"
  "    COMPREPLY=($(compgen -W '--help' -- \"$cur\"))\n"
  "  elif [ \"$COMP_CWORD\" -le ${count} ]; then\n"
  "    COMPREPLY=($(compgen -f -- \"$cur\"))\n"
  "  fi\n"
  "}\n"
  "complete -o filenames -F _caza_keymap caza-keymap\n")
