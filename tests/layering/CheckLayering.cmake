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
#   every_folder_a_module       every folder under engine/ and game/ that holds sources declares
#                               its module (a detail/ folder holds its parent's private headers)
#   no_folder_cycles            no two modules include each other, directly or through others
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

# Modules: a folder under engine/ or game/ (at any depth) whose CMakeLists.txt declares
# jetwash_module(NAME ...).
set(modules "")
file(GLOB_RECURSE module_lists RELATIVE ${ROOT} ${ROOT}/engine/*/CMakeLists.txt ${ROOT}/game/*/CMakeLists.txt)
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

# Everything reached from the modules in _start by following the lists <module>_<_edges>.
function(closure _start _edges _out)
    set(reach ${_start})
    set(index 0)
    list(LENGTH reach count)
    while(index LESS count)
        list(GET reach ${index} next)
        foreach(dep IN LISTS ${next}_${_edges})
            if(NOT dep IN_LIST reach)
                list(APPEND reach ${dep})
            endif()
        endforeach()
        math(EXPR index "${index} + 1")
        list(LENGTH reach count)
    endwhile()
    set(${_out} ${reach} PARENT_SCOPE)
endfunction()

# What a module can reach: itself, its private deps, and the public deps of all of them, transitively.
foreach(module IN LISTS modules)
    closure("${module};${${module}_public};${${module}_private}" public ${module}_reach)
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

# The folder whose module a path belongs to: its own, or a detail/ folder's parent.
function(folder_of _path _out)
    get_filename_component(folder "${_path}" DIRECTORY)
    string(REGEX REPLACE "/detail$" "" folder "${folder}")
    set(${_out} "${folder}" PARENT_SCOPE)
endfunction()

set(folders_seen "")
foreach(file IN LISTS files)
    folder_of(${file} folder)
    if(folder MATCHES "^(engine|game)/" AND NOT folder IN_LIST folders_seen)
        list(APPEND folders_seen ${folder})
        if(NOT module_of_${folder})
            offence(every_folder_a_module ${folder} "holds sources but declares no module")
        endif()
    endif()
endforeach()

set(module_edges "")
foreach(file IN LISTS files)
    file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    folder_of(${file} folder)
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
        if(module AND target MATCHES "^(engine|game)/")
            folder_of(${target} target_folder)
            set(used "${module_of_${target_folder}}")
            if(used AND NOT used IN_LIST ${module}_reach)
                offence(module_links_what_it_includes ${file} "${target} (${module} does not link ${used})")
            endif()
            if(used AND NOT used STREQUAL module AND NOT "${used}" IN_LIST ${module}_includes)
                list(APPEND ${module}_includes ${used})
                set(${module}_include_example_${used} "${file}: ${target}")
            endif()
        endif()
    endforeach()
endforeach()

# A cycle: a module includes one that, through its own includes, comes back to it.
foreach(module IN LISTS modules)
    closure("${${module}_includes}" includes ${module}_include_reach)
endforeach()
# Each circle is reported once, as its folders and the includes that join them.
set(circles_reported "")
foreach(module IN LISTS modules)
    if(NOT module IN_LIST ${module}_include_reach OR module IN_LIST circles_reported)
        continue()
    endif()
    set(circle ${module})
    foreach(other IN LISTS ${module}_include_reach)
        if(module IN_LIST ${other}_include_reach AND NOT other IN_LIST circle)
            list(APPEND circle ${other})
        endif()
    endforeach()
    list(APPEND circles_reported ${circle})
    set(joins "")
    foreach(member IN LISTS circle)
        foreach(used IN LISTS ${member}_includes)
            if(used IN_LIST circle)
                list(APPEND joins "${${member}_include_example_${used}}")
            endif()
        endforeach()
    endforeach()
    set(dirs "")
    foreach(member IN LISTS circle)
        list(APPEND dirs ${${member}_dir})
    endforeach()
    list(JOIN dirs ", " dir_text)
    list(JOIN joins " | " join_text)
    offence(no_folder_cycles "${dir_text}" "include each other in a circle: ${join_text}")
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
