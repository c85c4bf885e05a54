# Helpers that turn folders of sources into test, benchmark and fuzz targets.
include(GoogleTest)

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
