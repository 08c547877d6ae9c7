# Helpers that keep each layer's CMakeLists short. Sources are picked up by glob (with
# CONFIGURE_DEPENDS) so that adding a file to a layer needs no edit here.

# tarnx_library(<name> [SUBDIRS <folders...>] [DEPS <targets...>])
# Builds src/<name>/*.cpp (and those of its SUBDIRS) into the static library tarnx_<name>. Code
# includes "core/test_record.h"; each layer has an include root of its own that holds only its
# folder, and the roots travel with target_link_libraries, so a layer sees the headers of the
# layers it links and no others: an upward include fails to compile, header-only files included.
function(tarnx_library name)
  cmake_parse_arguments(ARG "" "" "SUBDIRS;DEPS" ${ARGN})
  set(globs "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h"
            "${CMAKE_CURRENT_SOURCE_DIR}/*.qrc")
  foreach(sub ${ARG_SUBDIRS})
    list(APPEND globs "${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.h")
  endforeach()
  file(GLOB srcs CONFIGURE_DEPENDS ${globs})
  add_library(tarnx_${name} STATIC ${srcs})
  tarnx_include_root(tarnx_${name} PUBLIC ${name})
  target_link_libraries(tarnx_${name} PUBLIC ${ARG_DEPS})
  if("Qt6::Widgets" IN_LIST ARG_DEPS)
    tarnx_qt_pch(tarnx_${name} WIDGETS)
  elseif("Qt6::Gui" IN_LIST ARG_DEPS)
    tarnx_qt_pch(tarnx_${name})
  endif()
endfunction()

# tarnx_qt_pch(<target> [WIDGETS])
# Precompiles the Qt headers that the windows and the report canvas include everywhere: parsing
# them is most of the time of a unit of the GUI layers.
function(tarnx_qt_pch target)
  cmake_parse_arguments(ARG "WIDGETS" "" "" ${ARGN})
  set(headers <QString> <QStringList> <QList> <QObject> <QTimer> <QColor> <QFont> <QFontMetrics>
              <QPainter> <QImage> <QPixmap>)
  if(ARG_WIDGETS)
    list(APPEND headers <QApplication> <QWidget> <QDialog> <QLabel> <QPushButton> <QLineEdit>
                        <QVBoxLayout> <QHBoxLayout> <QGridLayout> <QGroupBox> <QMenu> <QAction>
                        <QToolButton> <QTableView> <QHeaderView> <QStackedWidget> <QKeyEvent>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# tarnx_include_root(<target> <PUBLIC|PRIVATE> <folder of src/>)
# An include root in the build tree that holds one link, <folder> -> src/<folder>.
function(tarnx_include_root target scope folder)
  set(root "${CMAKE_BINARY_DIR}/include-roots/${folder}")
  file(MAKE_DIRECTORY "${root}")
  file(CREATE_LINK "${PROJECT_SOURCE_DIR}/src/${folder}" "${root}/${folder}" SYMBOLIC)
  target_include_directories(${target} ${scope} "${root}")
endfunction()

# tarnx_program(<name> [OUTPUT <file name>] [DEPS <targets...>])
# Builds src/<name>/*.cpp into a program in the program folder.
function(tarnx_program name)
  cmake_parse_arguments(ARG "" "OUTPUT" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h"
       "${CMAKE_CURRENT_SOURCE_DIR}/*.qrc")
  add_executable(${name} ${srcs})
  # A program in a folder of its own (src/cli) includes its headers through that folder's root;
  # one inside a layer (src/app/main) sees the layer through the library it links.
  file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}/src" "${CMAKE_CURRENT_SOURCE_DIR}")
  string(REGEX REPLACE "/.*" "" top "${rel}")
  set(layer_type "")
  if(TARGET tarnx_${top})
    get_target_property(layer_type tarnx_${top} TYPE)
  endif()
  if(NOT layer_type STREQUAL "STATIC_LIBRARY")
    tarnx_include_root(${name} PRIVATE ${top})
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  if(ARG_OUTPUT)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${ARG_OUTPUT})
  endif()
  install(TARGETS ${name} RUNTIME DESTINATION "${TARNX_INSTALL_DIR}")
endfunction()

# tarnx_tests(<layer> [QT] [DEPS <targets...>])
# Builds tests/<layer>/*.cpp into one GoogleTest executable test_<layer>, registered with CTest.
# The tests find the shipped data files, their fixtures and the programs through
# support/test_paths.h, so that no test unit holds a path of the clone. Their main() is
# GoogleTest's; with QT it is the shared one of tests/support (tarnx_qt_test_main), which makes the
# QApplication that dialogs and widgets need. A layer that needs another application object brings
# its own test_main.cpp.
function(tarnx_tests layer)
  cmake_parse_arguments(ARG "QT" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${layer} ${srcs})
  if(ARG_QT)
    tarnx_qt_pch(test_${layer} WIDGETS)
  endif()
  # A test sees the layers it links through their include roots, as the code does.
  target_include_directories(test_${layer} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(test_${layer} PRIVATE ${ARG_DEPS} tarnx_test_support GTest::gtest GTest::gmock)
  set(own_main "${CMAKE_CURRENT_SOURCE_DIR}/test_main.cpp")
  if(ARG_QT AND EXISTS "${own_main}")
    message(FATAL_ERROR "tests/${layer}: QT brings the shared main(); remove test_main.cpp")
  elseif(ARG_QT)
    target_link_libraries(test_${layer} PRIVATE tarnx_qt_test_main)
  elseif(NOT EXISTS "${own_main}")
    target_link_libraries(test_${layer} PRIVATE GTest::gtest_main)
  endif()
  set_target_properties(test_${layer} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  gtest_discover_tests(test_${layer}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
