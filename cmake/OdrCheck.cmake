# The ODR check (-DPLENDRIX_ODR_CHECK=ON, a build folder of its own): every
# target is compiled for link-time optimisation, and plendrix_odr_check, a
# loadable module, links every object file of every static library under src/
# with -Wodr -Werror.
# GCC compares the types of all translation units when it links them as one,
# so a second class, struct or enum of the same name with another definition
# fails the build instead of quietly corrupting memory.
#
# A static library contributes only the objects a program uses, so the check
# takes the objects themselves: a type in a file nothing calls yet is checked
# too. The libraries are found by walking the directory tree rather than
# named, so a new library is checked without anyone remembering to add it.
# A module rather than a program: it needs no main() of its own, whichever
# library ends up holding the program's, and may leave symbols undefined.
#
# Included before the targets are created, since their link-time optimisation
# is set when they are.

include(CheckIPOSupported)
check_ipo_supported(RESULT plendrix_ipo_supported OUTPUT plendrix_ipo_output LANGUAGES CXX)
if(NOT plendrix_ipo_supported)
    message(FATAL_ERROR "The ODR check needs link-time optimisation: ${plendrix_ipo_output}")
endif()
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    message(FATAL_ERROR "The ODR check needs GCC, whose link-time optimiser reports -Wodr")
endif()
set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(-Wodr)

# Appends to out_var the static libraries defined in dir and below it.
function(plendrix_static_libraries dir out_var)
    set(found ${${out_var}})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "STATIC_LIBRARY")
            list(APPEND found ${target})
        endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir IN LISTS subdirs)
        plendrix_static_libraries(${subdir} found)
    endforeach()
    set(${out_var} ${found} PARENT_SCOPE)
endfunction()

# Defines plendrix_odr_check from the static libraries under dir; called once
# they all exist.
function(plendrix_add_odr_check dir)
    set(libraries)
    plendrix_static_libraries(${dir} libraries)
    if(NOT libraries)
        message(FATAL_ERROR "The ODR check found no static library under ${dir}")
    endif()
    list(TRANSFORM libraries REPLACE "(.+)" "$<TARGET_OBJECTS:\\1>" OUTPUT_VARIABLE objects)
    add_library(plendrix_odr_check MODULE ${objects})
    # For what the objects need (Qt). Every object is already in, so no
    # archive member is pulled a second time.
    target_link_libraries(plendrix_odr_check PRIVATE ${libraries})
    target_link_options(plendrix_odr_check PRIVATE -Wodr -Werror)
    list(JOIN libraries ", " names)
    message(STATUS "ODR check over ${names}")
endfunction()
