# Compresses SOURCE into TARGET as Debian wants it: the best compression and
# no name or time stamp in the header, so that the same input gives the same bytes.
execute_process(COMMAND ${GZIP} -9 -n -c ${SOURCE} OUTPUT_FILE ${TARGET} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${TARGET})
  message(FATAL_ERROR "gzip failed on ${SOURCE}: ${status}")
endif()
