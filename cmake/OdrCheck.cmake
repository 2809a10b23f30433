# The ODR check (-DPLENDRIX_ODR_CHECK=ON): plendrix_odr_check, a loadable
# module, links every object file of every static library under src/ under
# link-time optimisation with -Wodr -Werror.
# GCC compares the types of all translation units when it links them as one,
# so a second class, struct or enum of the same name with another definition
# fails the build instead of quietly corrupting memory.
#
# The libraries are compiled with fat LTO objects: the tree's own programs
# link their ordinary code as ever, and the check links the optimiser's copy.
# So the check needs no build folder of its own: ./build.sh test makes it from
# the sanitizer build's objects, whatever else that build is for, and builds
# it only when asked (it is not part of `all`), so a failed check leaves that
# build's tests to run.
#
# A static library contributes only the objects a program uses, so the check
# takes the objects themselves: a type in a file nothing calls yet is checked
# too. The libraries are found by walking the directory tree rather than
# named, so a new library is checked without anyone remembering to add it.
# A module rather than a program: it needs no main() of its own, whichever
# library ends up holding the program's, and may leave symbols undefined.

include(CheckIPOSupported)
check_ipo_supported(RESULT plendrix_ipo_supported OUTPUT plendrix_ipo_output LANGUAGES CXX)
if(NOT plendrix_ipo_supported)
    message(FATAL_ERROR "The ODR check needs link-time optimisation: ${plendrix_ipo_output}")
endif()
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    message(FATAL_ERROR "The ODR check needs GCC, whose link-time optimiser reports -Wodr")
endif()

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
    # Every library alike, the makers of shared precompiled headers and their
    # users too.
    foreach(library IN LISTS libraries)
        target_compile_options(${library} PRIVATE -flto -ffat-lto-objects -Wodr)
        set_target_properties(${library} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    endforeach()
    list(TRANSFORM libraries REPLACE "(.+)" "$<TARGET_OBJECTS:\\1>" OUTPUT_VARIABLE objects)
    add_library(plendrix_odr_check MODULE EXCLUDE_FROM_ALL ${objects})
    # Its objects are the libraries', moc output included.
    set_target_properties(plendrix_odr_check PROPERTIES AUTOMOC OFF)
    # For what the objects need (Qt). Every object is already in, so no
    # archive member is pulled a second time.
    target_link_libraries(plendrix_odr_check PRIVATE ${libraries})
    # Every other link of the tree takes the ordinary code (-fno-lto, from the
    # top folder); this one alone the optimiser's.
    get_target_property(link_options plendrix_odr_check LINK_OPTIONS)
    list(REMOVE_ITEM link_options -fno-lto)
    set_target_properties(plendrix_odr_check PROPERTIES LINK_OPTIONS "${link_options}")
    target_link_options(plendrix_odr_check PRIVATE -flto=auto -Wodr -Werror)
    list(JOIN libraries ", " names)
    message(STATUS "ODR check over ${names}")
endfunction()
