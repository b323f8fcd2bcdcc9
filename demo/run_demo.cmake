# Runs Telvix once against the stand-in access library with the sample
# configuration, and tells what the run left.
get_filename_component(bin_dir "${TELVIX}" DIRECTORY)
file(COPY_FILE "${SAMPLE_INI}" "${bin_dir}/Telvix.ini")
file(MAKE_DIRECTORY "${OUTPUT_DIR}")

message(STATUS "Running: ${TELVIX} ${OUTPUT_DIR}")
execute_process(COMMAND "${TELVIX}" "${OUTPUT_DIR}" RESULT_VARIABLE exit_code)
message(STATUS "Exit code: ${exit_code}")

# Each data file as its records in hex: TI 4 bytes a record, DTI and TS one.
foreach(name TI DTI TS TYPE)
  set(path "${OUTPUT_DIR}/${name}")
  if(NOT EXISTS "${path}")
    message(STATUS "  ${path}: absent")
    continue()
  endif()
  file(SIZE "${path}" size)
  message(STATUS "  ${path}: ${size} bytes")
  if(name STREQUAL "TYPE")
    continue()
  endif()
  file(READ "${path}" hex HEX)
  if(name STREQUAL "TI")
    string(REGEX REPLACE "(........)" "\\1 " records "${hex}")
  else()
    string(REGEX REPLACE "(..)" "\\1 " records "${hex}")
  endif()
  string(STRIP "${records}" records)
  message(STATUS "    records: ${records}")
endforeach()

# The status file is Windows-1251; show it as UTF-8 without its padding.
execute_process(COMMAND iconv -f CP1251 -t UTF-8 "${OUTPUT_DIR}/TYPE"
                OUTPUT_VARIABLE status RESULT_VARIABLE iconv_result)
if(iconv_result EQUAL 0)
  string(STRIP "${status}" status)
  message(STATUS "Status: ${status}")
endif()
if(NOT exit_code EQUAL 0)
  message(FATAL_ERROR "the demo run failed")
endif()
