# Fails when a file under game/ includes a folder of game/ above its own:
# the folders build on each other in one direction only (bottom up below),
# and game/game_setup.* at the top wires them together. The level core and
# the challenges are ranked by their sub-folders, so the truck cannot reach
# into the level's flow nor the winch into the missions. A header-only
# include in the wrong direction links fine, so it is caught here instead.
#   cmake -DSOURCE_DIR=<repo> -P tests/include_order.cmake
cmake_policy(SET CMP0057 NEW)  # if(IN_LIST)
set(order
  common state services content controls
  level/build level/truck level/flow level/assembly
  challenges/ground challenges/winch challenges/tow challenges/mission challenges/race challenges/effects
  autopilot garage training menu)
# Folders ranked by their sub-folders: a file directly in them has no place.
set(split level challenges)

# The place in `order` of a path below game/ ("level/truck/car_controller.h"),
# in `out_unit` (the ranked folder, "" when the path has none) and `out_rank`.
function(rank_of path out_unit out_rank)
  set(unit "")
  if(path MATCHES "^([a-z_]+)/([a-z_]+)/")
    if(CMAKE_MATCH_1 IN_LIST split)
      set(unit "${CMAKE_MATCH_1}/${CMAKE_MATCH_2}")
    else()
      set(unit "${CMAKE_MATCH_1}")
    endif()
  elseif(path MATCHES "^([a-z_]+)/")
    set(unit "${CMAKE_MATCH_1}")
  endif()
  list(FIND order "${unit}" rank)
  set(${out_unit} "${unit}" PARENT_SCOPE)
  set(${out_rank} ${rank} PARENT_SCOPE)
endfunction()

get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/game/*.h ${SOURCE_DIR}/game/*.cpp)
set(faults "")
foreach(file ${files})
  string(REGEX REPLACE "^game/" "" below ${file})
  if(NOT below MATCHES "/")
    continue()  # game/game_setup.*: the top
  endif()
  rank_of(${below} folder rank)
  if(rank EQUAL -1)
    get_filename_component(dir ${file} DIRECTORY)
    string(APPEND faults "\n  ${file}: folder ${dir}/ has no place in the order; add it to tests/include_order.cmake")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"game/")
  foreach(line ${includes})
    if(NOT line MATCHES "\"game/([^\"]+/[^\"/]+)\"")
      string(APPEND faults "\n  ${file}: ${line}: only game/game_setup.* may include the top of game/")
      continue()
    endif()
    rank_of(${CMAKE_MATCH_1} target target_rank)
    if(target_rank EQUAL -1)
      string(APPEND faults "\n  ${file}: ${line}: game/${target}/ has no place in the order")
    elseif(target_rank GREATER rank)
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
