# The program's version, where each part is installed, and the Debian package that CPack makes
# from a release build (cpack -G DEB in the build folder). Included from the top CMakeLists.txt
# once every target is defined.
include(GNUInstallDirs)

set(VANTOR_VERSION ${PROJECT_VERSION})
if(TARGET vantor)
    target_compile_definitions(vantor PRIVATE VANTOR_VERSION="${VANTOR_VERSION}")
endif()
target_compile_definitions(cli PUBLIC VANTOR_VERSION="${VANTOR_VERSION}")

# An installed program keeps its settings in the user's folder: it knows itself by running from
# the bin folder it was built for. Only this one file depends on the prefix.
if(NOT WIN32)
    set_source_files_properties(${PROJECT_SOURCE_DIR}/platform/posix/program_path.cpp
        TARGET_DIRECTORY platform
        PROPERTIES COMPILE_DEFINITIONS "VANTOR_INSTALL_BINDIR=\"${CMAKE_INSTALL_FULL_BINDIR}\"")
endif()

set(VANTOR_ID org.vantor.Vantor)
set(VANTOR_DATA ${PROJECT_SOURCE_DIR}/data)

install(TARGETS vantor-liste RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET vantor)
    install(TARGETS vantor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

if(NOT WIN32)
    # The menu entry starts the program by its full path, so that it never depends on PATH.
    configure_file(${VANTOR_DATA}/${VANTOR_ID}.desktop.in
                   ${CMAKE_BINARY_DIR}/data/${VANTOR_ID}.desktop @ONLY)
    configure_file(${VANTOR_DATA}/${VANTOR_ID}.metainfo.xml.in
                   ${CMAKE_BINARY_DIR}/data/${VANTOR_ID}.metainfo.xml @ONLY)
    install(FILES ${CMAKE_BINARY_DIR}/data/${VANTOR_ID}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${CMAKE_BINARY_DIR}/data/${VANTOR_ID}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(FILES ${VANTOR_DATA}/vantor.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
            RENAME ${VANTOR_ID}.svg)
    # The window's own icon, drawn at 48 x 48.
    install(FILES ${PROJECT_SOURCE_DIR}/ui/resources/vantor.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps
            RENAME ${VANTOR_ID}.png)
    # The man page is made from the lister's own --help, compressed as Debian keeps them.
    if(NOT CMAKE_CROSSCOMPILING)
        set(man ${CMAKE_BINARY_DIR}/data/vantor-liste.1)
        add_custom_command(OUTPUT ${man}.gz
            COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:vantor-liste> -DOUTPUT=${man}
                    -P ${PROJECT_SOURCE_DIR}/cmake/man_page.cmake
            COMMAND gzip -9nf ${man}
            DEPENDS vantor-liste ${PROJECT_SOURCE_DIR}/cmake/man_page.cmake VERBATIM)
        add_custom_target(man_page ALL DEPENDS ${man}.gz)
        install(FILES ${man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    endif()
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/README.md
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vantor)
endif()

# The Debian package. Its dependencies are Debian's package names, found by dpkg-shlibdeps from
# the programs' libraries, plus what they load at run time: Qt's French translations, ICU;
# the fonts its controls are drawn with are recommended.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantor)
set(CPACK_PACKAGE_VERSION ${VANTOR_VERSION})
set(CPACK_PACKAGE_CONTACT "Vantor <vantor@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "catalogue des fichiers vidéo d'un disque pour un tableur")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Vantor parcourt un répertoire et dresse la liste de ses fichiers vidéo, triée et\n"
    "numérotée, avec un lien hypertexte par ligne, prête à coller dans un tableur.\n"
    "vantor-liste fait le même travail en ligne de commande.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, fonts-liberation")
if(NOT WIN32)
    # The collation opens ICU's libraries by name when it first sorts: dpkg-shlibdeps cannot see
    # them, so Debian's package of that version is named here.
    find_package(ICU REQUIRED COMPONENTS uc)
    string(REGEX MATCH "^[0-9]+" icu_major "${ICU_VERSION}")
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libicu${icu_major}")
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation")
set(CPACK_STRIP_FILES ON)
include(CPack)
