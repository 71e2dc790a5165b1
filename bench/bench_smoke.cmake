# Smoke test of the benchmark programs: a 1,000-material database, every measurement once.
# Runs with a settings file of its own, so it never reads or writes the user's settings.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{KORVA_CONFIG} ${WORK}/korva.ini)
set(ENV{KORVA_USER_NAME} KORVA)
string(RANDOM LENGTH 16 password)
string(RANDOM LENGTH 29 ALPHABET ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 role)
set(ENV{KORVA_PASSWORD} ${password})
set(ENV{KORVA_ROLE_PASSWORD} ${role})

execute_process(COMMAND ${GEN} --db ${WORK}/volume.db --materials 1000 RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "korva-gen-volume failed: ${rc}")
endif()

execute_process(COMMAND ${BENCH} --small ${WORK}/volume.db --large ${WORK}/volume.db
                        --repeat-open 1 --repeat-search 1 --repeat-dialog 1
                OUTPUT_VARIABLE out RESULT_VARIABLE rc)
message("${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "korva-bench failed: ${rc}")
endif()
if(NOT out MATCHES "word search, [0-9,]+ of 1,000 rows")
  message(FATAL_ERROR "korva-bench did not report the word search over 1,000 materials")
endif()
if(NOT out MATCHES "search dialog: open, first [0-9,]+ rows, 1,000 materials")
  message(FATAL_ERROR "korva-bench did not report the search dialog's opening over 1,000 materials")
endif()
if(NOT out MATCHES "search dialog: \"Contendo\" search, first page")
  message(FATAL_ERROR "korva-bench did not report the search dialog's word search")
endif()
