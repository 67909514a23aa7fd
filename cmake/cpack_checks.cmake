# Read by cpack before it makes a package. A Debian package from a build that was not made for
# it would lack the distribution's hardening, and one made without dpkg-shlibdeps would lack
# its dependencies on Qt and the C++ runtime: it would install, then fail to start.
if(CPACK_GENERATOR STREQUAL "DEB")
    if(NOT CPACK_VANTOR_DEB)
        message(FATAL_ERROR "This build is not made for the Debian package: configure it with "
                            "-DVANTOR_DEB=ON (see the README's Installing).")
    endif()
    find_program(shlibdeps dpkg-shlibdeps)
    if(NOT shlibdeps)
        message(FATAL_ERROR "The Debian package needs dpkg-dev (dpkg-shlibdeps): "
                            "sudo apt install dpkg-dev")
    endif()
endif()
