# Runs a scenario that must fail in a particular way. The script's first line
# says how: "# expect exit N" and optionally later lines "# expect output TEXT".
file(STRINGS ${SCRIPT} lines)
list(GET lines 0 first)
string(REGEX MATCH "# expect exit ([0-9]+)" _ "${first}")
set(want ${CMAKE_MATCH_1})
if(NOT want)
  message(FATAL_ERROR "${SCRIPT}: first line must be '# expect exit N'")
endif()
execute_process(COMMAND ${EMULATOR} ${OFFROAD} --headless --fresh --scenario ${SCRIPT}
                WORKING_DIRECTORY ${WORKDIR}
                RESULT_VARIABLE got OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
if(NOT got STREQUAL want)
  message(FATAL_ERROR "exit code ${got}, expected ${want}")
endif()
foreach(line ${lines})
  if(line MATCHES "^# expect output (.*)$")
    string(FIND "${out}" "${CMAKE_MATCH_1}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "output lacks: ${CMAKE_MATCH_1}")
    endif()
  endif()
endforeach()
