# Runs the layout script in a window of one screen shape under a virtual X
# server: the same checks as the headless run, on a real GL window's size.
include(${CMAKE_CURRENT_LIST_DIR}/windowed_env.cmake)
execute_process(COMMAND ${XVFB_RUN} -a -s "-screen 0 ${SHAPE}x24" ${OFFROAD} --fresh --settings ${SETTINGS}
                        --scenario ${SCRIPT}
                WORKING_DIRECTORY ${WORKDIR} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
if(NOT err MATCHES "window: ${SHAPE}, GL 3\\.3")
  message(FATAL_ERROR "no ${SHAPE} GL 3.3 window was made\n${err}")
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the layout script failed (exit ${rc})\n${err}")
endif()
