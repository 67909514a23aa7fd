# A build for the Debian package (-DVANTOR_DEB=ON): the distribution's own compiler and linker
# flags, hardening included, as dpkg-buildflags gives them, and the shared C++ runtime. Included
# from the top CMakeLists.txt before any target, so that every target gets the flags.
option(VANTOR_DEB "Build for the Debian package: dpkg-buildflags' flags, the shared C++ runtime" OFF)
if(NOT VANTOR_DEB)
    return()
endif()

find_program(VANTOR_DPKG_BUILDFLAGS dpkg-buildflags)
find_program(VANTOR_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(NOT VANTOR_DPKG_BUILDFLAGS OR NOT VANTOR_DPKG_SHLIBDEPS)
    # Without dpkg-shlibdeps CPack would make a package whose Depends lack Qt and the C++
    # runtime: one that installs, then cannot start.
    message(FATAL_ERROR "The Debian package needs dpkg-dev (dpkg-buildflags, dpkg-shlibdeps): "
                        "sudo apt install dpkg-dev")
endif()
if(VANTOR_SANITIZE)
    message(FATAL_ERROR "VANTOR_DEB and VANTOR_SANITIZE do not go together")
endif()

# hardening=+all adds bindnow, which Debian 12 leaves out by default.
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${VANTOR_DPKG_BUILDFLAGS} --get ${kind}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE vantor_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endforeach()
string(APPEND CMAKE_CXX_FLAGS " ${vantor_CPPFLAGS} ${vantor_CXXFLAGS}")
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${vantor_LDFLAGS}")
string(APPEND CMAKE_SHARED_LINKER_FLAGS " ${vantor_LDFLAGS}")
message(STATUS "Debian build flags: ${vantor_CPPFLAGS} ${vantor_CXXFLAGS} ${vantor_LDFLAGS}")
