# Helpers shared by the libraries and test executables.

function(vzx_setup_target target)
    target_compile_options(${target} PRIVATE ${VZX_WARNINGS})
    target_precompile_headers(${target} PRIVATE ${VZX_PCH_HEADERS})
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
