# The game with hostile settings files: a broken user layer (--settings) is
# skipped with one error naming it and the game runs on; broken shipped
# defaults stop it at start with a clear error. DIR: the broken layers.
file(GLOB files ${DIR}/*.json)
foreach(file ${files})
  execute_process(COMMAND ${EMULATOR} ${OFFROAD} --headless --fresh --frames 2 --settings ${file}
                  WORKING_DIRECTORY ${WORKDIR} RESULT_VARIABLE got OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX MATCHALL "\\[error\\][^\n]*" errors "${out}${err}")
  list(LENGTH errors count)
  if(NOT got EQUAL 0 OR NOT count EQUAL 1)
    message(FATAL_ERROR "${file}: exit ${got}, ${count} error lines (want 0 and 1):\n${out}${err}")
  endif()
  string(FIND "${errors}" "${file}: " at)
  if(at EQUAL -1 OR NOT errors MATCHES "file ignored")
    message(FATAL_ERROR "${file}: the error does not name the file as skipped: ${errors}")
  endif()
endforeach()

set(assets ${TMP}/broken-defaults)
file(MAKE_DIRECTORY ${assets})
file(WRITE ${assets}/settings.json "{\"window\": {\"width\": 1e999}}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env OFFROAD_ASSETS=${assets} ${EMULATOR} ${OFFROAD} --headless --fresh --frames 2
                WORKING_DIRECTORY ${WORKDIR} RESULT_VARIABLE got OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE ${assets})
if(got EQUAL 0 OR NOT "${out}${err}" MATCHES "settings.json: /window/width: number out of range"
   OR NOT "${out}${err}" MATCHES "cannot start")
  message(FATAL_ERROR "broken defaults: exit ${got}, want a start-up error naming the file:\n${out}${err}")
endif()
