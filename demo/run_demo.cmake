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

if(NOT exit_code EQUAL 0)
  message(FATAL_ERROR "the demo run failed")
endif()

# The snapshot as a person reads it: the status, the checks and one row per point.
message(STATUS "Running: ${TELVIX_DUMP} --ini ${SAMPLE_INI} ${OUTPUT_DIR}")
execute_process(COMMAND "${TELVIX_DUMP}" --ini "${SAMPLE_INI}" "${OUTPUT_DIR}"
                RESULT_VARIABLE dump_exit_code)
if(NOT dump_exit_code EQUAL 0)
  message(FATAL_ERROR "telvix-dump found the demo snapshot incomplete (exit code ${dump_exit_code})")
endif()
