# The linker of every executable. The test, benchmark and check programs are large and many: mold (installed by
# ./run) links them in a sixth to a tenth of GNU ld's time and well under lld's. An empty CLIENT_LINKER keeps the
# compiler's default.
set(CLIENT_LINKER "mold" CACHE STRING "Linker for the executables, as -fuse-ld= names it (empty: the compiler's default)")
if(CLIENT_LINKER)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=${CLIENT_LINKER}" CLIENT_LINKER_WORKS_${CLIENT_LINKER})
  if(NOT CLIENT_LINKER_WORKS_${CLIENT_LINKER})
    message(FATAL_ERROR "-fuse-ld=${CLIENT_LINKER} does not link here: install it (./run does) or configure with "
                        "-DCLIENT_LINKER=")
  endif()
  target_link_options(client_options INTERFACE "-fuse-ld=${CLIENT_LINKER}")
endif()
