# The layers of the source tree, bottom first. A file includes headers of its own layer and of
# the layers below it, never above: the configure step fails on an include that goes up, so the
# core stays a stack that can be read and tested from the bottom. Every qt/ folder is part of
# the app layer, whatever subsystem it sits in; a program's entry point (*_main.cpp) sits above
# every layer, since it wires them together (the demo starts the sample market beside the window).
set(VELMORA_LAYERS text web form collect sellers buyers export update app cli market)

function(velmora_layer_rank folder out_var)
    list(FIND VELMORA_LAYERS ${folder} rank)
    set(${out_var} ${rank} PARENT_SCOPE)
endfunction()

function(velmora_forbid_upward_includes)
    list(FIND VELMORA_LAYERS app app_rank)
    set(offences)
    foreach(folder IN LISTS VELMORA_LAYERS)
        velmora_layer_rank(${folder} folder_rank)
        file(GLOB_RECURSE files CONFIGURE_DEPENDS
            ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.h)
        foreach(file IN LISTS files)
            if(file MATCHES "_main\\.cpp$")
                continue()
            endif()
            set(file_rank ${folder_rank})
            if(file MATCHES "/qt/")
                set(file_rank ${app_rank})
            endif()
            file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z]+/")
            foreach(line IN LISTS includes)
                string(REGEX MATCH "\"([a-z]+)/" _ "${line}")
                velmora_layer_rank(${CMAKE_MATCH_1} included_rank)
                if(included_rank GREATER file_rank)
                    file(RELATIVE_PATH shown ${CMAKE_SOURCE_DIR} ${file})
                    list(APPEND offences "${shown}: ${line}")
                endif()
            endforeach()
        endforeach()
    endforeach()
    if(offences)
        list(JOIN offences "\n  " shown)
        list(JOIN VELMORA_LAYERS " < " order)
        message(FATAL_ERROR "An include goes up a layer (${order}):\n  ${shown}")
    endif()
endfunction()
