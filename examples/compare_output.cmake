execute_process(COMMAND ${PROGRAM} OUTPUT_VARIABLE actual RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "example exited with ${rc}")
endif()
# Every command draws a fresh sequence number, and the L1 data is enciphered under a key made
# from it, so those two are compared by their shape only.
string(REGEX REPLACE "\"seq\":[0-9]+" "\"seq\":<seq>" actual "${actual}")
string(REGEX REPLACE "\"l1Data\":\"[A-Za-z0-9+/]+=*\"" "\"l1Data\":\"<l1Data>\"" actual "${actual}")
file(READ ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
  message(FATAL_ERROR "example output differs.\n--- expected\n${expected}\n--- actual\n${actual}")
endif()
