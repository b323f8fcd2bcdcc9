# The package script of CPack's External generator: each component staged by
# CPack becomes one zip, written the same every time by make_zip.py.
set(built)
foreach(component ${CPACK_COMPONENTS_ALL})
  string(TOUPPER ${component} upper)
  set(archive ${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_TELVIX_ZIP_NAME_${upper}}.zip)
  execute_process(
    COMMAND /usr/bin/python3 ${CPACK_TELVIX_MAKE_ZIP} ${archive}
            ${CPACK_TEMPORARY_DIRECTORY}/${component} ${CPACK_TELVIX_SOURCE_DATE}
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "could not write ${archive}")
  endif()
  list(APPEND built ${archive})
endforeach()
set(CPACK_EXTERNAL_BUILT_PACKAGES ${built})
