# Helpers shared by the libraries and test executables.

function(vzx_setup_target target)
    target_compile_options(${target} PRIVATE ${VZX_WARNINGS})
    target_precompile_headers(${target} PRIVATE ${VZX_PCH_HEADERS})
    vzx_unity_batches(${target})
endfunction()

# Collects the sources of the given folders (relative to the repository root).
function(vzx_collect_sources out_var)
    set(result)
    foreach(dir IN LISTS ARGN)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
             "${PROJECT_SOURCE_DIR}/${dir}/*.cpp"
             "${PROJECT_SOURCE_DIR}/${dir}/*.h"
             "${PROJECT_SOURCE_DIR}/${dir}/*.qrc")
        list(APPEND result ${found})
    endforeach()
    set(${out_var} ${result} PARENT_SCOPE)
endfunction()

# With VZX_UNITY, compiles the target's .cpp files in batches of VZX_UNITY_BATCH: each batch is a
# generated file that includes its sources by their path from the repository root (on every
# target's include path), so the precompiled header is loaded and the Qt headers are processed
# once per batch. The batch files hold no absolute path, so ccache finds a batch again in another
# checkout. Sources with compile definitions, options or include folders of their own, or marked
# SKIP_UNITY_BUILD_INCLUSION, are compiled alone. Call it in the folder that made the target.
function(vzx_unity_batches target)
    if(NOT VZX_UNITY)
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(batched)
    foreach(source IN LISTS sources)
        if(NOT source MATCHES "\\.cpp$")
            continue()
        endif()
        get_source_file_property(definitions ${source} COMPILE_DEFINITIONS)
        get_source_file_property(options ${source} COMPILE_OPTIONS)
        get_source_file_property(includes ${source} INCLUDE_DIRECTORIES)
        get_source_file_property(alone ${source} SKIP_UNITY_BUILD_INCLUSION)
        if(definitions OR options OR includes OR alone)
            continue()
        endif()
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE
                   OUTPUT_VARIABLE path)
        list(APPEND batched ${path})
    endforeach()
    list(LENGTH batched count)
    if(count LESS 2)
        return()
    endif()
    list(SORT batched)
    set(batch_files)
    set(content "")
    set(in_batch 0)
    set(index 0)
    foreach(path IN LISTS batched)
        file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${path})
        string(APPEND content "#include \"${relative}\"\n")
        math(EXPR in_batch "${in_batch} + 1")
        if(in_batch EQUAL VZX_UNITY_BATCH)
            vzx_write_batch(${target} ${index} "${content}" batch_files)
            math(EXPR index "${index} + 1")
            set(content "")
            set(in_batch 0)
        endif()
    endforeach()
    if(in_batch GREATER 0)
        vzx_write_batch(${target} ${index} "${content}" batch_files)
    endif()
    set_source_files_properties(${batched} PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${target} PRIVATE ${batch_files})
endfunction()

# Writes batch number index of the target (only when its text changed, so that configuring again
# recompiles nothing) and appends its path to the list named list_var.
function(vzx_write_batch target index content list_var)
    set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_unity/batch_${index}.cpp)
    file(CONFIGURE OUTPUT ${file} CONTENT "// Unity batch ${index} of ${target}.\n${content}"
         @ONLY)
    set(${list_var} ${${list_var}} ${file} PARENT_SCOPE)
endfunction()
