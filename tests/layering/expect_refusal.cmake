# Builds one probe target and passes only when the build fails on the header
# the probe reaches for: cmake -DBUILD_DIR=... -DTARGET=... -DHEADER=... -P expect_refusal.cmake
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "${TARGET} built, though it includes ${HEADER} from a layer below it")
endif()
string(FIND "${output}" "${HEADER}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${TARGET} failed, but not on ${HEADER}:\n${output}")
endif()
message(STATUS "${TARGET} was refused on ${HEADER}")
