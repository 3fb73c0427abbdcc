# Checks the layering of a source tree (every .h, .hpp, .inl and .cpp under engine/, game/ and app/):
#   engine_uses_no_game_or_app  engine/ includes nothing from game/ or app/
#   game_uses_no_app            game/ includes nothing from app/
#   sdl_gl_in_wrappers          SDL and GL only in engine/render, ui, audio, input and platform
#   bullet_in_physics           Bullet only in engine/physics
#   json_in_json                nlohmann JSON only in engine/json
#   stb_in_wrappers             stb only in engine/platform, render and ui
#   libraries_in_implementation a wrapped library's header only in .cpp files or a detail/ header
#   module_links_what_it_includes  a module (engine/<m>, game/<m>) includes another module's files
#                               only when its jetwash_module DEPS bring that module in
#   no_climbing_includes        no include climbs out of its folder with "..", here or in tests/,
#                               bench/ and fuzz/: every path is written from the source root, so
#                               the rules above see what is really included
#
#   cmake -DROOT=<source tree> [-DEXPECT=<rule>] -P CheckLayering.cmake
# Without EXPECT it fails on any offence. With EXPECT (the planted fixtures) it passes only when
# that rule, and no other, finds an offence: each fixture proves its rule can fail.
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
    message(FATAL_ERROR "pass -DROOT=<source tree>")
endif()

set(library_rules sdl_gl_in_wrappers bullet_in_physics json_in_json stb_in_wrappers)

set(sdl_gl_in_wrappers_pattern "^(SDL[^/]*|SDL2/.*|epoxy/.*|GL/.*|GLES[0-9]*/.*|EGL/.*|KHR/.*)$")
set(sdl_gl_in_wrappers_allowed engine/render/ engine/ui/ engine/audio/ engine/input/ engine/platform/)
set(bullet_in_physics_pattern "^(bt[A-Za-z0-9]*\\.h|Bullet[A-Za-z]*/.*|LinearMath/.*|bullet/.*)$")
set(bullet_in_physics_allowed engine/physics/)
set(json_in_json_pattern "^nlohmann/.*$")
set(json_in_json_allowed engine/json/)
# The settings store sits below engine/json (which reads files through engine/platform), so it
# keeps its own reader of its flat file.
list(APPEND json_in_json_allowed engine/platform/SettingsStore.cpp)
set(stb_in_wrappers_pattern "^(stb/)?stb_[A-Za-z0-9_]*\\.h$")
set(stb_in_wrappers_allowed engine/platform/ engine/render/ engine/ui/)

