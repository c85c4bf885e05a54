# Warnings, floating-point determinism and sanitizers shared by every target.
add_library(client_options INTERFACE)
target_compile_options(client_options INTERFACE
  -Wall -Wextra -Wpedantic
  # Combat rules depend on exact 32-bit float results: no fused multiply-add, never fast-math.
  -ffp-contract=off -fno-fast-math
)
if(CLIENT_WERROR)
  target_compile_options(client_options INTERFACE -Werror)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12's flow-based warnings misfire on std::optional and std::variant at -O1 and above; they stay
    # warnings so an optimised build is not failed by them (every other warning still is).
    target_compile_options(client_options INTERFACE -Wno-error=maybe-uninitialized -Wno-error=free-nonheap-object)
  endif()
endif()
if(CLIENT_SANITIZE)
  string(REPLACE ";" "," sanitizers "${CLIENT_SANITIZE}")
  target_compile_options(client_options INTERFACE -fsanitize=${sanitizers} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(client_options INTERFACE -fsanitize=${sanitizers})
endif()

if(CLIENT_FUZZ)
  # Every target of a fuzz build, the engine and game libraries above all, carries the fuzzer's coverage and the
  # sanitizers: a fuzzer sees only the code compiled this way, and memory errors are caught only there. Only the
  # fuzz executables link libFuzzer's own main (fuzz/CMakeLists.txt); the rest link the sanitizer runtimes, whose
  # coverage hooks do nothing outside a fuzzer.
  # clang 14 cannot emit coroutine frames with both the coverage and the indirect-call type check
  # ("Cannot represent a difference across sections"): that one check is left out.
  target_compile_options(client_options INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-omit-frame-pointer
    -fno-sanitize-recover=all)
  target_link_options(client_options INTERFACE -fsanitize=address,undefined)
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

function(client_target_options target)
  target_link_libraries(${target} PRIVATE client_options)
endfunction()
