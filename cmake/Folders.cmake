# telbrin_folder(<layer>/<name> [USES <folder name>...] [LIBRARIES <library>...])
#
# Makes the static library tl_<name> of every source below src/<layer>/<name>. The folder may include the folders it
# uses, the ones those use, and no others.
function(telbrin_folder path)
    cmake_parse_arguments(PARSE_ARGV 1 folder "" "" "USES;LIBRARIES")
    cmake_path(GET path FILENAME name)
    cmake_path(GET path PARENT_PATH layer)

    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${path}/*.cpp)
    if(NOT sources)
        file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/empty.cpp CONTENT "")
        set(sources ${PROJECT_BINARY_DIR}/empty.cpp)
    endif()
    add_library(tl_${name} STATIC ${sources})
    target_include_directories(tl_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(tl_${name} PRIVATE ${folder_LIBRARIES})

    set(reach ${name})
    foreach(used IN LISTS folder_USES)
        target_link_libraries(tl_${name} PUBLIC tl_${used})
        get_target_property(used_reach tl_${used} TELBRIN_REACH)
        list(APPEND reach ${used_reach})
    endforeach()
    list(REMOVE_DUPLICATES reach)
    set_target_properties(tl_${name} PROPERTIES TELBRIN_REACH "${reach}" TELBRIN_LIBRARIES "${folder_LIBRARIES}")
    set_property(GLOBAL APPEND PROPERTY TELBRIN_${layer}_FOLDERS ${name})
    list(JOIN reach "," reach)
    set_property(GLOBAL APPEND PROPERTY TELBRIN_INCLUDE_RULES "${path}=${reach}")
endfunction()

# telbrin_shared_library(<target> <layer>): one shared library of all the folders of a layer.
function(telbrin_shared_library target layer)
    add_library(${target} SHARED)
    get_property(folders GLOBAL PROPERTY TELBRIN_${layer}_FOLDERS)
    foreach(name IN LISTS folders)
        get_target_property(libraries tl_${name} TELBRIN_LIBRARIES)
        target_sources(${target} PRIVATE $<TARGET_OBJECTS:tl_${name}>)
        target_link_libraries(${target} PRIVATE ${libraries})
    endforeach()
    target_include_directories(${target} INTERFACE $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/src>)
    target_compile_features(${target} INTERFACE cxx_std_20)
    set_target_properties(${target} PROPERTIES LINKER_LANGUAGE CXX VERSION ${PROJECT_VERSION}
                                               SOVERSION ${PROJECT_VERSION_MAJOR})
endfunction()

# Fails the build when a folder includes one that it does not use, or a library header shows where it must not.
function(telbrin_check_includes)
    get_property(rules GLOBAL PROPERTY TELBRIN_INCLUDE_RULES)
    list(JOIN rules " " rules)
    add_custom_target(check_includes ALL VERBATIM
        COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR}/src -DRULES=${rules}
                -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake)
endfunction()

# telbrin_export_only(<target> <prefix>...): hides every symbol of a shared library whose name begins otherwise.
function(telbrin_export_only target)
    set(patterns "")
    foreach(prefix IN LISTS ARGN)
        # The last two stand for "vtable for", "typeinfo for", "thunk to" and the like.
        string(APPEND patterns "${prefix}*; *?for?${prefix}*; *thunk?to?${prefix}*;\n")
    endforeach()
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}.exports)
    file(CONFIGURE OUTPUT ${script} CONTENT "{ global: extern \"C++\" {\n${patterns}}; local: *; };\n")
    target_link_options(${target} PRIVATE LINKER:--version-script=${script})
    set_target_properties(${target} PROPERTIES LINK_DEPENDS ${script})
endfunction()
