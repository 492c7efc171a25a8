# Runs the include check over a small tree in which two files include folders that they do not use, one of them
# in angle brackets, and one file is fine.
cmake_minimum_required(VERSION 3.25)

execute_process(
    COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_CURRENT_LIST_DIR}/includes
            "-DRULES=platform/runtime=runtime telbrin/utilities=utilities,runtime" -P ${CHECK}
    RESULT_VARIABLE result ERROR_VARIABLE errors)

if(result EQUAL 0)
    message(FATAL_ERROR "The check passed a tree with includes out of order:\n${errors}")
endif()
foreach(file "platform/runtime/Lower.h" "telbrin/utilities/Bracketed.cpp")
    string(FIND "${errors}" "${file}: " found)
    if(found EQUAL -1)
        message(FATAL_ERROR "The check missed ${file}:\n${errors}")
    endif()
endforeach()
if(errors MATCHES "Fine.cpp")
    message(FATAL_ERROR "The check refused an include in order:\n${errors}")
endif()
