# Each folder of src/ is one static library, plendrix_<folder>, that links only
# the libraries of the folders it may use. Every include names its folder
# ("editor/frmEditDish.h"), and a folder's headers are found only through its
# own include root, which reaches its users through the link: a file that
# includes a folder it does not link fails to compile, and one that calls into
# it fails to link. A folder may use only folders made before it, and
# src/CMakeLists.txt makes them bottom up, so the layers can have no cycle.
#
#   plendrix_folder_library(<folder> USES <folder>... [QT <component>...]
#                           SOURCES <file>...)
function(plendrix_folder_library folder)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES;QT;SOURCES")
    set(target plendrix_${folder})
    add_library(${target} STATIC ${arg_SOURCES})
    set(root ${PROJECT_BINARY_DIR}/include/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
    target_include_directories(${target} PUBLIC ${root})
    foreach(used IN LISTS arg_USES)
        if(NOT TARGET plendrix_${used})
            message(FATAL_ERROR "src/${folder} uses src/${used}, which is not below it")
        endif()
        target_link_libraries(${target} PUBLIC plendrix_${used})
    endforeach()
    foreach(component IN LISTS arg_QT)
        target_link_libraries(${target} PUBLIC Qt6::${component})
    endforeach()
    plendrix_precompile_qt(${target})
endfunction()

# Links `target` with the library of every folder that `source` includes, and
# of every folder that the local headers it includes ("TestSupport.h", found
# beside it or in tests/support) include in turn, or their sources beside them
# (TestSupport.cpp). A change of the includes configures the build again.
# With FOLDERS <var>, also sets <var> to those folders.
function(plendrix_link_included_folders target source)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "FOLDERS" "")
    _plendrix_included_folders(${source} folders)
    foreach(folder IN LISTS folders)
        target_link_libraries(${target} PRIVATE plendrix_${folder})
    endforeach()
    if(arg_FOLDERS)
        set(${arg_FOLDERS} ${folders} PARENT_SCOPE)
    endif()
endfunction()

function(_plendrix_included_folders source out)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    get_filename_component(dir ${source} DIRECTORY)
    file(STRINGS ${source} lines REGEX "^#include \"")
    set(folders)
    foreach(line IN LISTS lines)
        if(line MATCHES "^#include \"([a-z]+)/")
            list(APPEND folders ${CMAKE_MATCH_1})
        elseif(line MATCHES "^#include \"([A-Za-z]+\\.h)\"")
            set(header ${CMAKE_MATCH_1})
            foreach(place ${dir} ${PROJECT_SOURCE_DIR}/tests/support)
                if(EXISTS ${place}/${header})
                    _plendrix_included_folders(${place}/${header} more)
                    list(APPEND folders ${more})
                    string(REGEX REPLACE "\\.h$" ".cpp" header_source ${place}/${header})
                    if(NOT header_source STREQUAL source AND EXISTS ${header_source})
                        _plendrix_included_folders(${header_source} more)
                        list(APPEND folders ${more})
                    endif()
                    break()
                endif()
            endforeach()
        endif()
    endforeach()
    list(REMOVE_DUPLICATES folders)
    set(${out} ${folders} PARENT_SCOPE)
endfunction()
