# The layers of the source tree, bottom first. A file includes headers of its own layer and of
# the layers below it, never above: the configure step fails on an include that goes up, so the
# core stays a stack that can be read and tested from the bottom. A subsystem's qt/ folder
# ranks just above its own layer: a file in X/qt may include X/, the layers below X and their
# qt/ folders, but no higher layer's files (core or qt/), and no core file of X may include
# X/qt. A program's entry point (*_main.cpp) sits above every layer, since it wires them
# together (the demo starts the sample market beside the window).
set(VELMORA_LAYERS text web form collect sellers buyers export update app cli market)

# The rank of a layer's core files is twice its place in VELMORA_LAYERS; its qt/ folder ranks
# one above that, below the next layer's core.
function(velmora_layer_rank folder is_qt out_var)
    list(FIND VELMORA_LAYERS ${folder} place)
    math(EXPR rank "${place} * 2")
    if(is_qt)
        math(EXPR rank "${rank} + 1")
    endif()
    set(${out_var} ${rank} PARENT_SCOPE)
endfunction()

function(velmora_forbid_upward_includes)
    set(offences)
    foreach(folder IN LISTS VELMORA_LAYERS)
        file(GLOB_RECURSE files CONFIGURE_DEPENDS
            ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.h)
        foreach(file IN LISTS files)
            if(file MATCHES "_main\\.cpp$")
                continue()
            endif()
            file(RELATIVE_PATH shown ${CMAKE_SOURCE_DIR} ${file})
            set(file_is_qt FALSE)
            if(shown MATCHES "^[a-z]+/qt/")
                set(file_is_qt TRUE)
            endif()
            velmora_layer_rank(${folder} ${file_is_qt} file_rank)
            file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z]+/")
            foreach(line IN LISTS includes)
                string(REGEX MATCH "\"([a-z]+)/(qt/)?" _ "${line}")
                set(included_is_qt FALSE)
                if(CMAKE_MATCH_2)
                    set(included_is_qt TRUE)
                endif()
                velmora_layer_rank(${CMAKE_MATCH_1} ${included_is_qt} included_rank)
                if(included_rank GREATER file_rank)
                    list(APPEND offences "${shown}: ${line}")
                endif()
            endforeach()
        endforeach()
    endforeach()
    if(offences)
        list(JOIN offences "\n  " shown)
        list(JOIN VELMORA_LAYERS " < " order)
        message(FATAL_ERROR
            "An include goes up a layer (${order}; each qt/ folder just above its own layer):\n  ${shown}")
    endif()
endfunction()
