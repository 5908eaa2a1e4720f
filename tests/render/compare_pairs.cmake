# Hands picture pairs ("a.png=b.png;...") to the comparison test through the
# environment variable VAR (each ScreenshotPair case reads its own variable
# and bound) and fails when a pair differs past its bound. Needs CHECK, the
# test binary.
function(compare_screenshot_pairs var pairs)
  set(ENV{${var}} "${pairs}")
  execute_process(COMMAND ${CHECK} --gtest_filter=ScreenshotPair.*
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("${out}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the pictures differ\n${err}")
  endif()
endfunction()
