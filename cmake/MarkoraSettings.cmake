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
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC markora_settings ${ARG_LIBS})
endfunction()

# Every .cpp/.h of the current folder (not its subfolders).
function(_markora_folder_sources out)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    set(${out} ${sources} PARENT_SCOPE)
endfunction()

# markora_rules_library(name [LIBS deps...]): the rules, data access and flows of a subsystem,
# every .cpp/.h of the current folder. Such a library must never reach Qt Widgets (checked by
# markora_check_widget_free at the end of the configure step).
function(markora_rules_library name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    _markora_folder_sources(sources)
    markora_library(${name} SOURCES ${sources} LIBS ${ARG_LIBS})
    set_property(GLOBAL APPEND PROPERTY MARKORA_WIDGET_FREE_TARGETS ${name})
endfunction()

# markora_widgets_library(name [LIBS deps...]): the windows of a subsystem, every .cpp/.h of
# the current folder (the subsystem's widgets/ folder).
function(markora_widgets_library name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    _markora_folder_sources(sources)
    markora_library(${name} SOURCES ${sources} LIBS ${ARG_LIBS} Qt6::Widgets)
endfunction()

# markora_widget_free(target...): marks more targets (executables too) as widget-free.
function(markora_widget_free)
    set_property(GLOBAL APPEND PROPERTY MARKORA_WIDGET_FREE_TARGETS ${ARGN})
endfunction()

# markora_below_subsystems(target...): marks libraries that stand under every subsystem (the
# data library): they may link markora_core and packages, never a subsystem's library
# (checked by markora_check_below_subsystems at the end of the configure step).
function(markora_below_subsystems)
    set_property(GLOBAL APPEND PROPERTY MARKORA_BELOW_SUBSYSTEMS_TARGETS ${ARGN})
endfunction()

# Walks what a target links, directly and through its dependencies' interfaces.
function(_markora_collect_links target out)
    set(seen "")
    set(todo ${target})
    while(todo)
        list(POP_FRONT todo t)
        if(t IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${t})
        if(NOT TARGET ${t})
            continue()
        endif()
        get_target_property(aliased ${t} ALIASED_TARGET)
        if(aliased)
            list(APPEND todo ${aliased})
        endif()
        get_target_property(type ${t} TYPE)
        set(deps "")
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(direct ${t} LINK_LIBRARIES)
            if(direct)
                list(APPEND deps ${direct})
            endif()
        endif()
        get_target_property(iface ${t} INTERFACE_LINK_LIBRARIES)
        if(iface)
            list(APPEND deps ${iface})
        endif()
        foreach(d IN LISTS deps)
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" d "${d}")
            if(NOT d MATCHES "^\\$<")
                list(APPEND todo ${d})
            endif()
        endforeach()
    endwhile()
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Fails the configure step when a widget-free target reaches Qt Widgets, Qt PrintSupport
# (which brings Widgets) or a library of windows.
function(markora_check_widget_free)
    get_property(targets GLOBAL PROPERTY MARKORA_WIDGET_FREE_TARGETS)
    foreach(t IN LISTS targets)
        _markora_collect_links(${t} links)
        foreach(l IN LISTS links)
            if(l MATCHES "^Qt6::(Widgets|PrintSupport|Help)$|_widgets$|^markora_(ui|app)$|^Qt6::WidgetsPrivate$")
                message(FATAL_ERROR "${t} must build without Qt Widgets, but it links ${l}.")
            endif()
        endforeach()
    endforeach()
endfunction()

# Fails the configure step when a library marked by markora_below_subsystems reaches a markora
# library other than markora_core (and the settings every target carries).
function(markora_check_below_subsystems)
    get_property(targets GLOBAL PROPERTY MARKORA_BELOW_SUBSYSTEMS_TARGETS)
    foreach(t IN LISTS targets)
        _markora_collect_links(${t} links)
        foreach(l IN LISTS links)
            if(l STREQUAL t OR l MATCHES "^markora_(core|settings)$")
                continue()
            endif()
            if(l MATCHES "^markora[_-]")
                message(FATAL_ERROR "${t} stands under the subsystems and may link only markora_core, but it links ${l}.")
            endif()
        endforeach()
    endforeach()
endfunction()

# Every check of the libraries' layering; called once, after every target is defined.
function(markora_check_layers)
    markora_check_widget_free()
    markora_check_below_subsystems()
endfunction()
