# Helpers shared by every folder's CMakeLists.

# The standard and Qt headers nearly every file includes, precompiled once for the whole
# tree (TESSEL_SHARED_PCH; off: one header per target). Every library and test program
# reuses the header of one holder target compiled with the flags they all share: GCC and
# Clang take a header made without the Qt module and test macros a target adds, since the
# header's code never names them. Executables compile as position-independent code as the
# libraries do (-fPIC, still linked as PIE): both reject a header made with the other
# setting.
function(tessel_pch target)
  if(TESSEL_NO_PCH)
    return()
  endif()
  if(NOT TESSEL_SHARED_PCH OR NOT CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch.h)
    return()
  endif()
  if(NOT TARGET tessel_pch)
    add_library(tessel_pch OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
    target_link_libraries(tessel_pch PRIVATE Qt6::Core Qt6::Gui)
    set_target_properties(tessel_pch PROPERTIES AUTOMOC OFF POSITION_INDEPENDENT_CODE ON)
    target_precompile_headers(tessel_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch.h)
  endif()
  _tessel_reuse_pch(${target} tessel_pch)
endfunction()

# target takes the header of holder; an executable compiles as position-independent code,
# as the holder does.
function(_tessel_reuse_pch target holder)
  target_precompile_headers(${target} REUSE_FROM ${holder})
  get_target_property(_type ${target} TYPE)
  if(_type STREQUAL "EXECUTABLE")
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${target} PRIVATE -fPIC)
  endif()
endfunction()

