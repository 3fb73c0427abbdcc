# Fails when a header outside the modules that wrap SDL and OpenGL includes one of their
# headers, so that the game and the rest of the engine never depend on them.
#   cmake -DROOT=<source tree> -P CheckLibraryHeaders.cmake
if(NOT ROOT)
    message(FATAL_ERROR "pass -DROOT=<source tree>")
endif()

set(allowed engine/render engine/ui engine/audio engine/input engine/platform)
set(library_include "#[ \t]*include[ \t]*[<\"](SDL[^>\"]*|SDL2/[^>\"]*|epoxy/[^>\"]*|GL/[^>\"]*|GLES[0-9]*/[^>\"]*|EGL/[^>\"]*|KHR/[^>\"]*)[>\"]")

file(GLOB_RECURSE headers RELATIVE ${ROOT} ${ROOT}/engine/*.h ${ROOT}/engine/*.hpp ${ROOT}/game/*.h
     ${ROOT}/game/*.hpp ${ROOT}/app/*.h ${ROOT}/app/*.hpp)
set(offenders "")
foreach(header IN LISTS headers)
    set(inside_wrapper FALSE)
    foreach(prefix IN LISTS allowed)
        string(FIND "${header}" "${prefix}/" at)
        if(at EQUAL 0)
            set(inside_wrapper TRUE)
        endif()
    endforeach()
    if(inside_wrapper)
        continue()
    endif()
    file(STRINGS ${ROOT}/${header} lines REGEX "${library_include}")
    foreach(line IN LISTS lines)
        string(STRIP "${line}" line)
        list(APPEND offenders "${header}: ${line}")
    endforeach()
endforeach()

list(LENGTH headers checked)
if(offenders)
    list(JOIN offenders "\n  " report)
    message(FATAL_ERROR "library headers included outside their wrapping modules:\n  ${report}")
endif()
message(STATUS "${checked} headers checked, none includes SDL or GL outside its wrapper")
