# Compiles the Windows resource script RC_FILE with WINDRES into RES_FILE and checks the
# version record in the result. Run with cmake -P; PREPROCESSOR is the C preprocessor that
# windres runs first (a cross gcc is not needed for a resource script).
if(NOT WINDRES)
    message(FATAL_ERROR "i686-w64-mingw32-windres was not found: install binutils-mingw-w64-i686")
endif()
execute_process(
    COMMAND ${WINDRES} --preprocessor=${PREPROCESSOR} --preprocessor-arg=-E
            --preprocessor-arg=-xc-header --preprocessor-arg=-DRC_INVOKED
            -i ${RC_FILE} -O res -o ${RES_FILE}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "windres failed on ${RC_FILE}")
endif()
file(READ ${RES_FILE} res HEX)

# The hex digits of `text` (ASCII) as UTF-16LE.
function(utf16 text out)
    string(HEX "${text}" hex)
    string(REGEX REPLACE "(..)" "\\100" hex "${hex}")
    set(${out} ${hex} PARENT_SCOPE)
endfunction()

function(expect what pattern)
    if(NOT res MATCHES "${pattern}")
        message(SEND_ERROR "missing from the compiled resources: ${what}")
    endif()
endfunction()

# A string of the version record: its key, NUL-ended and padded to 32 bits, then its value.
function(expect_string key value_hex)
    utf16("${key}" key_hex)
    expect("${key}" "${key_hex}0000(0000)?${value_hex}0000")
endfunction()

utf16(MAINICON icon_name)
expect("the MAINICON group icon" "${icon_name}0000")
utf16(041904E3 table)
expect("the string table for Russian, code page 1251" "${table}")
expect("Translation 0x0419, 1251" "1904e304")
# VS_FIXEDFILEINFO: signature, structure version, file version 1.0.0.1, product version
# 1.0.0.1, flags mask, flags, VOS__WINDOWS32, VFT_APP.
expect("the fixed file and product versions 1.0.0.1"
       "bd04effe0000010000000100010000000000010001000000")
expect("file type application" "3f00000000000000040000000100000000000000")

# Игра "Сдвигуны"
expect_string(FileDescription
    "1804330440043004200022002104340432043804330443043d044b042200")
utf16(1.0.0.1 v)
expect_string(FileVersion "${v}")
utf16(qx v)
expect_string(InternalName "${v}")
# Сдвигуны
expect_string(ProductName "2104340432043804330443043d044b04")
utf16(1.0.0.0 v)
expect_string(ProductVersion "${v}")
