# Renders the demo scene in a window under a virtual X server, then checks the
# picture with the render suite's screenshot test, and runs its GL context tests.
file(REMOVE ${OUT})
set(ENV{SDL_VIDEODRIVER} x11)
set(ENV{SDL_AUDIODRIVER} dummy)
set(ENV{MESA_GL_VERSION_OVERRIDE} 3.3)
set(ENV{MESA_GLSL_VERSION_OVERRIDE} 330)
# In a sanitizer build the GL driver and D-Bus leave allocations behind at
# exit that cannot be told from ours (the driver is unloaded, its frames
# unnamed), so both runs below skip the leak check; our own leaks are
# checked by the headless suites.
set(ENV{ASAN_OPTIONS} "$ENV{ASAN_OPTIONS}:detect_leaks=0")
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
