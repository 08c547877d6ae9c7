# The Debian package (`make package` in the build folder, or cpack): the programs and their files
# in the install prefix (/opt/tarnx), the menu entries, icon and udev rule linked into the system
# by the maintainer scripts. The runtime libraries are found by dpkg-shlibdeps; the fonts the
# reports are measured with and the tools the launcher and the Help menu hand over to are named.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "tarnx")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Machine gun chronograph and acoustic target")
set(CPACK_PACKAGE_DESCRIPTION "Tarnex: runs a machine gun chronograph and acoustic target unit over USB,
 computes velocities, rates of fire and impacts of every shot of a burst, keeps the groups in
 record files and prints, saves and exports reports. Includes a simulated unit for training and
 tarnx-cli for scripts.")
set(CPACK_PACKAGE_CONTACT "Tarnx developers <tarnx@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "science")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pkexec | policykit-1, xdg-utils")
foreach(script postinst prerm)
  configure_file("${PROJECT_SOURCE_DIR}/packaging/debian/${script}.in"
                 "${CMAKE_BINARY_DIR}/packaging/${script}" @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
  list(APPEND CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${CMAKE_BINARY_DIR}/packaging/${script}")
endforeach()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
