# quarn_module(<name> [DEPENDS module targets...] [LIBS other targets...]
#              [TEST_LIBS targets...] [TEST_MODULES module targets...]
#              [TARGET <target name>])
#
# Declares the static library of the module in the current folder from every
# .cpp below it, plus its test binaries from tests/<same path>/: *_test.cpp
# make <target>_tests and *_gltest.cpp make <target>_gltests, whose tests
# carry the CTest label "gl". TEST_MODULES are further modules the tests link
# whole, such as the registrations in quarn/reflectors/<module>/, which are
# modules of their own (they need both the module and reflection).
#
# Modules register their types from static initializers, which a static
# library drops when nothing references the object file. Module libraries are
# therefore always linked as whole archives, everywhere, through
# quarn_link_modules().

# The code is position-independent (CMAKE_POSITION_INDEPENDENT_CODE), but
# nothing is interposed at run time: without this flag the compiler may not
# inline or call directly any function with external linkage in its own file.
add_compile_options(-fno-semantic-interposition)

# Relative __FILE__, so log prefixes and throw locations name our own files.
# ccache's base-directory rewriting hands the compiler paths relative to the
# build folder, so that form is mapped as well.
add_compile_options(-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)
file(RELATIVE_PATH QUARN_SOURCE_FROM_BUILD ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
if(QUARN_SOURCE_FROM_BUILD)
  string(REGEX REPLACE "/$" "" QUARN_SOURCE_FROM_BUILD "${QUARN_SOURCE_FROM_BUILD}")
  add_compile_options(-fmacro-prefix-map=${QUARN_SOURCE_FROM_BUILD}/=)
endif()

# Records that <target> links the given modules whole; quarn_finish_links()
# adds them with every module they depend on, once all modules are declared.
function(quarn_link_modules target scope)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "SHARED_LIBRARY")
    target_link_libraries(${target} ${scope} ${ARGN})
  else()
    set_property(TARGET ${target} APPEND PROPERTY QUARN_WHOLE_MODULES ${ARGN})
    set_property(GLOBAL APPEND PROPERTY QUARN_WHOLE_LINKED ${target})
  endif()
endfunction()

# Shared modules keep the test tree small: with static ones every test program
# carries the whole engine (hundreds of MB each under the sanitizers). A
# shared library keeps all its objects, so registrations survive either way.
option(QUARN_SHARED_MODULES "Build the modules as shared libraries" OFF)
# A process start costs in proportion to the shared libraries it loads: the
# loader looks up every symbol relocation through all of them and maps and
# writes pages of each. With QUARN_MODULE_GROUPS above 0 the modules of a
# shared build are compiled as object libraries and linked into that many
# shared libraries, cut from the modules in dependency order so that no two
# libraries need each other; the module targets keep their names for the
# compile settings, and programs that link modules link their libraries.
set(QUARN_MODULE_GROUPS 4 CACHE STRING "Shared libraries the modules are linked into (0: one each)")
if(QUARN_SHARED_MODULES AND QUARN_MODULE_GROUPS GREATER 0)
  set(QUARN_MODULE_LIBRARY_TYPE OBJECT)
elseif(QUARN_SHARED_MODULES)
  set(QUARN_MODULE_LIBRARY_TYPE SHARED)
else()
  set(QUARN_MODULE_LIBRARY_TYPE STATIC)
endif()

