# Compiles the help project with chmcmd in a scratch folder and moves the result to OUTPUT.
# chmcmd writes relative to the current folder and may leave an empty file when it fails, so
# the result is checked (non-empty, compiled-help signature) and nothing broken is kept.
# SHARED_DIR, when set, adds its style sheets: a language's pages share the English ones.
foreach(var CHMCMD SOURCE_DIR WORK_DIR PROJECT_FILE OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "build_chm.cmake: ${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(GLOB sources ${SOURCE_DIR}/*.html ${SOURCE_DIR}/*.css ${SOURCE_DIR}/*.hhp ${SOURCE_DIR}/*.hhc ${SOURCE_DIR}/*.png)
if(DEFINED SHARED_DIR)
  file(GLOB shared ${SHARED_DIR}/*.css)
  list(APPEND sources ${shared})
endif()
file(COPY ${sources} DESTINATION ${WORK_DIR})
file(REMOVE ${OUTPUT})

execute_process(COMMAND ${CHMCMD} --verbosity 1 ${PROJECT_FILE}
                WORKING_DIRECTORY ${WORK_DIR}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)

# The compiled file's name comes from the project's "Compiled file=" line.
file(STRINGS ${WORK_DIR}/${PROJECT_FILE} compiled REGEX "^[Cc]ompiled file=")
string(REGEX REPLACE "^[Cc]ompiled file=" "" compiled "${compiled}")
string(STRIP "${compiled}" compiled)
set(produced ${WORK_DIR}/${compiled})

set(failure "")
if(NOT result EQUAL 0)
  set(failure "chmcmd exited with ${result}")
elseif(NOT EXISTS ${produced})
  set(failure "chmcmd wrote no ${compiled}")
else()
  file(SIZE ${produced} size)
  if(size EQUAL 0)
    set(failure "chmcmd left an empty ${compiled}")
  else()
    file(READ ${produced} magic LIMIT 4 HEX)
    if(NOT magic STREQUAL "49545346")  # "ITSF"
      set(failure "${compiled} is not a compiled help file")
    endif()
  endif()
endif()

if(failure)
  file(REMOVE ${produced} ${OUTPUT})
  message(FATAL_ERROR "Help file not built: ${failure}\n${out}\n${err}")
endif()
file(RENAME ${produced} ${OUTPUT})
