# Precompiled headers: the standard library (and GoogleTest for the tests) parsed once for all the libraries and once
# for all the test programs instead of once a unit. Only headers from outside the tree: a project header in here
# would rebuild everything when it changed and hide a missing include of it.
# A unit that forgets an include of its own still compiles with these forced in, so the ci build leaves them out
# (CMakePresets.json) and such a fault fails there.
option(CLIENT_PCH "Compile the libraries and test programs over precompiled standard headers" ON)

# The standard headers that most units end up with, directly or through the project's own headers.
set(CLIENT_PCH_STANDARD
  <algorithm> <any> <array> <atomic> <chrono> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <deque>
  <filesystem> <functional> <iomanip> <limits> <map> <memory> <mutex> <optional> <set> <span> <sstream> <string>
  <string_view> <system_error> <tuple> <type_traits> <unordered_map> <utility> <variant> <vector>)
set(CLIENT_PCH_TESTS ${CLIENT_PCH_STANDARD} <condition_variable> <fstream> <thread> <gtest/gtest.h>)

# ccache caches a unit compiled over a precompiled header only with these sloppinesses (its own documentation's
# requirement; the others are this machine's defaults, kept since the variable replaces the configured list).
set(CLIENT_PCH_CCACHE_SLOPPINESS pch_defines,time_macros,include_file_mtime,include_file_ctime)

# client_precompile(target KIND): compiles `target` over the precompiled headers of KIND (STANDARD or TESTS). The
# first target of a kind compiles them; the others reuse that one file, their compile flags being the same.
# Over a precompiled <string>, GCC 12 at -O1 reports false -Warray-bounds and -Wstringop-overflow in std::string's
# move from an inlined operator+ in a few test files, which the same units compiled plainly do not; the test
# programs compiled over them leave those two warnings to the ci build, which compiles every unit plainly with
# -Werror.
function(client_precompile target kind)
  if(NOT CLIENT_PCH)
    return()
  endif()
  get_property(owner GLOBAL PROPERTY CLIENT_PCH_OWNER_${kind})
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE ${CLIENT_PCH_${kind}})
    set_property(GLOBAL PROPERTY CLIENT_PCH_OWNER_${kind} ${target})
  endif()
  if(kind STREQUAL "TESTS" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow)
  endif()
  if(CCACHE_PROGRAM)
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
      "env;CCACHE_SLOPPINESS=${CLIENT_PCH_CCACHE_SLOPPINESS};${CCACHE_PROGRAM}")
  endif()
endfunction()
