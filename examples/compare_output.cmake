execute_process(COMMAND ${PROGRAM} OUTPUT_VARIABLE actual RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "example exited with ${rc}")
endif()
# A builder draws a fresh sequence number for every command, and the L1 data is enciphered under
# a key made from it, so on the lines that show a builder's command (" command: ") those two are
# compared by their shape only.
string(REGEX REPLACE "( command: [^\n]*\"seq\":)[0-9]+" "\\1<seq>" actual "${actual}")
string(REGEX REPLACE "( command: [^\n]*\"l1Data\":\")[A-Za-z0-9+/]+=*" "\\1<l1Data>" actual
  "${actual}")
file(READ ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
  message(FATAL_ERROR "example output differs.\n--- expected\n${expected}\n--- actual\n${actual}")
endif()
