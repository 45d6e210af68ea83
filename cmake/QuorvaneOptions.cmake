# Build-wide settings: ccache, warnings as errors, sanitizers, and the helpers that declare tests.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

# lld links a debug test program in about a third of the CPU that the default linker takes, and the
# build links some seventy programs; the default stays where lld is missing.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld QUORVANE_HAVE_LLD)
if(QUORVANE_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
    # The compiler puts static initialisers and cold paths in .text.startup and .text.unlikely; lld
    # otherwise interleaves them with the hot code of each object, so that a start, running every
    # object's initialiser, touches nearly every stretch of the program (5.4 MiB of the application
    # resident, against 4.4 with them apart). The default linker keeps them apart already.
    add_link_options($<$<NOT:$<CONFIG:Debug>>:-Wl,-z,keep-text-section-prefix>)
endif()

set(QUORVANE_SANITIZE "" CACHE STRING "Comma-separated sanitizers (address,undefined or thread)")

add_library(quorvane_warnings INTERFACE)
target_compile_options(quorvane_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Woverloaded-virtual -Wimplicit-fallthrough -Werror)
# GCC 12 reports overlapping copies inside libstdc++'s own string assignments once they are inlined
# at -O2 (a known false positive of that release); the warning says nothing about our code there.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(quorvane_warnings INTERFACE -Wno-restrict)
endif()

if(QUORVANE_SANITIZE)
    add_compile_options(-fsanitize=${QUORVANE_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${QUORVANE_SANITIZE})
endif()

# quorvane_source_dir(target): the absolute source folder, so that the target finds resources/
# without installing. Given only to the targets that read it, so that every other compile command is
# the same in any checkout and ccache can share its objects between them.
function(quorvane_source_dir target)
    target_compile_definitions(${target} PRIVATE QUORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()

# quorvane_library(name SOURCES ... [PUBLIC_LINKS ...] [PRIVATE_LINKS ...])
# Headers are included as "<layer>/<Header>.h" relative to the project root.
function(quorvane_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LINKS;PRIVATE_LINKS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LINKS} PRIVATE quorvane_warnings ${ARG_PRIVATE_LINKS})
endfunction()

# quorvane_test(name SOURCES ... LINKS ... [TIMEOUT seconds]): a GoogleTest program whose tests ctest
# lists one by one; TIMEOUT replaces the test preset's limit for each of them.
function(quorvane_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LINKS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE quorvane_warnings ${ARG_LINKS} GTest::gtest)
    if(NOT ARG_SOURCES MATCHES "test_main")
        target_link_libraries(${name} PRIVATE GTest::gtest_main)
    endif()
    if(ARG_TIMEOUT)
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 30 PROPERTIES TIMEOUT ${ARG_TIMEOUT})
    else()
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 30)
    endif()
endfunction()

# quorvane_benchmark(name SOURCES ... LINKS ...): a Google Benchmark program; built, never run by ctest.
# Each links bench_support, which counts the CPU of every thread of the process.
function(quorvane_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE quorvane_warnings ${ARG_LINKS} bench_support benchmark::benchmark_main)
endfunction()
