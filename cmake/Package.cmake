# The Debian package (`make package`, or cpack in the build folder), laid out as Debian's rules
# want it: the program folder in /usr/lib/tarnx, tarnx-launcher and tarnx-cli linked into
# /usr/bin, the menu entries, icon, AppStream metainfo, udev rule, manual pages, copyright and
# changelog at their system places as files dpkg owns. The maintainer scripts only tell udev and
# the menu cache. The runtime libraries are found by dpkg-shlibdeps; the fonts the reports are
# measured with and the tools the launcher and the Help menu hand over to are named.

# The changelog names the version too; both must agree, or the package would say one thing and
# the programs another.
file(STRINGS "${PROJECT_SOURCE_DIR}/packaging/debian/changelog" changelog_top LIMIT_COUNT 1)
string(REGEX MATCH "^tarnx \\(([^)]+)\\)" _ "${changelog_top}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/debian/changelog names version '${CMAKE_MATCH_1}', the project "
                      "${PROJECT_VERSION}: add a changelog entry for ${PROJECT_VERSION}")
endif()

set(TARNX_PACKAGE_MAINTAINER "Tarnx developers <tarnx@example.org>"
    CACHE STRING "Maintainer field of the Debian package")
option(TARNX_PACKAGE_DBGSYM
       "Keep the debug information in a tarnx-dbgsym package instead of dropping it" OFF)

# Documentation files, compressed as Debian wants them (gzip -9, no name or time stamp, so the
# package is the same from one build to the next).
set(pkgdoc "${CMAKE_BINARY_DIR}/packaging")
configure_file("${PROJECT_SOURCE_DIR}/packaging/man/tarnx-launcher.1.in"
               "${pkgdoc}/tarnx-launcher.1" @ONLY)
set(man_pages "${PROJECT_SOURCE_DIR}/packaging/man/tarnx-cli.1" "${pkgdoc}/tarnx-launcher.1")
set(gzipped)
foreach(f "${PROJECT_SOURCE_DIR}/packaging/debian/changelog" ${man_pages})
  get_filename_component(n "${f}" NAME)
  add_custom_command(OUTPUT "${pkgdoc}/${n}.gz"
    COMMAND sh -c "gzip -9n -c \"$0\" > \"$1\"" "${f}" "${pkgdoc}/${n}.gz"
    DEPENDS "${f}" VERBATIM)
  list(APPEND gzipped "${pkgdoc}/${n}.gz")
endforeach()
add_custom_target(tarnx_package_docs ALL DEPENDS ${gzipped})
install(FILES "${pkgdoc}/changelog.gz" "${PROJECT_SOURCE_DIR}/packaging/debian/copyright"
        DESTINATION share/doc/tarnx)
install(FILES "${pkgdoc}/tarnx-cli.1.gz" "${pkgdoc}/tarnx-launcher.1.gz" DESTINATION share/man/man1)

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "tarnx")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "machine gun chronograph and acoustic target")
# CPack indents the continuation lines itself.
set(CPACK_PACKAGE_DESCRIPTION "Tarnex runs a machine gun chronograph and acoustic target unit
over USB: it computes velocities, rates of fire and impacts of every shot of
a burst, keeps the groups in record files and prints, saves and exports
reports. Includes a simulated unit for training and tarnx-cli for scripts.")
set(CPACK_PACKAGE_CONTACT "${TARNX_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "science")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pkexec, xdg-utils")
if(TARNX_PACKAGE_DBGSYM)
  # Strips the programs of the main package and keeps what it took in tarnx-dbgsym.
  set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
else()
  set(CPACK_STRIP_FILES ON)
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${PROJECT_SOURCE_DIR}/packaging/debian/postinst"
                                       "${PROJECT_SOURCE_DIR}/packaging/debian/postrm")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
# cpack packs what the build made (`make package` builds first; the package tests run after the
# build), instead of building every test and benchmark again from inside cpack.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
include(CPack)
