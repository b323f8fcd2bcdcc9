# The release of a Windows build: `cmake --build --preset win32 --target
# package` writes Telvix-<version>-win32.zip (the programs, stripped, an
# example configuration and the README for Windows users) and
# Telvix-<version>-win32-symbols.zip (their debug information, one file per
# program, which each stripped program names by its debug link). The stand-in
# tmaccess.dll is never packed: beside a production Telvix.exe it would answer
# with invented values.

if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(architecture win32)
else()
  set(architecture win64)
endif()

# The release is dated at the commit's time: the stripped programs' headers and
# the zips' entries, so that two builds of one commit give the same bytes.
execute_process(
  COMMAND git log -1 --format=%ct
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE no_commit ERROR_QUIET)
if(EXISTS ${PROJECT_SOURCE_DIR}/.git/logs/HEAD)
  # A new commit configures again, for its own time.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/.git/logs/HEAD)
endif()
if(no_commit OR commit_time STREQUAL "")
  set(commit_time 0)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(commit_time $ENV{SOURCE_DATE_EPOCH})
  endif()
endif()

# Each program stripped, with a link to the file that keeps its debug
# information, so that an offset of the uncaught-error message can be mapped
# back to a function and a line.
set(release ${CMAKE_BINARY_DIR}/release)
set(release_files)
foreach(program Telvix telvix-dump)
  add_custom_command(
    OUTPUT ${release}/${program}.exe ${release}/${program}.exe.debug
    COMMAND ${CMAKE_COMMAND} -E make_directory ${release}
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${commit_time}
            ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${program}> ${program}.exe.debug
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${commit_time}
            ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=${program}.exe.debug
            $<TARGET_FILE:${program}> ${program}.exe
    WORKING_DIRECTORY ${release}
    DEPENDS ${program}
    COMMENT "Splitting the debug information of ${program}.exe")
  list(APPEND release_files ${release}/${program}.exe ${release}/${program}.exe.debug)
  install(FILES ${release}/${program}.exe DESTINATION . COMPONENT program)
  install(FILES ${release}/${program}.exe.debug DESTINATION . COMPONENT symbols)
endforeach()
add_custom_target(release_files ALL DEPENDS ${release_files})

# The texts for Windows users, with Windows line ends.
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in ${release}/README.txt
               @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/Telvix.example.ini
               ${release}/Telvix.example.ini @ONLY NEWLINE_STYLE CRLF)
install(FILES ${release}/Telvix.example.ini ${release}/README.txt DESTINATION . COMPONENT program)

set(CPACK_PACKAGE_NAME Telvix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME Telvix-${PROJECT_VERSION}-${architecture})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_GENERATOR External)
set(CPACK_EXTERNAL_ENABLE_STAGING ON)
set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${PROJECT_SOURCE_DIR}/packaging/windows/make_zips.cmake)
set(CPACK_COMPONENTS_ALL program symbols)
set(CPACK_TELVIX_MAKE_ZIP ${PROJECT_SOURCE_DIR}/packaging/windows/make_zip.py)
set(CPACK_TELVIX_SOURCE_DATE ${commit_time})
set(CPACK_TELVIX_ZIP_NAME_PROGRAM Telvix-${PROJECT_VERSION}-${architecture})
set(CPACK_TELVIX_ZIP_NAME_SYMBOLS Telvix-${PROJECT_VERSION}-${architecture}-symbols)
include(CPack)
