# Adds every sub-folder of the current folder that has a CMakeLists.txt, in name order,
# so a new module needs no edit of its parent.
function(jetwash_add_subdirectories)
    file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT children)
    foreach(child IN LISTS children)
        if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()

# jetwash_module(NAME <target> [DEPS ...] [PRIVATE_DEPS ...])
# A static library of all .cpp files in the current folder (not recursing into sub-folders
# that have their own CMakeLists.txt). Headers are included as "engine/<module>/File.h".
function(jetwash_module)
    cmake_parse_arguments(M "" "NAME" "DEPS;PRIVATE_DEPS;SOURCES" ${ARGN})
    if(M_SOURCES)
        set(sources ${M_SOURCES})
    else()
        file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    endif()
    if(NOT sources)
        # Headers only, for now.
        add_library(${M_NAME} INTERFACE)
        target_include_directories(${M_NAME} INTERFACE ${JETWASH_SOURCE_DIR})
        target_link_libraries(${M_NAME} INTERFACE ${M_DEPS})
        return()
    endif()
    add_library(${M_NAME} STATIC ${sources})
    target_include_directories(${M_NAME} PUBLIC ${JETWASH_SOURCE_DIR})
    target_link_libraries(${M_NAME} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
endfunction()

# jetwash_test(NAME <target> SOURCES ... DEPS ... [LABELS ...] [GL_TESTS <gtest filter>]):
# a GoogleTest executable registered with CTest. Tests that draw with GL carry the label gl (they
# do not run under an emulator): LABELS gl for a whole executable, or GL_TESTS to label only the
# tests the filter matches.
function(jetwash_test)
    cmake_parse_arguments(T "" "NAME;GL_TESTS" "SOURCES;DEPS;LABELS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main)
    if(T_GL_TESTS)
        gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 TEST_FILTER "-${T_GL_TESTS}" PROPERTIES LABELS "${T_LABELS}")
        gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 TEST_FILTER "${T_GL_TESTS}" PROPERTIES LABELS gl)
    else()
        gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${T_LABELS}")
    endif()
endfunction()

# jetwash_bench(NAME <target> SOURCES ... DEPS ...): a Google Benchmark executable placed in
# build/<preset>/bench/, where scripts/run-bench finds it. Name it bench_<what>.
function(jetwash_bench)
    cmake_parse_arguments(B "" "NAME" "SOURCES;DEPS" ${ARGN})
    add_executable(${B_NAME} ${B_SOURCES})
    target_link_libraries(${B_NAME} PRIVATE ${B_DEPS} benchmark::benchmark)
    set_target_properties(${B_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# jetwash_fuzz(NAME <target> SOURCES ... DEPS ...): a libFuzzer target, placed in
# build/fuzz/fuzz/ where scripts/run-fuzz finds it.
function(jetwash_fuzz)
    cmake_parse_arguments(F "" "NAME" "SOURCES;DEPS" ${ARGN})
    add_executable(${F_NAME} ${F_SOURCES})
    target_link_libraries(${F_NAME} PRIVATE ${F_DEPS})
    target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${F_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
endfunction()

# jetwash_fuzz_corpus(NAME <target> WRITER <executable target> DIR <dir> COMMENT <text>
#                     [ARGS <writer arguments before DIR>] [DEPENDS <files the seeds come from>]):
# runs the writer at build time to fill DIR with seed inputs, afresh whenever the writer or one
# of those files changes.
function(jetwash_fuzz_corpus)
    cmake_parse_arguments(C "" "NAME;WRITER;DIR;COMMENT" "ARGS;DEPENDS" ${ARGN})
    add_custom_command(OUTPUT ${C_DIR}.made
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${C_DIR}
        COMMAND ${C_WRITER} ${C_ARGS} ${C_DIR}
        COMMAND ${CMAKE_COMMAND} -E touch ${C_DIR}.made
        DEPENDS ${C_WRITER} ${C_DEPENDS}
        COMMENT "${C_COMMENT}")
    add_custom_target(${C_NAME} ALL DEPENDS ${C_DIR}.made)
endfunction()
