# Draws the menu and two levels in a window twice, through a GL 3.3 core
# context and through an OpenGL ES 3.0 one (EGL, Mesa held to ES 3.0 so a
# later ES feature fails here as it would on a phone), with game time fixed
# per frame so both runs show the same moment, then compares the pictures.
include(${CMAKE_CURRENT_LIST_DIR}/../windowed_env.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/compare_pairs.cmake)
set(ENV{MESA_GLES_VERSION_OVERRIDE} 3.0)
set(pairs "")
foreach(scene Main Game T1_40)
  foreach(api core es3)
    set(settings ${TMP}/gles_compare_${api}.json)
    file(WRITE ${settings} "{\"window\": {\"width\": 1280, \"height\": 720, \"gl\": \"${api}\"}}\n")
    set(shot ${TMP}/gles_compare_${scene}_${api}.png)
    file(REMOVE ${shot})
    execute_process(COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x720x24" ${OFFROAD} --fresh --settings ${settings}
                            --scene ${scene} --dt 0.0166667 --frames 90 --screenshot ${shot}
                    WORKING_DIRECTORY ${WORKDIR} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0 OR NOT EXISTS ${shot})
      message(FATAL_ERROR "${scene} through ${api}: exit ${rc}, no picture\n${out}${err}")
    endif()
    if(api STREQUAL es3 AND NOT "${out}${err}" MATCHES "GL OpenGL ES")
      message(FATAL_ERROR "${scene}: no OpenGL ES context was made\n${out}${err}")
    endif()
  endforeach()
  list(APPEND pairs "${TMP}/gles_compare_${scene}_core.png=${TMP}/gles_compare_${scene}_es3.png")
endforeach()
compare_screenshot_pairs(OFFROAD_SCREENSHOT_PAIRS "${pairs}")
