# The command line never turns a store path into a lost file: an empty
# --prefs is refused (exit 2), and --fresh --prefs on something that is not a
# store (a FIFO here) leaves it alone instead of deleting it.
set(dir ${TMP}/store-cli)
file(REMOVE_RECURSE ${dir})
file(MAKE_DIRECTORY ${dir})

execute_process(COMMAND ${EMULATOR} ${OFFROAD} --headless --prefs "" --frames 1
                RESULT_VARIABLE got OUTPUT_QUIET ERROR_VARIABLE err TIMEOUT 60)
if(NOT got EQUAL 2 OR NOT err MATCHES "--prefs needs a file name")
  message(FATAL_ERROR "--prefs \"\": exit ${got}, expected 2 and a message; stderr:\n${err}")
endif()

execute_process(COMMAND mkfifo ${dir}/prefs.sqlite RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "mkfifo failed")
endif()
execute_process(COMMAND ${EMULATOR} ${OFFROAD} --headless --fresh --prefs ${dir}/prefs.sqlite --frames 1
                RESULT_VARIABLE got OUTPUT_QUIET ERROR_VARIABLE err TIMEOUT 60)
execute_process(COMMAND test -p ${dir}/prefs.sqlite RESULT_VARIABLE still_fifo)
if(NOT got EQUAL 0 OR NOT err MATCHES "it is a FIFO" OR NOT still_fifo EQUAL 0)
  message(FATAL_ERROR "--fresh --prefs FIFO: exit ${got}, FIFO kept: ${still_fifo}; stderr:\n${err}")
endif()
file(REMOVE_RECURSE ${dir})
