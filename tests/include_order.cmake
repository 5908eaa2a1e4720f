# Fails when a file under game/ includes a folder of game/ above its own:
# the folders build on each other in one direction only,
#   common, state, services, content, controls, level, garage, training,
#   menu (bottom up),
# and game/game_setup.* at the top wires them together. A header-only
# include in the wrong direction links fine, so it is caught here instead.
#   cmake -DSOURCE_DIR=<repo> -P tests/include_order.cmake
set(order common state services content controls level garage training menu)
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/game/*.h ${SOURCE_DIR}/game/*.cpp)
set(faults "")
foreach(file ${files})
  if(NOT file MATCHES "^game/([a-z_]+)/")
    continue()  # game/game_setup.*: the top
  endif()
  set(folder ${CMAKE_MATCH_1})
  list(FIND order ${folder} rank)
  if(rank EQUAL -1)
    string(APPEND faults "\n  ${file}: folder game/${folder}/ has no place in the order; add it to tests/include_order.cmake")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"game/")
  foreach(line ${includes})
    if(NOT line MATCHES "\"game/([a-z_]+)/")
      string(APPEND faults "\n  ${file}: ${line}: only game/game_setup.* may include the top of game/")
      continue()
    endif()
    set(target ${CMAKE_MATCH_1})
    list(FIND order ${target} target_rank)
    if(target_rank GREATER rank)
      string(APPEND faults "\n  ${file}: ${line}: game/${folder}/ must not include game/${target}/, which builds on it")
    endif()
  endforeach()
endforeach()
if(faults)
  list(JOIN order " < " ranks)
  message(FATAL_ERROR "includes against the order of game/ (${ranks}):${faults}")
endif()
list(LENGTH files count)
message(STATUS "${count} files of game/ include downwards only")
