# Renders the clips afresh into SCRATCH with TOOL and fails unless each matches the file of the
# same name in SHIPPED byte for byte. CLIPS: the clip names, ";"-separated.
file(REMOVE_RECURSE ${SCRATCH})
execute_process(COMMAND ${TOOL} --quiet ${SCRATCH} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TOOL} exited with ${status}")
endif()
foreach(clip ${CLIPS})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH}/${clip}.wav ${SHIPPED}/${clip}.wav
                  RESULT_VARIABLE different)
  if(NOT different EQUAL 0)
    message(FATAL_ERROR "${clip}.wav rendered afresh differs from ${SHIPPED}/${clip}.wav")
  endif()
endforeach()
# The tool writes no clip the build does not know of.
file(GLOB written RELATIVE ${SCRATCH} ${SCRATCH}/*)
list(LENGTH written written_count)
list(LENGTH CLIPS clip_count)
if(NOT written_count EQUAL clip_count)
  message(FATAL_ERROR "the tool wrote ${written}, the build knows ${CLIPS}")
endif()
