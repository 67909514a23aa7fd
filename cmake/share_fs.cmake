# share_fs (tests/support/share_fs.cpp): a FUSE view of a tree that answers like a slow share, for
# the share benchmark and the end-to-end test on a share. Built where libfuse3 is found.
if(NOT WIN32 AND NOT TARGET share_fs)
    find_package(PkgConfig QUIET)
    if(PKG_CONFIG_FOUND)
        pkg_check_modules(FUSE3 QUIET IMPORTED_TARGET fuse3)
    endif()
    if(FUSE3_FOUND)
        add_executable(share_fs ${PROJECT_SOURCE_DIR}/tests/support/share_fs.cpp)
        target_link_libraries(share_fs PRIVATE PkgConfig::FUSE3)
        # Its file-system calls are the point; sanitizers would only slow the answers down.
        target_compile_options(share_fs PRIVATE -fno-sanitize=all)
        target_link_options(share_fs PRIVATE -fno-sanitize=all)
    else()
        message(STATUS "libfuse3 not found (libfuse3-dev, pkg-config): share_fs left out")
    endif()
endif()
