# What a Windows user downloads, made by every Windows build of the window:
#   build/<preset>/vantor-<version>-windows-x64.zip   the portable folder
#   build/<preset>/vantor-<version>-x64.msi           the installer (wixl, from msitools)
# Both hold the two programs, the French LISEZMOI.txt and the licences, with where the
# corresponding source is. Included from the top CMakeLists.txt once every target is defined.
find_program(VANTOR_WIXL wixl REQUIRED)  # Debian's package wixl
set(stage ${CMAKE_BINARY_DIR}/package/vantor-${VANTOR_VERSION})
set(zip ${CMAKE_BINARY_DIR}/vantor-${VANTOR_VERSION}-windows-x64.zip)
set(msi ${CMAKE_BINARY_DIR}/vantor-${VANTOR_VERSION}-x64.msi)
set(windows_data ${PROJECT_SOURCE_DIR}/data/windows)

# The versions that the read-me names: Vantor's revision and the Qt source the cache was built
# from (tools/qt6_mingw.sh records it).
execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} rev-parse --short=12 HEAD
                OUTPUT_VARIABLE VANTOR_REVISION OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT VANTOR_REVISION)
    set(VANTOR_REVISION "inconnue")
endif()
file(READ ${VANTOR_QT_FOR_WINDOWS}/vantor-qt-source qt_dsc)
string(REGEX REPLACE "^qt6-base_([^ \n]+)\\.dsc.*" "\\1" VANTOR_QT_SOURCE "${qt_dsc}")
string(REGEX REPLACE "^([0-9.]+).*" "\\1" VANTOR_QT_VERSION "${VANTOR_QT_SOURCE}")
configure_file(${windows_data}/LISEZMOI.txt.in ${CMAKE_BINARY_DIR}/package/LISEZMOI.txt @ONLY
               NEWLINE_STYLE CRLF)

# The installer's product code: the same for every build of a version (the upgrade code of
# data/windows/vantor.wxs as namespace).
string(UUID product_code NAMESPACE d8902dca-0c5e-46e6-a116-06f236224d45 NAME ${VANTOR_VERSION}
       TYPE SHA1 UPPER)

set(qt_licences LGPL-3.0-only.txt GPL-2.0-only.txt GPL-3.0-only.txt BSD-3-Clause.txt MIT.txt)
set(copy_qt_licences)
foreach(f ${qt_licences})
    list(APPEND copy_qt_licences
         COMMAND ${CMAKE_COMMAND} -E copy ${VANTOR_QT_FOR_WINDOWS}/licenses/${f} ${stage}/licences/Qt/)
endforeach()

add_custom_command(
    OUTPUT ${zip} ${msi}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/licences/Qt ${stage}/licences/MinGW-w64
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:vantor> $<TARGET_FILE:vantor-liste> ${stage}/
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/package/LISEZMOI.txt ${stage}/
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE
            ${stage}/licences/LICENCE-Vantor.txt
    ${copy_qt_licences}
    COMMAND ${CMAKE_COMMAND} -E copy ${VANTOR_QT_FOR_WINDOWS}/licenses/debian-copyright
            ${stage}/licences/Qt/debian-copyright.txt
    COMMAND ${CMAKE_COMMAND} -E copy /usr/share/doc/mingw-w64-common/copyright
            ${stage}/licences/MinGW-w64/mingw-w64-copyright.txt
    COMMAND ${CMAKE_COMMAND} -E copy /usr/share/doc/gcc-mingw-w64-base/copyright
            ${stage}/licences/MinGW-w64/gcc-copyright.txt
    COMMAND ${CMAKE_COMMAND} -E rm -f ${zip} ${msi}
    COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/package
            ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip vantor-${VANTOR_VERSION}
    # wixl takes its sources' paths relative to the folder it runs in.
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/app/vantor.ico ${stage}/../
    COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/package
            ${VANTOR_WIXL} -a x64 -D Version=${VANTOR_VERSION} -D ProductCode=${product_code}
            -D Stage=vantor-${VANTOR_VERSION}
            -D Icon=vantor.ico -o ${msi} ${windows_data}/vantor.wxs
    DEPENDS vantor vantor-liste ${CMAKE_BINARY_DIR}/package/LISEZMOI.txt ${windows_data}/vantor.wxs
            ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/app/vantor.ico
    COMMENT "The portable zip and the installer: vantor-${VANTOR_VERSION}-windows-x64.zip, .msi"
    VERBATIM)
add_custom_target(windows_packages ALL DEPENDS ${zip} ${msi})