function(quarn_module_closure out)
  set(result)
  set(pending ${ARGN})
  while(pending)
    list(POP_FRONT pending module)
    if(module IN_LIST result OR NOT TARGET ${module})
      continue()
    endif()
    get_target_property(is_module ${module} QUARN_IS_MODULE)
    if(NOT is_module)
      continue()
    endif()
    list(APPEND result ${module})
    get_target_property(deps ${module} QUARN_MODULE_DEPS)
    if(deps)
      list(APPEND pending ${deps})
    endif()
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Run once at the end of the top-level CMakeLists.txt. The module archives go
# between --whole-archive and --no-whole-archive exactly once each; the plain
# links that follow them on the command line then pull nothing more.
function(quarn_finish_links)
  get_property(linked GLOBAL PROPERTY QUARN_WHOLE_LINKED)
  list(REMOVE_DUPLICATES linked)
  if(QUARN_MODULE_LIBRARY_TYPE STREQUAL "OBJECT")
    quarn_group_modules()
    foreach(target IN LISTS linked)
      get_target_property(modules ${target} QUARN_WHOLE_MODULES)
      quarn_module_closure(closure ${modules})
      set(groups)
      foreach(module IN LISTS closure)
        get_target_property(group ${module} QUARN_MODULE_GROUP)
        list(APPEND groups ${group})
      endforeach()
      list(REMOVE_DUPLICATES groups)
      target_link_libraries(${target} PRIVATE ${groups})
    endforeach()
    return()
  endif()
  foreach(target IN LISTS linked)
    get_target_property(modules ${target} QUARN_WHOLE_MODULES)
    quarn_module_closure(closure ${modules})
    set(files)
    foreach(module IN LISTS closure)
      list(APPEND files "$<TARGET_FILE:${module}>")
    endforeach()
    if(files)
      target_link_libraries(${target} PRIVATE -Wl,--whole-archive ${files} -Wl,--no-whole-archive)
    endif()
    target_link_libraries(${target} PRIVATE ${modules})
  endforeach()
endfunction()

# Links the module object libraries into QUARN_MODULE_GROUPS shared
# libraries quarn_modules<N>. A module's depth is one more than its deepest
# dependency's; sorted by depth, every module comes after all it depends on,
# so cutting that order into consecutive runs gives libraries that only ever
# need earlier ones. The runs hold about equal numbers of sources.
function(quarn_group_modules)
  get_property(modules GLOBAL PROPERTY QUARN_MODULE_TARGETS)
  foreach(module IN LISTS modules)
    set(depth_${module} 0)
  endforeach()
  set(changed TRUE)
  while(changed)
    set(changed FALSE)
    foreach(module IN LISTS modules)
      get_target_property(deps ${module} QUARN_MODULE_DEPS)
      foreach(dep IN LISTS deps)
        if(DEFINED depth_${dep} AND NOT depth_${dep} LESS depth_${module})
          math(EXPR depth_${module} "${depth_${dep}} + 1")
          set(changed TRUE)
        endif()
      endforeach()
    endforeach()
  endwhile()
  set(ordered)
  set(total 0)
  set(depth 0)
  list(LENGTH modules remaining)
  while(remaining GREATER 0)
    foreach(module IN LISTS modules)
      if(depth_${module} EQUAL depth)
        list(APPEND ordered ${module})
        get_target_property(sources ${module} SOURCES)
        list(LENGTH sources weight_${module})
        math(EXPR total "${total} + ${weight_${module}}")
        math(EXPR remaining "${remaining} - 1")
      endif()
    endforeach()
    math(EXPR depth "${depth} + 1")
  endwhile()
  set(index 1)
  set(sum 0)
  foreach(module IN LISTS ordered)
    # A run ends once it holds its share of all sources.
    math(EXPR share "${index} * ${total} / ${QUARN_MODULE_GROUPS}")
    if(sum GREATER_EQUAL share AND index LESS QUARN_MODULE_GROUPS)
      math(EXPR index "${index} + 1")
    endif()
    math(EXPR sum "${sum} + ${weight_${module}}")
    set(group quarn_modules${index})
    if(NOT TARGET ${group})
      add_library(${group} SHARED)
      set_target_properties(${group} PROPERTIES LINKER_LANGUAGE CXX)
    endif()
    target_link_libraries(${group} PUBLIC ${module})
    set_target_properties(${module} PROPERTIES QUARN_MODULE_GROUP ${group})
  endforeach()
  foreach(module IN LISTS ordered)
    get_target_property(group ${module} QUARN_MODULE_GROUP)
    get_target_property(deps ${module} QUARN_MODULE_DEPS)
    foreach(dep IN LISTS deps)
      if(TARGET ${dep})
        get_target_property(other ${dep} QUARN_MODULE_GROUP)
        if(other AND NOT other STREQUAL group)
          target_link_libraries(${group} PUBLIC ${other})
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()

