# The optional parts of the build. A player's build needs none of them; each is asked for
# with its option, and one whose dependency is missing is left out with one line saying so.
# The options keep what was asked for, so a part comes back by itself on the next configure
# once its dependency is installed. An option that is off looks for nothing.
#
#   BUILD_TESTING       CTest's switch: the tests in tests/ (GoogleTest); on by default when
#                       this is the top-level project, off inside another project
#   POPRUSH_BENCHMARKS  the Google Benchmark programs in bench/ (they share the test harness,
#                       so they need BUILD_TESTING too); on by default
#   POPRUSH_JNI         libgame.so with its JNI entry points, the engine's JNI support and
#                       their tests in a real Java VM (a JDK); on by default
#   POPRUSH_FUZZERS     the libFuzzer programs in fuzz/ (clang with its libFuzzer runtime);
#                       off by default, the fuzz preset turns it on

option(POPRUSH_BENCHMARKS "Build the Google Benchmark programs in bench/" ON)
option(POPRUSH_JNI "Build libgame.so with its JNI entry points (needs a JDK)" ON)
option(POPRUSH_FUZZERS "Build the libFuzzer programs in fuzz/ (needs clang)" OFF)

# Turns `part` off for this configure run only, with the one line that says why.
macro(poprush_leave_out part what reason)
  message(STATUS "${what} left out: ${reason}")
  set(${part} OFF)
endmacro()

if(BUILD_TESTING)
  find_package(GTest QUIET)
  if(NOT TARGET GTest::gmock)
    poprush_leave_out(BUILD_TESTING "Tests" "no GoogleTest with GoogleMock (libgtest-dev, libgmock-dev)")
  endif()
endif()

if(POPRUSH_BENCHMARKS)
  if(NOT BUILD_TESTING)
    poprush_leave_out(POPRUSH_BENCHMARKS "Benchmarks" "they use the test harness, and tests are off")
  else()
    find_package(benchmark QUIET)
    if(NOT benchmark_FOUND)
      poprush_leave_out(POPRUSH_BENCHMARKS "Benchmarks" "no Google Benchmark (libbenchmark-dev)")
    endif()
  endif()
endif()

# Only the JNI headers are needed: the Java VM loads libgame.so, not the other way round.
# The JDK is the one of JAVA_HOME, else the one whose javac is on the PATH; its javac also
# builds the Java side of the tests.
if(POPRUSH_JNI)
  find_program(JAVAC_EXECUTABLE javac HINTS "$ENV{JAVA_HOME}/bin")
  if(JAVAC_EXECUTABLE AND NOT DEFINED ENV{JAVA_HOME})
    file(REAL_PATH ${JAVAC_EXECUTABLE} javac_path)
    cmake_path(GET javac_path PARENT_PATH java_bin)
    cmake_path(GET java_bin PARENT_PATH java_home)
    set(ENV{JAVA_HOME} ${java_home})
  endif()
  if(JAVAC_EXECUTABLE)
    find_package(JNI QUIET COMPONENTS JVM)
  endif()
  if(NOT JNI_FOUND)
    poprush_leave_out(POPRUSH_JNI "The JNI library" "no JDK (openjdk-17-jdk-headless)")
  endif()
endif()

# The result is kept in the cache only when it is found, so installing clang's runtime later
# is noticed.
if(POPRUSH_FUZZERS)
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_LINK_OPTIONS -fsanitize=fuzzer)
  check_cxx_source_compiles([[
    #include <cstddef>
    #include <cstdint>
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }
  ]] POPRUSH_HAVE_LIBFUZZER)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  if(NOT POPRUSH_HAVE_LIBFUZZER)
    unset(POPRUSH_HAVE_LIBFUZZER CACHE)
    poprush_leave_out(POPRUSH_FUZZERS "Fuzzers" "the compiler has no libFuzzer (clang, libclang-rt-14-dev)")
  endif()
endif()
