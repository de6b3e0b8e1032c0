# SPDX-License-Identifier: GPL-3.0-or-later
# caza_layer(TARGET MAY_USE NAME...): what TARGET may use, said beside its add_library: our
#   libraries below it (and, through each, what that one may use) and the outside headers
#   it may include, by kind: system, X11, SDL, JSON, libpng, CLI11, emscripten (the patterns
#   are scripts/check_layers.sh's). Every library has one; a program may. host/README.md's
#   table of the layers says the same lists (a test holds it to them).
#
# caza_write_layers(FILE): writes, for every library and program of the build, a line
#   NAME|WHAT IT SEES|ITS SOURCES|WHAT IT LINKS|WHAT IT MAY USE
# where what it sees is what it links and, through them, what they link PUBLIC or INTERFACE
# (a library linked PRIVATE stays out of sight of those above), its sources are paths from
# the source folder, what it links is our libraries it links itself, and what it may use is
# its caza_layer list (a lone - where it has none). scripts/check_layers.sh reads it: a link
# or an #include of anything its list does not allow is a fault, and so is an #include of a
# header that none of the libraries it sees holds.

function(caza_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "MAY_USE")
  if(layer_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "caza_layer(${target} MAY_USE ...): ${layer_UNPARSED_ARGUMENTS}")
  endif()
  # An empty list is a list: this library may use nothing but the standard library.
  set_property(TARGET ${target} PROPERTY CAZA_MAY_USE "${layer_MAY_USE}")
  set_property(TARGET ${target} PROPERTY CAZA_LAYER_SAID TRUE)
endfunction()

# A folder property's values in DIR and in every folder below it: BUILDSYSTEM_TARGETS gives
# every target, TESTS every test declared.
function(caza_gather_below dir property out)
  get_property(values DIRECTORY ${dir} PROPERTY ${property})
  get_property(folders DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(folder IN LISTS folders)
    caza_gather_below(${folder} ${property} more)
    list(APPEND values ${more})
  endforeach()
  set(${out} ${values} PARENT_SCOPE)
endfunction()

# What linking LIBRARIES shows: each of our libraries there (not one linked only for its
# code, $<LINK_ONLY:...>) and, in turn, what each of them links for those above it.
function(caza_seen_through libraries ours out)
  set(seen)
  foreach(library IN LISTS libraries)
    if(library MATCHES "^\\$<" OR NOT library IN_LIST ours)
      continue()
    endif()
    list(APPEND seen ${library})
    get_target_property(passed ${library} INTERFACE_LINK_LIBRARIES)
    if(passed)
      caza_seen_through("${passed}" "${ours}" more)
      list(APPEND seen ${more})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES seen)
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(caza_write_layers file)
  caza_gather_below(${CMAKE_SOURCE_DIR} BUILDSYSTEM_TARGETS all)
  set(ours)
  foreach(target IN LISTS all)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|INTERFACE_LIBRARY|EXECUTABLE)$")
      list(APPEND ours ${target})
    endif()
  endforeach()
  set(text "")
  foreach(target IN LISTS ours)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(links ${target} LINK_LIBRARIES)
    endif()
    set(seen)
    set(linked)
    if(links)
      caza_seen_through("${links}" "${ours}" seen)
      foreach(library IN LISTS links)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" library "${library}")
        if(library IN_LIST ours)
          list(APPEND linked ${library})
        endif()
      endforeach()
    endif()
    get_target_property(said ${target} CAZA_LAYER_SAID)
    if(NOT said AND NOT type STREQUAL "EXECUTABLE")
      message(SEND_ERROR "the library ${target} says nothing of what it may use: give it "
                         "caza_layer(${target} MAY_USE ...) beside its add_library")
    endif()
    if(said)
      get_target_property(may_use ${target} CAZA_MAY_USE)
      if(NOT may_use)
        set(may_use "")
      endif()
    else()
      set(may_use "-")
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(folder ${target} SOURCE_DIR)
    set(paths)
    foreach(source IN LISTS sources)
      if(source MATCHES "^\\$<")
        continue()
      endif()
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${folder})
      file(RELATIVE_PATH path ${CMAKE_SOURCE_DIR} ${path})
      if(NOT path MATCHES "^\\.\\./" AND EXISTS ${CMAKE_SOURCE_DIR}/${path})
        list(APPEND paths ${path})
      endif()
    endforeach()
    list(JOIN seen " " seen)
    list(JOIN paths " " paths)
    list(JOIN linked " " linked)
    list(JOIN may_use " " may_use)
    string(APPEND text "${target}|${seen}|${paths}|${linked}|${may_use}\n")
  endforeach()
  file(GENERATE OUTPUT ${file} CONTENT "${text}")
endfunction()
