# Checks the file type of saved games (MIME_FILE) as the desktop reads it: UPDATE_MIME_DATABASE
# builds a database in the scratch folder WORK_DIR of it and of the standard types
# (FREEDESKTOP_FILE, when there is one), without a word on standard error; there *.qx names
# that type alone, with both its comments, and no magic names it. Run with cmake -P; XMLLINT,
# when set, first checks that the file is well-formed.
set(type application/x-qx-saved-game)
if(XMLLINT)
    execute_process(COMMAND ${XMLLINT} --noout ${MIME_FILE} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${MIME_FILE} is not well-formed XML")
    endif()
endif()
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/mime/packages)
file(COPY_FILE ${MIME_FILE} ${WORK_DIR}/mime/packages/qx.xml)
if(EXISTS "${FREEDESKTOP_FILE}")
    file(COPY_FILE ${FREEDESKTOP_FILE} ${WORK_DIR}/mime/packages/freedesktop.org.xml)
endif()
# With the folder on the data path, the database tool has nothing to say but faults.
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK_DIR} XDG_DATA_DIRS=${WORK_DIR}
            ${UPDATE_MIME_DATABASE} ${WORK_DIR}/mime
    RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT errors STREQUAL "")
    message(FATAL_ERROR "update-mime-database failed on ${MIME_FILE}:\n${errors}")
endif()

file(STRINGS ${WORK_DIR}/mime/globs2 qx_globs REGEX ":\\*\\.qx$")
if(NOT qx_globs STREQUAL "50:${type}:*.qx")
    message(FATAL_ERROR "*.qx should name ${type} alone, with the usual weight: ${qx_globs}")
endif()
file(READ ${WORK_DIR}/mime/${type}.xml description)
foreach(comment "<comment>Saved game of Сдвигуны</comment>"
                "<comment xml:lang=\"ru\">Сохранённая игра Сдвигунов</comment>")
    string(FIND "${description}" "${comment}" at)
    if(at LESS 0)
        message(FATAL_ERROR "${type} lacks ${comment}:\n${description}")
    endif()
endforeach()
file(READ ${WORK_DIR}/mime/magic magic HEX)
string(HEX "${type}" type_hex)
string(FIND "${magic}" "${type_hex}" at)
if(NOT at LESS 0)
    message(FATAL_ERROR "${type} has magic: other files would be taken for saved games")
endif()
message(STATUS "${type}: *.qx, both comments, no magic")
