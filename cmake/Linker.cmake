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

  # mold (packed, its default) starts the writable segment one page after the code, at the offset within its page
  # where the code ends, and begins the read-only-after-relocation span (PT_GNU_RELRO) at the thread-local bss, which
  # takes no room and so lies before that segment's first byte. When the code ends a few bytes before a page
  # boundary, the span's first page is the unmapped one between, the loader's mprotect of it fails and the program
  # does not start ("cannot apply additional memory protection after relocation"); any change in code size can do
  # that to any program. With the code in pages of its own (GNU ld's default here) the writable segment, and the
  # thread-locals with it, start on a page boundary. (-z separate-loadable-segments would too, but it merges the two
  # writable segments and ends the span mid-page, leaving its last page writable.)
  if(CLIENT_LINKER STREQUAL "mold")
    # mold only warns on a -z it does not know.
    check_linker_flag(CXX "-fuse-ld=mold;LINKER:--fatal-warnings;LINKER:-z,separate-code" CLIENT_LINKER_SEPARATE_CODE)
    if(NOT CLIENT_LINKER_SEPARATE_CODE)
      message(FATAL_ERROR "mold does not take -z separate-code here, and without it a program can fail to load: "
                          "configure with -DCLIENT_LINKER=")
    endif()
    target_link_options(client_options INTERFACE "LINKER:-z,separate-code")
  endif()
endif()
