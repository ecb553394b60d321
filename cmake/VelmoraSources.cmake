# Source sets of the targets, found by folder so that a new file needs no edit here.
#
#   <subsystem>/*.cpp          toolkit-free core
#   <subsystem>/qt/*.cpp       the Qt window side of that subsystem
#   *_posix.cpp / *_win.cpp    platform halves, picked per platform
#   *_none.cpp                 what stands in for a part this build leaves out (the journal
#                              without SQLite, spreadsheet files without libxlsxwriter),
#                              picked by the option that leaves it out
#   *_main.cpp                 program entry points, never part of a library

set(VELMORA_CORE_FOLDERS text web form collect sellers buyers export update app)

function(velmora_filter_platform out_var)
    set(files ${ARGN})
    if(WIN32)
        list(FILTER files EXCLUDE REGEX "_posix\\.cpp$")
    else()
        list(FILTER files EXCLUDE REGEX "_win\\.cpp$")
    endif()
    list(FILTER files EXCLUDE REGEX "_main\\.cpp$")
    set(${out_var} ${files} PARENT_SCOPE)
endfunction()

# A build without the network leaves out every core file that includes the network's
# libraries (libcurl, libpsl); what calls them is never linked into its programs.
function(velmora_filter_network out_var)
    set(kept)
    foreach(file IN LISTS ARGN)
        file(STRINGS ${file} hits REGEX "^[ \t]*#[ \t]*include[ \t]*<(curl/|libpsl\\.h)")
        if(NOT hits)
            list(APPEND kept ${file})
        endif()
    endforeach()
    set(${out_var} ${kept} PARENT_SCOPE)
endfunction()

# A part a build may leave out: <part>.cpp when its option is on, <part>_none.cpp, what stands
# in for it, when off.
function(velmora_pick_part out_var option part)
    set(files ${ARGN})
    if(${option})
        list(FILTER files EXCLUDE REGEX "/${part}_none\\.cpp$")
    else()
        list(FILTER files EXCLUDE REGEX "/${part}\\.cpp$")
    endif()
    set(${out_var} ${files} PARENT_SCOPE)
endfunction()

function(velmora_collect_core_sources out_var)
    set(all)
    foreach(folder IN LISTS VELMORA_CORE_FOLDERS)
        file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
        list(APPEND all ${found})
    endforeach()
    velmora_filter_platform(all ${all})
    velmora_pick_part(all VELMORA_JOURNAL run_journal ${all})
    velmora_pick_part(all VELMORA_XLSX xlsx_document ${all})
    if(NOT VELMORA_NETWORK)
        velmora_filter_network(all ${all})
    endif()
    set(${out_var} ${all} PARENT_SCOPE)
endfunction()

function(velmora_collect_window_sources out_var)
    set(all)
    foreach(folder IN LISTS VELMORA_CORE_FOLDERS)
        file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/qt/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/qt/*.h)
        list(APPEND all ${found})
    endforeach()
    velmora_filter_platform(all ${all})
    set(${out_var} ${all} PARENT_SCOPE)
endfunction()

# The core must stay free of the window toolkit: fail the configure step when a core
# file includes a Qt header.
function(velmora_forbid_toolkit_headers sources)
    foreach(folder IN LISTS VELMORA_CORE_FOLDERS)
        file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h)
        list(APPEND sources ${headers})
    endforeach()
    foreach(file IN LISTS sources)
        file(STRINGS ${file} hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]+|qt[a-z]*/)")
        if(hits)
            message(FATAL_ERROR "The core must not include the window toolkit: ${file}: ${hits}")
        endif()
    endforeach()
endfunction()
