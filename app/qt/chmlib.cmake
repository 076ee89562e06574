# chmlib, for the help reader (chm_file.cpp). The reader loads it by its SONAME when the first
# help file is opened rather than linking it (chm_file.cpp says why): the header for its types,
# and the name as the linker would have recorded it, from the library found.
find_path(CHMLIB_INCLUDE_DIR chm_lib.h REQUIRED)
find_library(CHMLIB_LIBRARY chm REQUIRED)
execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${CHMLIB_LIBRARY} OUTPUT_VARIABLE CHMLIB_HEADERS RESULT_VARIABLE CHMLIB_STATUS)
string(REGEX MATCH "SONAME +([^ \n]+)" CHMLIB_SONAME_LINE "${CHMLIB_HEADERS}")
if(NOT CHMLIB_STATUS EQUAL 0 OR NOT CMAKE_MATCH_1)
  message(FATAL_ERROR "The SONAME of ${CHMLIB_LIBRARY} cannot be read with ${CMAKE_OBJDUMP}")
endif()
set(CHMLIB_SONAME ${CMAKE_MATCH_1})

# A target that compiles chm_file.cpp.
function(scalvane_reads_chm target)
  target_include_directories(${target} PRIVATE ${CHMLIB_INCLUDE_DIR})
  target_compile_definitions(${target} PRIVATE SCALVANE_CHMLIB_SONAME="${CHMLIB_SONAME}")
  target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS})
endfunction()
