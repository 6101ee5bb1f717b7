# Checks the order of the subsystems: a file under src/<subsystem>/ may include
# headers of its own subsystem and of subsystems on a lower rank, never of a
# higher rank nor of another subsystem on the same rank.
#
#   cmake -DSOURCE_DIR=<folder holding the subsystem folders> -P LayerOrder.cmake
#
# Every folder under SOURCE_DIR must have a rank here; a new subsystem gets its
# place in this table before its first file builds.
cmake_minimum_required(VERSION 3.25)

set(ranks
    core 0
    store 1
    units 2 classify 2
    editor 3
    exchange 4 nutrition 4 legacy 4 handheld 4 tools 4
    output 5
    browser 6
    shell 7
    app 8)

# Headers a subsystem may not include although they sit lower: the store asks
# no questions and tells nothing, so it never sees the prompter; its callers
# tell the user the outcomes it returns.
set(forbidden
    store core/Prompter.h "the store asks no questions")

if(NOT SOURCE_DIR OR NOT IS_DIRECTORY "${SOURCE_DIR}")
    message(FATAL_ERROR "SOURCE_DIR must name the source folder")
endif()

set(known "")
list(LENGTH ranks count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET ranks ${i} name)
    list(GET ranks ${j} rank)
    set(rank_${name} ${rank})
    list(APPEND known ${name})
endforeach()

set(faults "")
file(GLOB subsystems RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
foreach(subsystem IN LISTS subsystems)
    if(NOT IS_DIRECTORY "${SOURCE_DIR}/${subsystem}")
        continue()
    endif()
    if(NOT subsystem IN_LIST known)
        list(APPEND faults "src/${subsystem}/ has no place in the layer order (tests/LayerOrder.cmake)")
    endif()
endforeach()

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}"
    "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.hpp" "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.cc")
list(SORT files)
foreach(file IN LISTS files)
    string(REGEX MATCH "^[^/]+" from "${file}")
    if(NOT DEFINED rank_${from})
        continue() # reported above
    endif()
    file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[A-Za-z0-9_]+/")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([A-Za-z0-9_]+)/.*$" "\\1" to "${line}")
        list(LENGTH forbidden forbidden_count)
        math(EXPR forbidden_last "${forbidden_count} - 1")
        foreach(f RANGE 0 ${forbidden_last} 3)
            math(EXPR g "${f} + 1")
            math(EXPR h "${f} + 2")
            list(GET forbidden ${f} who)
            list(GET forbidden ${g} header)
            list(GET forbidden ${h} why)
            if(from STREQUAL who AND line MATCHES "\"${header}\"")
                list(APPEND faults "src/${file}: ${from} includes ${header}: ${why}")
            endif()
        endforeach()
        if(to STREQUAL from)
            continue()
        endif()
        if(NOT DEFINED rank_${to})
            if(IS_DIRECTORY "${SOURCE_DIR}/${to}")
                list(APPEND faults "src/${file}: includes ${to}/, which has no place in the layer order")
            endif()
            continue()
        endif()
        if(rank_${to} GREATER rank_${from})
            list(APPEND faults "src/${file}: ${from} includes ${to}/, which sits above it")
        elseif(rank_${to} EQUAL rank_${from})
            list(APPEND faults "src/${file}: ${from} includes ${to}/, which sits beside it")
        endif()
    endforeach()
endforeach()

if(faults)
    message(NOTICE "Includes against the layer order (core < store < units, classify < editor "
        "< exchange, nutrition, legacy, handheld, tools < output < browser < shell < app):")
    foreach(fault IN LISTS faults)
        message(NOTICE "  ${fault}")
    endforeach()
    list(LENGTH faults broken)
    message(FATAL_ERROR "${broken} includes against the layer order")
endif()
list(LENGTH files checked)
message(STATUS "Layer order kept by ${checked} files")
