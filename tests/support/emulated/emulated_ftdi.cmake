# The emulated FT232R (umockdev), shared by its tests and the transfer benchmark.
if(NOT TARGET tarnx_emulated_ftdi)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(UMOCKDEV REQUIRED IMPORTED_TARGET umockdev-1.0)
  pkg_check_modules(LIBUSB1 REQUIRED IMPORTED_TARGET libusb-1.0)
  add_library(tarnx_emulated_ftdi STATIC "${PROJECT_SOURCE_DIR}/tests/support/emulated/emulated_ftdi.cpp"
                                         "${PROJECT_SOURCE_DIR}/tests/support/emulated/ft232r_chip.cpp"
                                         "${PROJECT_SOURCE_DIR}/tests/support/emulated/ft232r_chip.h"
                                         "${PROJECT_SOURCE_DIR}/tests/support/emulated/emulated_ftdi.h")
  target_include_directories(tarnx_emulated_ftdi PUBLIC "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(tarnx_emulated_ftdi PUBLIC tarnx_device PkgConfig::UMOCKDEV
                                            PRIVATE PkgConfig::LIBUSB1)
endif()
