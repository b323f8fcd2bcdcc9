# The one-line descriptions that the Windows version resources carry, and
# that the tests read back from the built files.
set(TELVIX_DESCRIPTION "Telvix: takes one snapshot of telemechanics data into files")
set(TELVIX_DUMP_DESCRIPTION "telvix-dump: shows a Telvix snapshot and checks a configuration")
set(TMACCESS_STANDIN_DESCRIPTION
    "Stand-in for the telemechanics access library, for development and tests only: not for production")