# A test process costs about a second of CPU before its first case runs (the
# dynamic loader and the sanitizers' start-up over the engine's shared
# libraries), so a program's cases share processes: the program is split into
# GoogleTest shards of about QUARN_TEST_SHARD_CASES cases, each one CTest
# entry. A failure still names its case in the output. Each shard writes its
# results to gtest/<program>.<shard>.xml, which ./test.sh adds up.
set(QUARN_TEST_SHARD_CASES 40 CACHE STRING "Test cases per test process, roughly")
function(quarn_shard_tests target sources)
  cmake_parse_arguments(S "" "RUN_SERIAL" "LABELS;ENVIRONMENT" ${ARGN})
  set(cases 0)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} lines REGEX "^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\\(")
    list(LENGTH lines count)
    math(EXPR cases "${cases} + ${count}")
  endforeach()
  math(EXPR shards "(${cases} + ${QUARN_TEST_SHARD_CASES} - 1) / ${QUARN_TEST_SHARD_CASES}")
  if(shards LESS 1)
    set(shards 1)
  endif()
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    set(name ${target}.${index})
    add_test(NAME ${name} COMMAND ${target} --gtest_color=no
      --gtest_output=xml:${PROJECT_BINARY_DIR}/gtest/${name}.xml
      WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
    set(environment GTEST_TOTAL_SHARDS=${shards} GTEST_SHARD_INDEX=${index} ${S_ENVIRONMENT})
    set_tests_properties(${name} PROPERTIES LABELS "${S_LABELS}" RUN_SERIAL ${S_RUN_SERIAL}
      ENVIRONMENT "${environment}")
  endforeach()
endfunction()

# Unity builds: a target's .cpp files compile in batches of QUARN_UNITY_BATCH,
# each batch one generated file that includes them, so that the headers a
# batch shares are parsed once. The batches include the sources by their path
# in the repository, so a clone in another folder generates the same files and
# the compiler cache still hits. Files that cannot share a translation unit
# with their neighbours are listed in cmake/QuarnUnitySeparate.cmake.
option(QUARN_UNITY_BUILD "Compile each target's sources in batches" OFF)
set(QUARN_UNITY_BATCH 8 CACHE STRING "Sources per batch in unity builds")
# Test files are short and unoptimised, and each parses GoogleTest and the
# engine headers it tests: larger batches share that parse among more files.
set(QUARN_UNITY_TEST_BATCH 16 CACHE STRING "Sources per batch of test programs in unity builds")
include(QuarnUnitySeparate)

# Writes the batches of <target> for the given repository paths,
# QUARN_UNITY_BATCH to a file named <target>_<prefix><index>.cpp, each
# compiled with <definitions>.
function(quarn_unity_batches out target prefix definitions)
  if(target MATCHES "_(gl)?tests(_|$)")
    set(QUARN_UNITY_BATCH ${QUARN_UNITY_TEST_BATCH})
  endif()
  set(result)
  set(batch "")
  set(count 0)
  set(index 0)
  set(paths ${ARGN})
  list(LENGTH paths remaining)
  foreach(path IN LISTS paths)
    string(APPEND batch "#include \"${path}\"\n")
    math(EXPR count "${count} + 1")
    math(EXPR remaining "${remaining} - 1")
    if(count EQUAL QUARN_UNITY_BATCH OR remaining EQUAL 0)
      set(file ${CMAKE_CURRENT_BINARY_DIR}/unity/${target}_${prefix}${index}.cpp)
      file(CONFIGURE OUTPUT ${file} CONTENT "${batch}")
      if(definitions)
        set_property(SOURCE ${file} PROPERTY COMPILE_DEFINITIONS ${definitions})
      endif()
      list(APPEND result ${file})
      set(batch "")
      set(count 0)
      math(EXPR index "${index} + 1")
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Sources with definitions of their own (the tests that name this tree's
# folders) batch among those with the same definitions; one alone compiles
# as it is.
function(quarn_unity_sources out target)
  if(NOT QUARN_UNITY_BUILD)
    set(${out} ${ARGN} PARENT_SCOPE)
    return()
  endif()
  set(result)
  set(plain)
  set(defined)
  foreach(source IN LISTS ARGN)
    file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${source})
    get_source_file_property(definitions ${source} COMPILE_DEFINITIONS)
    if(path IN_LIST QUARN_UNITY_SEPARATE)
      list(APPEND result ${source})
    elseif(definitions)
      list(APPEND defined ${source})
    else()
      list(APPEND plain ${path})
    endif()
  endforeach()
  quarn_unity_batches(batches ${target} "" "" ${plain})
  list(APPEND result ${batches})
  set(group 0)
  while(defined)
    list(GET defined 0 first)
    get_source_file_property(definitions ${first} COMPILE_DEFINITIONS)
    set(same)
    set(rest)
    foreach(source IN LISTS defined)
      get_source_file_property(these ${source} COMPILE_DEFINITIONS)
      if(these STREQUAL definitions)
        file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${source})
        list(APPEND same ${path})
      else()
        list(APPEND rest ${source})
      endif()
    endforeach()
    list(LENGTH same count)
    if(count EQUAL 1)
      list(APPEND result ${first})
    else()
      quarn_unity_batches(batches ${target} "defined${group}_" "${definitions}" ${same})
      list(APPEND result ${batches})
    endif()
    set(defined ${rest})
    math(EXPR group "${group} + 1")
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# The folders of this tree reach only the tests that name them, as
# definitions of those files: on every file they would tie the compiler
# cache to the folder the tree was cloned into. Unity builds batch such
# files apart from the others.
function(quarn_test_folder_definitions)
  foreach(source IN LISTS ARGN)
    file(STRINGS ${source} uses REGEX "QUARN_[A-Z_]+_DIR" LIMIT_COUNT 1)
    if(uses)
      set_property(SOURCE ${source} APPEND PROPERTY COMPILE_DEFINITIONS
        QUARN_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        QUARN_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
        QUARN_BINARY_DIR="${PROJECT_BINARY_DIR}")
    endif()
  endforeach()
