# Renders the demo scene in a window under a virtual X server, then checks the
# picture with the render suite's screenshot test, and runs its GL context tests.
file(REMOVE ${OUT})
include(${CMAKE_CURRENT_LIST_DIR}/../windowed_env.cmake)
execute_process(COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x720x24" ${OFFROAD} --fresh --scene RenderTest
                        --frames 30 --screenshot ${OUT}
                WORKING_DIRECTORY ${WORKDIR} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "offroad exited with ${rc}\n${err}")
endif()
if(NOT EXISTS ${OUT})
  message(FATAL_ERROR "no screenshot was written\n${err}")
endif()
set(ENV{OFFROAD_SCREENSHOT} ${OUT})
# The same run checks the backend in GL 3.3 core and GLES 3.0 contexts (Mesa
# held to 3.0, so a later ES feature fails here as it would on a phone).
set(ENV{OFFROAD_GL_TESTS} 1)
set(ENV{MESA_GLES_VERSION_OVERRIDE} 3.0)
execute_process(COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x720x24" ${CHECK} --gtest_filter=*Screenshot*:*GlContext*
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the screenshot check failed\n${err}")
endif()
