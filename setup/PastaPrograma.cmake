# Lays out the runnable program folder with the delivered database files.
# A folder that already holds the shop's stock file is left alone: it may hold
# a shop's data.
if(EXISTS "${PASTA}/MDBEstoque.mdb")
  return()
endif()
execute_process(COMMAND "${SETUP}" "${PASTA}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(WARNING "balcora_setup did not lay out ${PASTA} (exit ${rc})")
endif()
