# The program's version, where each part is installed, and the Debian package that CPack makes
# from a release build (cpack -G DEB in the build folder). Included from the top CMakeLists.txt
# once every target is defined.
include(GNUInstallDirs)

set(VANTOR_VERSION ${PROJECT_VERSION})
# The release's date, for the metainfo, the man pages and the package's changelog.
set(VANTOR_RELEASE_DATE 2026-12-21)
set(VANTOR_RELEASE_DATE_RFC "Mon, 21 Dec 2026 12:00:00 +0000")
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
if(VANTOR_DEB AND CMAKE_STRIP)
    # As Debian's own packages are stripped: CPack's strip leaves the compilers' notes in.
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            foreach(program vantor-liste vantor)
                set(file \"\$ENV{DESTDIR}${CMAKE_INSTALL_FULL_BINDIR}/\${program}\")
                if(EXISTS \"\${file}\")
                    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
                                            --remove-section=.note \"\${file}\"
                                    COMMAND_ERROR_IS_FATAL ANY)
                endif()
            endforeach()
        endif()")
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
    # The French man pages, and the package's changelog, compressed as Debian keeps them.
    set(man_pages)
    foreach(page vantor-liste.1 vantor.1)
        configure_file(${VANTOR_DATA}/man/${page}.in ${CMAKE_BINARY_DIR}/data/${page} @ONLY)
        list(APPEND man_pages ${CMAKE_BINARY_DIR}/data/${page}.gz)
    endforeach()
    configure_file(${VANTOR_DATA}/debian/changelog.in ${CMAKE_BINARY_DIR}/data/changelog @ONLY)
    set(changelog ${CMAKE_BINARY_DIR}/data/changelog.gz)
    foreach(file ${man_pages} ${changelog})
        string(REGEX REPLACE "\\.gz$" "" plain ${file})
        add_custom_command(OUTPUT ${file}
            COMMAND gzip -9nc ${plain} > ${file}
            DEPENDS ${plain} VERBATIM)
    endforeach()
    add_custom_target(man_pages ALL DEPENDS ${man_pages} ${changelog})
    install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${VANTOR_DATA}/debian/copyright ${changelog} ${PROJECT_SOURCE_DIR}/README.md
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vantor)
    # Debian's copyright file points at its own copy of the GPL: the package leaves this one out.
    if(NOT VANTOR_DEB)
        install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vantor)
    endif()
    if(VANTOR_DEB)
        # What lintian reports of the package and keeps, each with its reason.
        install(FILES ${VANTOR_DATA}/debian/lintian-overrides
                DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME vantor)
    endif()
    # The completions, where each shell looks for them on Debian.
    set(completions ${VANTOR_DATA}/completions)
    install(FILES ${completions}/vantor-liste.bash
            DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME vantor-liste)
    install(FILES ${completions}/_vantor-liste
            DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
    install(FILES ${completions}/vantor-liste.fish
            DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
endif()

# The Debian package. Its dependencies are Debian's package names, found by dpkg-shlibdeps from
# the programs' libraries, plus what they load at run time: Qt's French translations, ICU;
# the fonts its controls are drawn with are recommended.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantor)
set(CPACK_PACKAGE_VERSION ${VANTOR_VERSION})
set(CPACK_PACKAGE_CONTACT "Vantor <vantor@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "catalogue of the video files of a disk for a spreadsheet")
# The lines of the long description stay within 80 columns, with the space CPack puts first.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Vantor walks a folder and lists its video files, sorted and numbered, with a\n"
    "hyperlink on each line, ready to be pasted into a spreadsheet. Its user\n"
    "interface is in French.\n"
    ".\n"
    "vantor-liste does the same work from the command line, for scripts.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://vantor.example.org/")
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
set(CPACK_STRIP_FILES ON)
# cpack refuses a package from a build that was not made for it (cmake/cpack_checks.cmake).
set(CPACK_VANTOR_DEB ${VANTOR_DEB})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack_checks.cmake)
include(CPack)
