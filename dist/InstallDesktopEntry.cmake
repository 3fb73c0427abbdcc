# Part of `cmake --install`: writes the menu entry from its template with Exec naming the
# installed binary, quoted and escaped as the desktop entry format asks (a prefix may hold
# spaces, quotes, dollars or per cent signs). Given JETWASH_ENTRY_TEMPLATE, JETWASH_ENTRY_NAME,
# JETWASH_ENTRY_SCRATCH (a directory to write in), JETWASH_BINDIR and JETWASH_DATADIR.
function(jetwash_in_prefix _dir _out)
    if(IS_ABSOLUTE "${_dir}")
        set(${_out} "${_dir}" PARENT_SCOPE)
    else()
        set(${_out} "${CMAKE_INSTALL_PREFIX}/${_dir}" PARENT_SCOPE)
    endif()
endfunction()

jetwash_in_prefix("${JETWASH_BINDIR}" bindir)
jetwash_in_prefix("${JETWASH_DATADIR}" datadir)
set(binary "${bindir}/jetwash")
if(binary MATCHES "[\r\n]")
    message(FATAL_ERROR "The menu entry cannot name a binary whose path holds a line break: ${binary}")
endif()

set(exec "${binary}")
if(NOT exec MATCHES "^[A-Za-z0-9_/.,+:@=%-]+$")
    # Inside quotes, \ " ` and $ take a backslash; the file's own escaping then doubles each
    # backslash.
    string(REPLACE "\\" "\\\\\\\\" exec "${exec}")
    string(REPLACE "\"" "\\\\\"" exec "${exec}")
    string(REPLACE "`" "\\\\`" exec "${exec}")
    string(REPLACE "$" "\\\\$" exec "${exec}")
    set(exec "\"${exec}\"")
endif()
string(REPLACE "%" "%%" exec "${exec}")

file(READ "${JETWASH_ENTRY_TEMPLATE}" entry)
string(REPLACE "@JETWASH_EXEC@" "${exec}" entry "${entry}")
# A directory of its own, since several installs from one build tree may run at once.
string(RANDOM LENGTH 12 scratch)
set(scratch "${JETWASH_ENTRY_SCRATCH}/entry-${scratch}")
file(WRITE "${scratch}/${JETWASH_ENTRY_NAME}" "${entry}")
file(INSTALL DESTINATION "${datadir}/applications" TYPE FILE FILES "${scratch}/${JETWASH_ENTRY_NAME}")
file(REMOVE_RECURSE "${scratch}")