file(GLOB_RECURSE files RELATIVE ${ROOT}
     ${ROOT}/engine/*.h ${ROOT}/engine/*.hpp ${ROOT}/engine/*.inl ${ROOT}/engine/*.cpp
     ${ROOT}/game/*.h ${ROOT}/game/*.hpp ${ROOT}/game/*.inl ${ROOT}/game/*.cpp
     ${ROOT}/app/*.h ${ROOT}/app/*.hpp ${ROOT}/app/*.inl ${ROOT}/app/*.cpp)
# Tests, benchmarks and fuzzers may include what they test, but not by a climbing path either.
file(GLOB_RECURSE support_files RELATIVE ${ROOT}
     ${ROOT}/tests/*.h ${ROOT}/tests/*.hpp ${ROOT}/tests/*.inl ${ROOT}/tests/*.cpp
     ${ROOT}/bench/*.h ${ROOT}/bench/*.hpp ${ROOT}/bench/*.inl ${ROOT}/bench/*.cpp
     ${ROOT}/fuzz/*.h ${ROOT}/fuzz/*.hpp ${ROOT}/fuzz/*.inl ${ROOT}/fuzz/*.cpp)
list(FILTER support_files EXCLUDE REGEX "^tests/layering/fixture/")

# Modules: a folder engine/<m> or game/<m> whose CMakeLists.txt declares jetwash_module(NAME ...).
set(modules "")
file(GLOB module_lists RELATIVE ${ROOT} ${ROOT}/engine/*/CMakeLists.txt ${ROOT}/game/*/CMakeLists.txt)
foreach(list_file IN LISTS module_lists)
    file(READ ${ROOT}/${list_file} text)
    string(REGEX MATCH "jetwash_module\\(([^)]*)\\)" call "${text}")
    if(NOT call)
        continue()
    endif()
    string(REGEX REPLACE "[ \t\r\n]+" ";" words "${CMAKE_MATCH_1}")
    set(name "")
    set(section "")
    set(public "")
    set(private "")
    foreach(word IN LISTS words)
        if(word MATCHES "^(NAME|DEPS|PRIVATE_DEPS|SOURCES)$")
            set(section ${word})
        elseif(section STREQUAL "NAME")
            set(name ${word})
        elseif(section STREQUAL "DEPS")
            list(APPEND public ${word})
        elseif(section STREQUAL "PRIVATE_DEPS")
            list(APPEND private ${word})
        endif()
    endforeach()
    get_filename_component(dir ${list_file} DIRECTORY)
    list(APPEND modules ${name})
    set(${name}_dir ${dir})
    set(${name}_public ${public})
    set(${name}_private ${private})
    set(module_of_${dir} ${name})
endforeach()

# What a module can reach: itself, its private deps, and the public deps of all of them, transitively.
foreach(module IN LISTS modules)
    set(reach ${module} ${${module}_public} ${${module}_private})
    set(index 0)
    list(LENGTH reach count)
    while(index LESS count)
        list(GET reach ${index} next)
        foreach(dep IN LISTS ${next}_public)
            if(NOT dep IN_LIST reach)
                list(APPEND reach ${dep})
            endif()
        endforeach()
        math(EXPR index "${index} + 1")
        list(LENGTH reach count)
    endwhile()
    set(${module}_reach ${reach})
endforeach()

function(starts_with_any _text _prefixes _out)
    set(found FALSE)
    foreach(prefix IN LISTS _prefixes)
        string(FIND "${_text}" "${prefix}" at)
        if(at EQUAL 0)
            set(found TRUE)
        endif()
    endforeach()
    set(${_out} ${found} PARENT_SCOPE)
endfunction()

set(offenders "")
set(offended_rules "")
macro(offence _rule _file _target)
    list(APPEND offenders "[${_rule}] ${_file}: ${_target}")
    list(APPEND offended_rules ${_rule})
endmacro()

foreach(file IN LISTS files)
    file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    string(REGEX MATCH "^[^/]+/[^/]+" folder "${file}")
    set(module "${module_of_${folder}}")
    set(is_header FALSE)
    if(file MATCHES "\\.(h|hpp|inl)$" AND NOT file MATCHES "/detail/")
        set(is_header TRUE)
    endif()
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" target "${line}")
        if(target MATCHES "(^|/)\\.\\./")
            offence(no_climbing_includes ${file} ${target})
        endif()
        if(file MATCHES "^engine/" AND target MATCHES "^(game|app)/")
            offence(engine_uses_no_game_or_app ${file} ${target})
        endif()
        if(file MATCHES "^game/" AND target MATCHES "^app/")
            offence(game_uses_no_app ${file} ${target})
        endif()
        foreach(rule IN LISTS library_rules)
            if(target MATCHES "${${rule}_pattern}")
                starts_with_any("${file}" "${${rule}_allowed}" allowed)
                if(NOT allowed)
                    offence(${rule} ${file} ${target})
                elseif(is_header)
                    offence(libraries_in_implementation ${file} ${target})
                endif()
            endif()
        endforeach()
        if(module AND target MATCHES "^((engine|game)/[^/]+)/")
            set(used "${module_of_${CMAKE_MATCH_1}}")
            if(used AND NOT used IN_LIST ${module}_reach)
                offence(module_links_what_it_includes ${file} "${target} (${module} does not link ${used})")
            endif()
        endif()
    endforeach()
endforeach()

foreach(file IN LISTS support_files)
    file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]*\\.\\./")
    foreach(line IN LISTS lines)
        offence(no_climbing_includes ${file} "${line}")
    endforeach()
endforeach()

list(LENGTH files checked)
list(REMOVE_DUPLICATES offended_rules)
list(JOIN offenders "\n  " report)
if(EXPECT)
    if(NOT offended_rules STREQUAL EXPECT)
        message(FATAL_ERROR "expected offences against ${EXPECT} only, found [${offended_rules}]:\n  ${report}")
    endif()
    message(STATUS "the planted offence against ${EXPECT} was caught:\n  ${report}")
elseif(offenders)
    message(FATAL_ERROR "layering broken:\n  ${report}")
else()
    list(LENGTH modules module_count)
    message(STATUS "${checked} files in ${module_count} modules checked: the layering holds")
endif()
