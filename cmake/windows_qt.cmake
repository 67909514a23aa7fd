# The Qt that the window's Windows cross-build links: a static Qt 6 that tools/qt6_mingw.sh
# builds from Debian's qt6-base source into a cache outside the clone, the first time only.
# Included from the top CMakeLists.txt for a mingw-w64 build of the window.
# -DVANTOR_WINDOWS_QT=<folder> names another static Qt for mingw-w64 instead.
set(VANTOR_WINDOWS_QT "" CACHE PATH "A static Qt for mingw-w64 (empty: tools/qt6_mingw.sh's cache)")
if(VANTOR_WINDOWS_QT)
    set(qt_dir "${VANTOR_WINDOWS_QT}")
else()
    # Asked at every configure: the cache's name follows the host's Qt, the compiler and the
    # script's options.
    set(qt_script ${PROJECT_SOURCE_DIR}/tools/qt6_mingw.sh)
    execute_process(COMMAND ${qt_script} --print-dir OUTPUT_VARIABLE qt_dir
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    if(NOT EXISTS "${qt_dir}/vantor-qt.done")
        message(STATUS "Qt for Windows is not in its cache yet: building it (tools/qt6_mingw.sh)")
        # Its progress goes to the terminal.
        execute_process(COMMAND ${qt_script} OUTPUT_QUIET RESULT_VARIABLE qt_status)
        if(NOT qt_status EQUAL 0)
            message(FATAL_ERROR "tools/qt6_mingw.sh failed (see its message above)")
        endif()
    endif()
endif()
message(STATUS "Qt for Windows: ${qt_dir}")
set(VANTOR_QT_FOR_WINDOWS "${qt_dir}")  # for cmake/windows_package.cmake
# Another Qt than at the last configure: forget where the old one's packages were found.
if(DEFINED CACHE{VANTOR_QT_FOUND_IN} AND NOT VANTOR_QT_FOUND_IN STREQUAL qt_dir)
    get_cmake_property(cached CACHE_VARIABLES)
    foreach(var ${cached})
        if(var MATCHES "^Qt6.*_DIR$")
            unset(${var} CACHE)
        endif()
    endforeach()
endif()
set(VANTOR_QT_FOUND_IN "${qt_dir}" CACHE INTERNAL "")

# The toolchain searches only the mingw-w64 root: the cache is one more root, and the host's
# own Qt gives the tools (moc, rcc, uic) that run during the build.
list(APPEND CMAKE_FIND_ROOT_PATH "${qt_dir}")
list(APPEND CMAKE_PREFIX_PATH "${qt_dir}")
set(QT_HOST_PATH /usr CACHE PATH "The host's Qt, whose tools the cross-build runs")
if(NOT QT_HOST_PATH_CMAKE_DIR)
    # Debian keeps the host Qt's CMake packages under the multiarch folder.
    execute_process(COMMAND dpkg-architecture -qDEB_BUILD_MULTIARCH OUTPUT_VARIABLE multiarch
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${multiarch}/cmake CACHE PATH
        "The host Qt's CMake packages")
endif()
