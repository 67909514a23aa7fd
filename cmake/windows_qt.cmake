# The Qt that the window's Windows cross-build links: a static Qt 6 that tools/qt6_mingw.sh
# builds from Debian's qt6-base source into a cache outside the clone, the first time only.
# Included from the top CMakeLists.txt for a mingw-w64 build of the window.
if(DEFINED VANTOR_WINDOWS_QT AND EXISTS "${VANTOR_WINDOWS_QT}/vantor-qt.done")
    set(qt_dir "${VANTOR_WINDOWS_QT}")
else()
    set(qt_script ${PROJECT_SOURCE_DIR}/tools/qt6_mingw.sh)
    execute_process(COMMAND ${qt_script} --print-dir OUTPUT_VARIABLE qt_dir
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    if(NOT EXISTS "${qt_dir}/vantor-qt.done")
        message(STATUS "Qt for Windows is not in its cache yet: building it (tools/qt6_mingw.sh)")
        # Its progress goes to the terminal; its last line is the folder.
        execute_process(COMMAND ${qt_script} OUTPUT_VARIABLE qt_out
                        OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE qt_status)
        if(NOT qt_status EQUAL 0)
            message(FATAL_ERROR "tools/qt6_mingw.sh failed (see its message above)")
        endif()
    endif()
    set(VANTOR_WINDOWS_QT "${qt_dir}" CACHE PATH "The static Qt for Windows that links vantor.exe"
        FORCE)
endif()
message(STATUS "Qt for Windows: ${VANTOR_WINDOWS_QT}")

# The toolchain searches only the mingw-w64 root: the cache is one more root, and the host's
# own Qt gives the tools (moc, rcc, uic) that run during the build.
list(APPEND CMAKE_FIND_ROOT_PATH "${VANTOR_WINDOWS_QT}")
list(APPEND CMAKE_PREFIX_PATH "${VANTOR_WINDOWS_QT}")
set(QT_HOST_PATH /usr CACHE PATH "The host's Qt, whose tools the cross-build runs")
if(NOT QT_HOST_PATH_CMAKE_DIR)
    # Debian keeps the host Qt's CMake packages under the multiarch folder.
    execute_process(COMMAND dpkg-architecture -qDEB_BUILD_MULTIARCH OUTPUT_VARIABLE multiarch
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${multiarch}/cmake CACHE PATH
        "The host Qt's CMake packages")
endif()
