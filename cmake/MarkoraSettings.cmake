# One interface target carries the language standard, warnings and Qt defines for every target.
add_library(markora_settings INTERFACE)
target_compile_features(markora_settings INTERFACE cxx_std_20)
target_compile_options(markora_settings INTERFACE -Wall -Wextra -Wno-unused-parameter)
target_compile_definitions(markora_settings INTERFACE
    QT_DISABLE_DEPRECATED_BEFORE=0x060000
    MARKORA_VERSION="${PROJECT_VERSION}")

# markora_library(name folder sources... [LIBS deps...])
function(markora_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
    target_link_libraries(${name} PUBLIC markora_settings ${ARG_LIBS})
endfunction()