endfunction()

# The test programs' own code (assertion macros, fixtures, tables of cases)
# is most of the debug build's compile time, and half of that went to
# optimising it, though the tests spend their time in the engine, which keeps
# its optimisation. The sanitizers instrument it either way. The same holds
# for the benchmarks and fuzz drivers, which the debug build only smoke-runs.
function(quarn_unoptimised_in_debug target)
  if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()

function(quarn_add_tests target kind)
  set(options SERIAL)
  set(multi SOURCES LIBS LABELS)
  cmake_parse_arguments(T "${options}" "" "${multi}" ${ARGN})
  if(NOT T_SOURCES)
    return()
  endif()
  quarn_test_folder_definitions(${T_SOURCES})
  quarn_unity_sources(sources ${target} ${T_SOURCES})
  add_executable(${target} ${sources})
  if(QUARN_UNITY_BUILD)
    # A fixture in an anonymous namespace is fine in its own file; included
    # into a batch, GCC takes that file for a header and warns about it.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  quarn_unoptimised_in_debug(${target})
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON
    RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main ${T_LIBS})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  # Tests that move the X pointer or need the focus run alone: windows other
  # tests open on the shared server would take them.
  set(serial FALSE)
  if(T_SERIAL)
    set(serial TRUE)
  endif()
  # LeakSanitizer's exit scan crashes now and then in processes that ran
  # Mesa ("Tracer caught signal 11"), failing tests that passed: the OpenGL
  # tests run without the leak check, the headless ones keep it.
  set(environment "")
  if(kind STREQUAL "gl")
    set(environment ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=0:strict_string_checks=1")
  endif()
  quarn_shard_tests(${target} "${T_SOURCES}" LABELS "${T_LABELS}" RUN_SERIAL ${serial} ${environment})
endfunction()

function(quarn_module name)
  cmake_parse_arguments(M "SERIAL_GL_TESTS" "TARGET" "DEPENDS;LIBS;TEST_LIBS;TEST_MODULES" ${ARGN})
  if(M_TARGET)
    set(target ${M_TARGET})
  else()
    set(target quarn_${name})
  endif()
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  quarn_unity_sources(sources ${target} ${sources})
  add_library(${target} ${QUARN_MODULE_LIBRARY_TYPE} ${sources})
  if(QUARN_MODULE_LIBRARY_TYPE STREQUAL "OBJECT")
    # The definition a shared module is compiled with: the same command lines
    # let the compiler cache serve either kind of build.
    target_compile_definitions(${target} PRIVATE ${target}_EXPORTS)
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC Threads::Threads ${CMAKE_DL_LIBS} ${M_LIBS})
  target_link_libraries(${target} PUBLIC ${M_DEPENDS})
  # Registration functions run once at start-up, yet optimising their huge
  # bodies took a large share of the unoptimised build's time.
  if(CMAKE_BUILD_TYPE STREQUAL "Debug" AND rel MATCHES "^quarn/reflectors/")
    target_compile_options(${target} PRIVATE -O0)
  endif()
  set_target_properties(${target} PROPERTIES QUARN_IS_MODULE TRUE QUARN_MODULE_DEPS "${M_DEPENDS}")
  set_property(GLOBAL APPEND PROPERTY QUARN_MODULE_TARGETS ${target})

  if(QUARN_BUILD_TESTS)
    file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${rel}/*_test.cpp)
    file(GLOB_RECURSE gltests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${rel}/*_gltest.cpp)
    quarn_add_tests(${target}_tests unit SOURCES ${tests} LIBS ${M_TEST_LIBS} LABELS unit)
    if(TARGET ${target}_tests)
      quarn_link_modules(${target}_tests PRIVATE ${target} ${M_TEST_MODULES})
    endif()
    set(serial)
    if(M_SERIAL_GL_TESTS)
      set(serial SERIAL)
    endif()
    quarn_add_tests(${target}_gltests gl ${serial} SOURCES ${gltests} LIBS ${M_TEST_LIBS} LABELS gl)
    if(TARGET ${target}_gltests)
      quarn_link_modules(${target}_gltests PRIVATE ${target} ${M_TEST_MODULES})
    endif()
  endif()
endfunction()

# quarn_bench(<name> SOURCES ... LIBS ...): a Google Benchmark program, also
# smoke-run by CTest (label "bench") with a tiny minimum time.
function(quarn_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;MODULES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${B_SOURCES})
  quarn_unoptimised_in_debug(${name})
  set_target_properties(${name} PROPERTIES ENABLE_EXPORTS ON
    RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${B_LIBS})
  quarn_link_modules(${name} PRIVATE ${B_MODULES})
  if(QUARN_BUILD_TESTS)
    add_test(NAME bench.${name} COMMAND ${name} --benchmark_min_time=0.0001)
    set_tests_properties(bench.${name} PROPERTIES LABELS bench ENVIRONMENT QUARN_BENCH_SMOKE=1)
  endif()
endfunction()

# quarn_fuzz(<name> SOURCES ... MODULES ... [CORPUS dir]): a libFuzzer target
# when QUARN_BUILD_FUZZ is on; otherwise the same entry point is linked with a
# small driver that replays the corpus files, which CTest runs as a smoke test.
function(quarn_fuzz name)
  cmake_parse_arguments(F "" "CORPUS" "SOURCES;MODULES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  quarn_unoptimised_in_debug(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  quarn_link_modules(${name} PRIVATE ${F_MODULES})
  if(QUARN_BUILD_FUZZ)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
    if(QUARN_BUILD_TESTS AND F_CORPUS)
      add_test(NAME fuzz.${name} COMMAND ${name} ${F_CORPUS})
      set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz)
    endif()
  endif()
endfunction()
