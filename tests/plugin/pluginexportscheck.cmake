# Fails unless the plug-in's dynamic symbol table defines exactly its three entry points.
# Global, weak and unique symbols are what another object can bind to; a local entry of the
# table binds nothing (AddressSanitizer's global registration leaves one there for
# std::piecewise_construct), so it is no export.
execute_process(COMMAND ${NM} -D --defined-only --extern-only ${LIBRARY}
                OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${listing}")
set(names)
foreach(line ${lines})
  string(REGEX REPLACE "^[0-9a-fA-F]* *[A-Za-z] " "" name "${line}")
  list(APPEND names "${name}")
endforeach()
list(SORT names)
if(NOT names STREQUAL "DBSync;LibExit;ex_F_Parametros_Materiais")
  message(FATAL_ERROR "exported: ${names}")
endif()