# The test programs' own precompiled header: the same headers and GoogleTest's, which every
# batch of tests includes, made with the flags of the test code (tessel_test_optimisation:
# a header made at another optimisation level is refused).
function(tessel_test_pch target)
  if(TESSEL_NO_PCH)
    return()
  endif()
  set(_headers ${PROJECT_SOURCE_DIR}/cmake/pch.h <gtest/gtest.h> <gmock/gmock.h>)
  if(NOT TESSEL_SHARED_PCH OR NOT CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
    target_precompile_headers(${target} PRIVATE ${_headers})
    return()
  endif()
  if(NOT TARGET tessel_test_pch)
    add_library(tessel_test_pch OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
    target_link_libraries(tessel_test_pch PRIVATE Qt6::Core Qt6::Gui GTest::gtest GTest::gmock)
    set_target_properties(tessel_test_pch PROPERTIES AUTOMOC OFF POSITION_INDEPENDENT_CODE ON)
    target_precompile_headers(tessel_test_pch PRIVATE ${_headers})
    tessel_test_optimisation(tessel_test_pch)
  endif()
  _tessel_reuse_pch(${target} tessel_test_pch)
endfunction()

# Test and library sources compile in batches (TESSEL_UNITY_TESTS, TESSEL_UNITY_LIBRARIES):
# much of a file's compile time is the headers and the templates every file instantiates
# again (GoogleTest's in a test), so a batch costs far less than its files compiled alone.
# The files of a batch share one translation unit: their file-local names (anonymous
# namespaces, statics, macros) must differ. A test file keeps its own in a namespace named
# after the file; a library file whose names must stay is left out of the batches with
# SKIP_UNITY_BUILD_INCLUSION. GCC's -Wsubobject-linkage would flag every fixture in an
# anonymous namespace, since only the batch's own file counts as the main file.
function(tessel_unity target batch)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# tessel_library(name SOURCES... [DEPS ...]): one static library per source folder.
function(tessel_library name)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${T_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${T_DEPS})
  tessel_pch(${name})
  if(TESSEL_UNITY_LIBRARIES)
    tessel_unity(${name} ${TESSEL_UNITY_LIBRARY_BATCH})
  endif()
endfunction()

# tessel_test(name [UNITY] [SHARDS n] SOURCES... [DEPS ...] [LABELS ...]): one GoogleTest
# program, its sources compiled in batches with UNITY (see tessel_unity). Each case
# is registered with CTest on its own (listed after linking); the program also runs once
# whole in a shuffled order, split into n processes with SHARDS (a long program). Every
# test process gets its own HOME, XDG folders and TMPDIR
# (tests/support/TestHarness.cpp), under a folder of the program's own.
function(tessel_test name)
  cmake_parse_arguments(T "UNITY" "SHARDS" "SOURCES;DEPS;LABELS" ${ARGN})
  if(NOT T_SHARDS)
    set(T_SHARDS 1)
  endif()
  # The harness depends on no program's settings: compiled once, its object linked into each.
  if(NOT TARGET tessel_test_harness)
    add_library(tessel_test_harness OBJECT ${PROJECT_SOURCE_DIR}/tests/support/TestHarness.cpp)
    target_link_libraries(tessel_test_harness PRIVATE Qt6::Core GTest::gtest)
    target_include_directories(tessel_test_harness PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    set_target_properties(tessel_test_harness PROPERTIES AUTOMOC OFF)
  endif()
  add_executable(${name} ${T_SOURCES} $<TARGET_OBJECTS:tessel_test_harness>)
  # Test sources declare no Qt objects: no moc pass per program.
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  tessel_test_optimisation(${name})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  tessel_test_pch(${name})
  if(T_UNITY AND TESSEL_UNITY_TESTS)
    tessel_unity(${name} ${TESSEL_UNITY_BATCH})
  endif()
  set(_tests ${CMAKE_CURRENT_BINARY_DIR}/${name}_cases.cmake)
  string(REPLACE ";" "," _labels "${T_LABELS}")
  # The whole program runs every case in one process: a sanitizer build is several times
  # slower than a normal one.
  if(TESSEL_SANITIZE)
    set(_shuffled_timeout 1200)
  else()
    set(_shuffled_timeout 600)
  endif()
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D EXE=$<TARGET_FILE:${name}> -D NAME=${name} -D OUT=${_tests}
            -D LABELS=${_labels} -D ENV_ROOT=${CMAKE_BINARY_DIR}/testenv/${name} -D SOURCE_DIR=${PROJECT_SOURCE_DIR}
            -D ARTIFACTS=${CMAKE_BINARY_DIR}/test-artifacts -D TIMEOUT=300 -D SHUFFLED_TIMEOUT=${_shuffled_timeout}
            -D SHARDS=${T_SHARDS} -P ${PROJECT_SOURCE_DIR}/cmake/TesselDiscoverTests.cmake
    BYPRODUCTS ${_tests}
    VERBATIM)
  # CTest reads the list when it exists; a program not built yet shows as one failing test.
  set(_include ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(WRITE ${_include}
    "if(EXISTS [==[${_tests}]==])\n"
    "  include([==[${_tests}]==])\n"
    "else()\n"
    "  add_test([==[${name}:NOT_BUILT]==] [==[${name}-NOT-BUILT]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_include})
endfunction()

# A test's own code is compiled less optimised than the program's, and without line tables:
# the time of a test run is the program's code (which keeps them, for stack traces), and
# GoogleTest's templates at -O2 were a quarter of a two-core build. A failed check names its
# file and line by itself.
function(tessel_test_optimisation target)
  if(CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Release)$")
    target_compile_options(${target} PRIVATE -O1 -g0)
  elseif(TESSEL_SANITIZE)
    # (under the sanitizers -O0 compiles test code in half the time; the program's code,
    # where they find what they find, keeps the build's own level)
    target_compile_options(${target} PRIVATE -O0 -g0)
  endif()
endfunction()

# tessel_test_support(name SOURCES... DEPS...): helpers that several test programs share,
# compiled once as an object library (each program compiling them again was minutes of a
# two-core build); a program takes them with $<TARGET_OBJECTS:name> among its sources.
function(tessel_test_support name)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} OBJECT ${T_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF POSITION_INDEPENDENT_CODE ON)
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  tessel_test_pch(${name})
  tessel_test_optimisation(${name})
endfunction()

# tessel_fuzz(name SOURCES... DEPS...): a libFuzzer target (clang, -fsanitize=fuzzer).
function(tessel_fuzz name)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_DEPS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()

# tessel_bench(name [GUI] SOURCES... DEPS...): a Google Benchmark program. GUI ones run
# under the designer's GUI application (bench/GuiBenchMain.cpp) so that text is laid out.
function(tessel_bench name)
  cmake_parse_arguments(T "GUI" "" "SOURCES;DEPS" ${ARGN})
  if(T_GUI)
    add_executable(${name} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/bench/GuiBenchMain.cpp)
    target_link_libraries(${name} PRIVATE ${T_DEPS} Qt6::Gui benchmark::benchmark)
  else()
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_DEPS} benchmark::benchmark benchmark::benchmark_main)
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# Arrows point down only: each library may link only the libraries of lower layers, and
# the model and the document stay free of QtWidgets so they build without a screen.
function(_tessel_all_deps target out)
  set(_seen ${${out}})
  get_target_property(_deps ${target} LINK_LIBRARIES)
  if(NOT _deps)
    return()
  endif()
  foreach(dep IN LISTS _deps)
    if(TARGET ${dep} AND NOT dep IN_LIST _seen)
      list(APPEND _seen ${dep})
      _tessel_all_deps(${dep} _seen)
    endif()
  endforeach()
  set(${out} ${_seen} PARENT_SCOPE)
endfunction()

function(tessel_check_layers)
  # Lowest first; a library may depend only on libraries before it in this list.
  set(_order framework_core framework_net framework_ui framework_web gifimport model document
             controls dialogs editor app)
  foreach(lib IN LISTS _order)
    if(NOT TARGET ${lib})
      continue()
    endif()
    set(_deps "")
    _tessel_all_deps(${lib} _deps)
    list(FIND _order ${lib} _mine)
    foreach(dep IN LISTS _deps)
      list(FIND _order ${dep} _theirs)
      if(_theirs GREATER_EQUAL _mine)
        message(FATAL_ERROR "${lib} must not depend on ${dep}: it is not below it")
      endif()
      if(lib MATCHES "^(model|document|gifimport|framework_core|framework_net)$" AND dep MATCHES "Widgets")
        message(FATAL_ERROR "${lib} must build without QtWidgets but depends on ${dep}")
      endif()
    endforeach()
  endforeach()
endfunction()
