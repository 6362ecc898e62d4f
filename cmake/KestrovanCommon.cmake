# Shared build settings and helpers for every Kestrovan Dash target.

add_compile_options(-Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(KD_WERROR)
  add_compile_options(-Werror)
endif()
if(KD_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # The sanitize preset compiles at -O1 -g1, about half the time of -O2 -g under the
  # sanitizers, with names and lines still in every report. At -O1 GCC lacks the value ranges
  # its snprintf truncation check relies on and flags bounded prints of small counters; the
  # release build keeps that check as an error. Likewise its maybe-uninitialized check, which
  # under the sanitizers' instrumentation reports the standard library's own optional, regex and
  # string internals; the release build keeps it as an error.
  add_compile_options(-Wno-format-truncation -Wno-maybe-uninitialized)
endif()
# SDL's headers pull in every SIMD intrinsic header unless told not to; it costs build time.
add_compile_definitions(SDL_DISABLE_IMMINTRIN_H SDL_DISABLE_MMINTRIN_H SDL_DISABLE_XMMINTRIN_H
                        SDL_DISABLE_EMMINTRIN_H SDL_DISABLE_PMMINTRIN_H)

set(KD_SOURCE_ROOT ${PROJECT_SOURCE_DIR}/src)

# add_subdirectory for every direct child of DIR that has a CMakeLists.txt.
function(kd_add_subdirectories dir)
  file(GLOB children LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# kd_library(NAME [DEPS ...]): a static library of all .cpp files in the current folder.
# Includes are written from src/ ("platform/engine/GameObject.h").
function(kd_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${KD_SOURCE_ROOT})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# kd_game_sources(): adds every .cpp file of the current folder to the game library.
function(kd_game_sources)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  target_sources(kd_game_core PRIVATE ${sources})
endfunction()

# kd_tests(NAME LIBS ...): one test program from all .cpp files in the current folder,
# each test case registered with CTest.
function(kd_tests name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    message(STATUS "${name}: no test sources yet")
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # One value a property: the discovered tests' properties are passed on as a flat list, so two
  # variables in one ENVIRONMENT value would lose the second.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null"
                                  ENVIRONMENT_MODIFICATION "SDL_AUDIODRIVER=set:dummy")
endfunction()

# kd_bench(NAME LIBS ...): one benchmark program from all .cpp files in the current folder.
function(kd_bench name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    message(STATUS "${name}: no benchmark sources yet")
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
