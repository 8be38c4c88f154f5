# Configures the layering project once per case and checks that the configure step fails with
# the layering message exactly when the case breaks a rule.
#   cmake -DMARKORA_SOURCE_DIR=<src> -DWORK_DIR=<dir> -P check-layers.cmake
cmake_minimum_required(VERSION 3.25)
# Each case: name|expected outcome|message the configure step prints ("" when it succeeds).
set(cases
    "sound|ok|"
    "rules-links-qt-widgets|fail|markora_pickers must build without Qt Widgets, but it links Qt6::Widgets"
    "rules-links-printsupport|fail|markora_pickers must build without Qt Widgets, but it links Qt6::PrintSupport"
    "rules-links-widgets-library|fail|markora_pickers must build without Qt Widgets, but it links markora_login_widgets"
    "rules-links-ui|fail|markora_pickers must build without Qt Widgets, but it links markora_ui"
    "data-links-subsystem|fail|markora_data stands under the subsystems and may link only markora_core, but it links markora_pickers"
    "data-links-subsystem-through-core|fail|markora_data stands under the subsystems and may link only markora_core, but it links markora_pickers"
    # Both checks stop this one; the widget check, walking the rules libraries first, speaks.
    "data-links-widgets|fail|must build without Qt Widgets, but it links markora_login_widgets")

set(failures 0)
foreach(entry IN LISTS cases)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 name)
    list(GET fields 1 expected)
    list(LENGTH fields count)
    set(message "")
    if(count GREATER 2)
        list(GET fields 2 message)
    endif()
    set(build ${WORK_DIR}/${name})
    file(REMOVE_RECURSE ${build})
    execute_process(
        COMMAND ${CMAKE_COMMAND} -S ${MARKORA_SOURCE_DIR}/tests/layering -B ${build}
                -DMARKORA_SOURCE_DIR=${MARKORA_SOURCE_DIR} -DMARKORA_CASE=${name}
        RESULT_VARIABLE result
        OUTPUT_VARIABLE out
        ERROR_VARIABLE err)
    string(REGEX REPLACE "[ \t\r\n]+" " " printed "${out} ${err}")
    if(expected STREQUAL "ok")
        if(NOT result EQUAL 0)
            message(SEND_ERROR "${name}: the configure step failed but should not have:\n${err}")
            math(EXPR failures "${failures} + 1")
        endif()
    else()
        if(result EQUAL 0)
            message(SEND_ERROR "${name}: the configure step succeeded but should have failed")
            math(EXPR failures "${failures} + 1")
        else()
            string(FIND "${printed}" "${message}" at)
            if(at EQUAL -1)
                message(SEND_ERROR "${name}: the configure step failed without \"${message}\":\n${err}")
                math(EXPR failures "${failures} + 1")
            endif()
        endif()
    endif()
endforeach()
if(failures GREATER 0)
    message(FATAL_ERROR "${failures} layering case(s) wrong")
endif()
list(LENGTH cases total)
message(STATUS "layering: ${total} cases as expected")
