# Precompiled Qt headers (-DPLENDRIX_PCH=ON) for the build folders that are
# built for their checks alone, ./build.sh test's sanitizer, ODR and fuzz
# builds: reading Qt's headers again for every file is most of their compile
# time. The main build goes without, so a file that leaves out an include it
# needs still fails there, as it would in a packager's plain build.
#
# Targets that use the same Qt modules share one precompiled header: the
# first of them makes it, the others reuse it. GCC takes a precompiled header
# only where the macros it depends on are the same, and otherwise quietly
# reads the headers themselves.
#
#   plendrix_precompile_qt(<target>)
# once the target links all it links.
option(PLENDRIX_PCH "Precompile the Qt headers (for the check builds)" OFF)

function(plendrix_precompile_qt target)
    if(NOT PLENDRIX_PCH)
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
