# What keeps the builds of this tree short: a compiler cache that every clone shares, a fast
# linker, precompiled headers for the test framework and the toolkit, and unity builds of the
# libraries. None of it changes what is built.

# The compiler cache (ccache) where it is installed. Its folder is the user's own (outside any
# clone), and paths inside the clone are taken relative to it, so that a clean clone finds what
# another clone's builds left there. The debug information's compile folder is left out of the
# key for the same reason: a hit keeps the folder of the build that filled it.
option(VELMORA_COMPILER_CACHE "Compile through ccache where it is installed" ON)
if(VELMORA_COMPILER_CACHE)
    find_program(VELMORA_CCACHE ccache)
    if(VELMORA_CCACHE)
        # The sloppiness lets ccache serve the files that read a precompiled header, for a
        # build that turns them on beside the cache (VELMORA_PRECOMPILED_HEADERS below).
        set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
            CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
            CCACHE_NOHASHDIR=true
            CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
            ${VELMORA_CCACHE})
    endif()
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # A precompiled header without its build time in it, so that the files that read it can
    # be served from the cache.
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()

# The linker: mold where it is installed, else lld, else the compiler's own. The test programs
# and the window carry most of a build's linking.
set(VELMORA_LINKER "" CACHE STRING "Linker for -fuse-ld= (empty: mold, else lld, else the default)")
if(NOT WIN32)
    if(NOT VELMORA_LINKER)
        find_program(VELMORA_MOLD mold)
        find_program(VELMORA_LLD ld.lld)
        if(VELMORA_MOLD)
            set(VELMORA_LINKER mold)
        elseif(VELMORA_LLD)
            set(VELMORA_LINKER lld)
        endif()
    endif()
    if(VELMORA_LINKER)
        add_link_options(-fuse-ld=${VELMORA_LINKER})
    endif()
endif()

# Precompiled headers only where there is no compiler cache: a precompiled header is not the
# same bytes in two clones (nor is it served from the cache), and every file that reads it then
# misses the cache. With the cache, a clean clone's build takes a third of the time; without
# it, precompiled headers save a fifth to two fifths of a test file's compile time.
set(VELMORA_PRECOMPILED_HEADERS_DEFAULT ON)
if(VELMORA_CCACHE)
    set(VELMORA_PRECOMPILED_HEADERS_DEFAULT OFF)
endif()
option(VELMORA_PRECOMPILED_HEADERS "Precompile the test framework's and the toolkit's headers"
    ${VELMORA_PRECOMPILED_HEADERS_DEFAULT})
option(VELMORA_UNITY_BUILD "Compile the libraries' files in batches" ON)
set(VELMORA_UNITY_BATCH_SIZE 8 CACHE STRING "Files per batch of a unity build")

# Precompiles headers every file of target includes, or most do; headers are <…> names.
function(velmora_precompile_headers target)
    if(VELMORA_PRECOMPILED_HEADERS)
        target_precompile_headers(${target} PRIVATE ${ARGN})
    endif()
endfunction()

# Gives target the precompiled headers of owner, whose files are compiled with the same
# options.
function(velmora_share_precompiled_headers target owner)
    if(VELMORA_PRECOMPILED_HEADERS)
        target_precompile_headers(${target} REUSE_FROM ${owner})
    endif()
endfunction()

# The headers of the test framework and the standard library that every test file reads.
set(VELMORA_TEST_HEADERS <gtest/gtest.h> <gmock/gmock.h> <chrono> <filesystem> <functional>
    <memory> <optional> <string> <thread> <vector>)
# The toolkit's headers that most of the window and its tests read.
set(VELMORA_WINDOW_HEADERS <QApplication> <QWidget> <QString> <QTimer> <QPushButton> <QLabel>
    <QLineEdit> <QTreeWidget> <QMessageBox> <QUrl> <QWebEngineView>)

# The test programs' own files, compiled without optimisation: what they test (the libraries)
# is built as the program is, and each test's code runs a few times at most. Optimising it
# cost a third of a test file's compile time with GCC, and two thirds under the sanitizers,
# which check unoptimised code just as well.
function(velmora_test_code target)
    target_compile_options(${target} PRIVATE -O0)
endfunction()

# Compiles target's files in batches: what they share is read and compiled once a batch.
function(velmora_unity_build target)
    if(VELMORA_UNITY_BUILD)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON
            UNITY_BUILD_BATCH_SIZE ${VELMORA_UNITY_BATCH_SIZE})
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
            # A batch includes its files, and GCC takes a type of an included file that holds
            # one of the file's own (anonymous namespace) types for a header's mistake.
            target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
        endif()
    endif()
endfunction()
