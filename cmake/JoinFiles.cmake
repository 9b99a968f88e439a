# cmake -DOUTPUT=<file> -DINPUTS=<file|file|...> -P JoinFiles.cmake
# Writes the inputs into OUTPUT one after the other, a blank line between them; the file is
# rewritten only when its text changed.
string(REPLACE "|" ";" INPUTS "${INPUTS}")
set(text "")
foreach(input IN LISTS INPUTS)
    file(READ "${input}" part)
    if(NOT text STREQUAL "")
        string(APPEND text "\n")
    endif()
    string(APPEND text "${part}")
endforeach()
if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" old)
    if(old STREQUAL text)
        return()
    endif()
endif()
file(WRITE "${OUTPUT}" "${text}")
