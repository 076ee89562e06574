# Writes the template of the message catalogue (OUTPUT) from every source of the programs, the
# desktop entry and the AppStream metadata. The texts are found by the translation layer's names
# (resources/translation/translate.h); locations name the file only, so that the template changes with the
# texts and not with the line numbers.
# The names of the built-in and the shipped catalogue come in through catalogue_names.py.
# cmake -DSOURCE_DIR=<tree> -DOUTPUT=<file.pot> -DXGETTEXT=<xgettext> -DPYTHON=<python3> -DVERSION=<x.y>
#       -P make_pot.cmake
foreach(folder resources engine platform units calculator app tools)
  file(GLOB_RECURSE found RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.h)
  list(APPEND sources ${found})
endforeach()
list(SORT sources)
set(header --package-name=Scalvane --package-version=${VERSION} --msgid-bugs-address=maintainers@scalvane.invalid)
execute_process(
  COMMAND ${XGETTEXT} --language=C++ --from-code=UTF-8 --keyword --keyword=Tr --keyword=TrNoop --keyword=TrN:1,2
          --add-comments=TRANSLATORS: --add-location=file --sort-by-file ${header} --output=${OUTPUT}.code ${sources}
  WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "xgettext failed on the sources")
endif()
# The texts are UTF-8; the template says so, for the tools that read it.
file(READ ${OUTPUT}.code pot)
string(REPLACE "charset=CHARSET" "charset=UTF-8" pot "${pot}")
file(WRITE ${OUTPUT}.code "${pot}")
# The program's name stays as it is: of the desktop entry, the generic name, the comment and the
# keywords are translated.
execute_process(
  COMMAND ${XGETTEXT} --join-existing --add-location=file --sort-by-file ${header} --keyword --keyword=GenericName
          --keyword=Comment --keyword=Keywords --output=${OUTPUT}.code
          resources/scalvane.desktop packaging/scalvane.metainfo.xml
  WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "xgettext failed on the desktop entry or the metadata")
endif()
execute_process(
  COMMAND ${PYTHON} ${SOURCE_DIR}/po/catalogue_names.py ${SOURCE_DIR} ${OUTPUT}.names
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the catalogue's names could not be read")
endif()
execute_process(
  COMMAND ${XGETTEXT} --join-existing --language=PO --add-location=file --sort-by-file ${header}
          --output=${OUTPUT}.code ${OUTPUT}.names
  WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE failed)
file(REMOVE ${OUTPUT}.names)
if(failed)
  message(FATAL_ERROR "xgettext failed on the catalogue's names")
endif()
file(RENAME ${OUTPUT}.code ${OUTPUT})
