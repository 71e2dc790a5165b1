# Fails unless the plug-in's only load-time initialiser is the one of pluginexports.cpp.
execute_process(COMMAND ${NM} ${LIBRARY}
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}: ${errors}")
endif()
# A stripped library lists nothing and would pass whatever it initialises.
if(NOT listing MATCHES "[^\n]")
  message(FATAL_ERROR "nm lists no symbols in ${LIBRARY}; the check needs an unstripped library")
endif()

# One _GLOBAL__sub_I_<source> per translation unit with dynamic initialisation; the compiler may
# split it into parts (.cold) that belong to the same unit.
string(REGEX MATCHALL "_GLOBAL__sub_I_[^\n ]+" symbols "${listing}")
set(units)
foreach(symbol ${symbols})
  string(REGEX REPLACE "^_GLOBAL__sub_I_" "" unit "${symbol}")
  string(REGEX REPLACE "(\\.(cold|part|constprop|isra|lto_priv)(\\.[0-9]+)?)+$" "" unit "${unit}")
  list(APPEND units "${unit}")
endforeach()
list(REMOVE_DUPLICATES units)
list(SORT units)
set(others ${units})
list(REMOVE_ITEM others "pluginexports.cpp")
if(others)
  list(JOIN others ", " others)
  message(FATAL_ERROR
    "load-time initialisers besides pluginexports.cpp's: ${others}\n"
    "The start-up runs from the library's only static initialiser, in pluginexports.cpp; any other "
    "namespace-scope object with dynamic initialisation may be read by the start-up before it is "
    "initialised. Make such objects constexpr or function-local statics.")
endif()
if(NOT units STREQUAL "pluginexports.cpp")
  message(FATAL_ERROR "pluginexports.cpp has no load-time initialiser, so nothing starts the plug-in")
endif()
