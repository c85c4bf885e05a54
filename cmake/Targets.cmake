# Helpers that turn folders of sources into test, benchmark and fuzz targets.
include(GoogleTest)

# Unity builds: a target's sources compiled in batches, each batch one unit that includes its files in turn, so the
# project headers they share are parsed once a batch instead of once a file. A file that leans on an include only
# its batch neighbours give still compiles here, so the ci build keeps one unit per file (CMakePresets.json) and
# such a fault fails there. File-local names must differ between the files of one target: two files' helpers of one
# name in anonymous namespaces clash once they share a unit.
option(CLIENT_UNITY "Compile the test programs in batches of sources (unity builds)" ON)
set(CLIENT_UNITY_BATCH 16 CACHE STRING "Sources in one batch of a unity build")
# cpp-httplib includes <resolv.h>, whose compatibility macros (ADD, DELETE, QUERY, STATUS, ...) and the empty FAR
# it brings would rewrite enumerators of the files after it: a source reaching it compiles alone.
set(CLIENT_UNITY_ALONE httplib.h)
# The clock's alarm header and the world's event header each declare a global IObserver template of their own: a
# source reaching one is batched only with sources reaching the same one.
set(CLIENT_UNITY_APART core/time/TimeAlarm.h world/ecs/GameEvent.h)
find_package(Python3 COMPONENTS Interpreter)

# client_unity(target): compiles `target` in batches when unity builds are on. The batches are worked out from the
# includes each source reaches (cmake/unity_groups.py) when the build is configured, and configured again when one
# of the target's sources changes; a header that comes to reach cpp-httplib or one of the apart headers takes
# effect at the next configure.
function(client_unity target)
  if(NOT CLIENT_UNITY)
    return()
  endif()
  if(NOT Python3_Interpreter_FOUND)
    message(FATAL_ERROR "Unity builds need python3 to batch the sources (or configure with -DCLIENT_UNITY=OFF)")
  endif()
  get_target_property(sources ${target} SOURCES)
  list(JOIN CLIENT_UNITY_ALONE "," alone)
  list(JOIN CLIENT_UNITY_APART "," apart)
  execute_process(
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/unity_groups.py ${PROJECT_SOURCE_DIR}
            ${CLIENT_UNITY_BATCH} "${alone}" "${apart}" ${sources}
    OUTPUT_VARIABLE batches OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "\n" ";" batches "${batches}")
  foreach(entry IN LISTS batches)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 source)
    list(GET entry 1 group)
    if(group STREQUAL "alone")
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    else()
      set_source_files_properties(${source} PROPERTIES UNITY_GROUP ${group})
    endif()
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${sources} ${PROJECT_SOURCE_DIR}/cmake/unity_groups.py)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # GCC takes a source included into a batch for a header and then reports a test whose fixture stands in an
  # anonymous namespace (-Wsubobject-linkage), which the same source compiled alone does not.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# One test executable per folder: every .cpp below it, linked against `library` (the engine's tests link the engine
# alone, so a test of it cannot lean on the game).
# An optional fourth argument is the number of processors each of its tests takes (see tests/CMakeLists.txt).
function(client_test_executable name dir library)
  set(processors 1)
  if(ARGC GREATER 3)
    set(processors ${ARGV3})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  client_target_options(${name})
  client_precompile(${name} TESTS)
  client_unity(${name})
  # The tests' own code is built as the ci build builds everything, at -O1: a release build's -O3 bought nothing
  # for them and cost most of its compile time. What they test, the libraries, keeps the build's optimisation.
  if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT CMAKE_CXX_FLAGS_RELEASE MATCHES "-O1")
    target_compile_options(${name} PRIVATE -O1)
  endif()
  target_link_libraries(${name} PRIVATE ${library} GTest::gtest GTest::gmock GTest::gtest_main PkgConfig::HTTPLIB)
  target_compile_definitions(${name} PRIVATE
    CLIENT_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    CLIENT_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # Parameterised and typed cases keep the names their suites give them; a printed parameter or type would only
  # add a byte dump or a page of template arguments to every line.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES NO_PRETTY_TYPES
    PROPERTIES ENVIRONMENT "CLIENT_SOURCE_DIR=${PROJECT_SOURCE_DIR};CLIENT_BINARY_DIR=${PROJECT_BINARY_DIR}"
               PROCESSORS ${processors})
endfunction()
