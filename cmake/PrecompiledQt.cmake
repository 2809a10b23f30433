# Precompiled Qt headers: reading Qt's headers again for every file is most
# of a compile's time. -DPLENDRIX_PCH=ON precompiles them for every target, as
# ./build.sh test's sanitizer and fuzz builds do, which are built for their
# checks alone. -DPLENDRIX_PCH_TESTS=ON precompiles them for the tests alone,
# as its main build does: its libraries and program go without, so a file of
# theirs that leaves out an include it needs still fails there, as it would in
# a packager's plain build, which builds no test.
#
# Targets that use the same Qt modules share one precompiled header: the
# first of them makes it, the others reuse it. GCC takes a precompiled header
# only where the macros it depends on are the same, and otherwise quietly
# reads the headers themselves.
#
#   plendrix_precompile_qt(<target> [TEST])
# once the target links all it links; TEST for a test.
option(PLENDRIX_PCH "Precompile the Qt headers (for the check builds)" OFF)
option(PLENDRIX_PCH_TESTS "Precompile the Qt headers for the tests alone" OFF)

function(plendrix_precompile_qt target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "TEST" "" "")
    if(NOT PLENDRIX_PCH AND NOT (arg_TEST AND PLENDRIX_PCH_TESTS))
        return()
    endif()
    set(components)
    _plendrix_qt_components(${target} components)
    # A program's one file includes its own moc output, which leaves the
    # target's mocs_compilation.cpp empty: reading the header would only slow
    # it down.
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
        get_target_property(binary_dir ${target} BINARY_DIR)
        set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp
            PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
    # GCC takes a precompiled header only where the Qt modules' macros
    # (QT_WIDGETS_LIB, QT_PRINTSUPPORT_LIB, ...) are the ones it was made
    # with, and CMake asks it to warn otherwise: targets share one only when
    # they link the same modules. Libraries and programs differ in -fPIC and
    # -fPIE where either is on.
    list(REMOVE_DUPLICATES components)
    list(SORT components)
    set(group plendrix_pch ${type} ${components})
    # The few tests that link QtNetwork would need one of their own, which
    # would cost more than it saves them.
    if(Test IN_LIST components AND Network IN_LIST components)
        return()
    endif()
    string(JOIN _ group ${group})
    get_property(maker GLOBAL PROPERTY ${group})
    if(maker)
        target_precompile_headers(${target} REUSE_FROM ${maker})
        return()
    endif()
    set_property(GLOBAL PROPERTY ${group} ${target})
    # What most files include, and what those headers bring with them.
    set(headers <algorithm> <array> <cmath> <functional> <memory> <optional> <vector>
        <QByteArray> <QDate> <QDir> <QFile> <QFileInfo> <QList> <QLocale> <QObject>
        <QString> <QStringList>)
    if(Widgets IN_LIST components)
        list(APPEND headers <QClipboard> <QKeyEvent> <QPainter> <QScreen> <QApplication> <QComboBox> <QDialog> <QHeaderView> <QLabel>
             <QLineEdit> <QMessageBox> <QPushButton> <QTableWidget> <QTreeWidget> <QWidget>)
    endif()
    if(Test IN_LIST components)
        list(APPEND headers <QtTest>)
    endif()
    target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# Appends to out_var the Qt modules that target links, itself or through the
# project's libraries.
function(_plendrix_qt_components target out_var)
    set(found ${${out_var}})
    get_target_property(libraries ${target} LINK_LIBRARIES)
    foreach(library IN LISTS libraries)
        if(library MATCHES "^Qt6::(.+)$")
            list(APPEND found ${CMAKE_MATCH_1})
        elseif(library MATCHES "^plendrix_")
            _plendrix_qt_components(${library} found)
        endif()
    endforeach()
    set(${out_var} ${found} PARENT_SCOPE)
endfunction()
