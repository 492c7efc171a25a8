# telbrin_embed_resources(<target> <directory>)
#
# Compiles every file below the directory but those in desktop/ into the target, as the table of
# private/BuiltInResources.h. The assembler includes the bytes, so a new or changed resource costs one small compilation.
function(telbrin_embed_resources target directory)
    file(GLOB_RECURSE names CONFIGURE_DEPENDS RELATIVE ${directory} ${directory}/*)
    # What the desktop shows of the examples is installed beside them, not built into the library.
    list(FILTER names EXCLUDE REGEX "^desktop/")
    set(index 0)
    foreach(name IN LISTS names)
        string(APPEND embeddings "EMBED(resource${index}, \"${directory}/${name}\")\n")
        string(APPEND rows "        {\"${name}\", resource${index}, resource${index}End},\n")
        list(APPEND files ${directory}/${name})
        math(EXPR index "${index} + 1")
    endforeach()

    set(source ${CMAKE_CURRENT_BINARY_DIR}/BuiltInResources.cpp)
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/BuiltInResources.cpp.in ${source} @ONLY)
    set_source_files_properties(${source} PROPERTIES OBJECT_DEPENDS "${files}")
    target_sources(${target} PRIVATE ${source})
endfunction()
