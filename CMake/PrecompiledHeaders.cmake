# Most units of a program include the same standard and library headers, and gtkmm's, VTE's and
# GoogleTest's take longer to read than many a unit's own code takes to compile: each target reads
# them once. The core library's units include little of them, and loading a compiled header would
# cost them more than it saves.

set(lumvane_standard_headers
    <algorithm> <chrono> <functional> <memory> <optional> <string> <string_view> <vector>)
set(lumvane_interface_headers <gtkmm.h> <vte/vte.h>)
set(lumvane_test_headers <gtest/gtest.h>)
set(lumvane_benchmark_headers <benchmark/benchmark.h>)

# g++ 12 reports -Warray-bounds and -Wstringop-overflow inside std::string's own concatenations (a
# string and a literal) when the string's code comes from a compiled header, and never when the
# same unit reads the header itself; the code involved is the standard library's. Builds without
# compiled headers keep both warnings.
function(lumvane_forgive_compiled_string_bounds target)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow)
    endif()
endfunction()

# lumvane_precompile_headers(<target> <header>...)
function(lumvane_precompile_headers target)
    if(LUMVANE_PRECOMPILED_HEADERS)
        target_precompile_headers(${target} PRIVATE ${ARGN})
        lumvane_forgive_compiled_string_bounds(${target})
    endif()
endfunction()

# lumvane_share_precompiled_headers(<target> <carrier variable> <header>...): targets compiled
# alike, each of one source (the benchmarks), share the headers that the first of them compiled.
function(lumvane_share_precompiled_headers target carrier)
    if(NOT LUMVANE_PRECOMPILED_HEADERS)
        return()
    endif()
    if(DEFINED ${carrier})
        target_precompile_headers(${target} REUSE_FROM ${${carrier}})
    else()
        target_precompile_headers(${target} PRIVATE ${ARGN})
        set(${carrier} ${target} PARENT_SCOPE)
    endif()
    lumvane_forgive_compiled_string_bounds(${target})
endfunction()
