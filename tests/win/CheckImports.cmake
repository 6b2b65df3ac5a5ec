# Checks that each of PROGRAMS (a list of Windows programs) takes from DLLs only what Windows
# itself has, so that it runs on a machine with nothing installed beside it: the compiler's
# runtimes (libstdc++, libgcc, winpthread) are linked into it. Run with cmake -P; OBJDUMP is the
# mingw objdump that reads the programs' import tables.
cmake_minimum_required(VERSION 3.25)
set(windows_dlls advapi32.dll comctl32.dll comdlg32.dll gdi32.dll kernel32.dll msvcrt.dll
    ole32.dll shell32.dll user32.dll)
foreach(program IN LISTS PROGRAMS)
    execute_process(COMMAND ${OBJDUMP} -p ${program} OUTPUT_VARIABLE dump RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(SEND_ERROR "${OBJDUMP} could not read ${program}")
        continue()
    endif()
    string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${dump}")
    if(NOT imports)
        message(SEND_ERROR "${program}: no DLL imported at all, not even kernel32.dll")
    endif()
    foreach(import IN LISTS imports)
        string(REGEX REPLACE "^DLL Name: " "" dll "${import}")
        string(STRIP "${dll}" dll)
        string(TOLOWER "${dll}" dll_lower)
        if(NOT dll_lower IN_LIST windows_dlls)
            message(SEND_ERROR "${program} needs ${dll}, which Windows does not have")
        endif()
    endforeach()
    message(STATUS "${program}: ${imports}")
endforeach()
