# The layer map, checked at configure time. Each library of src/ has a rank; a library may link
# only libraries of a lower rank, so an arrow that points up or sideways (an include the layer
# map forbids, or a cycle in the making) stops the configure instead of growing quietly.
#
#   4  app, pickdir, launcher         programs' libraries: windows and their glue
#   3  display, reports, run, utilities
#   2  library, device, compute
#   1  xls
#   0  core
set(TARNX_LAYER_RANK_core 0)
set(TARNX_LAYER_RANK_xls 1)
set(TARNX_LAYER_RANK_library 2)
set(TARNX_LAYER_RANK_device 2)
set(TARNX_LAYER_RANK_compute 2)
set(TARNX_LAYER_RANK_display 3)
set(TARNX_LAYER_RANK_reports 3)
set(TARNX_LAYER_RANK_run 3)
set(TARNX_LAYER_RANK_utilities 3)
set(TARNX_LAYER_RANK_app 4)
set(TARNX_LAYER_RANK_pickdir 4)
set(TARNX_LAYER_RANK_launcher 4)

# tarnx_layer_rank(<layer> <out var>): the rank of a layer; a layer missing from the map is an
# error, so a new folder of src/ gets its place before it links anything.
function(tarnx_layer_rank layer out)
  if(NOT DEFINED TARNX_LAYER_RANK_${layer})
    message(FATAL_ERROR "layer '${layer}' has no rank in cmake/Layers.cmake: give it one")
  endif()
  set(${out} ${TARNX_LAYER_RANK_${layer}} PARENT_SCOPE)
endfunction()

# tarnx_check_layers(<layer>...): fails the configure when tarnx_<layer> links (directly, by any
# means: tarnx_library's DEPS or a later target_link_libraries) a tarnx_ library of equal or
# higher rank.
function(tarnx_check_layers)
  foreach(layer ${ARGN})
    if(NOT TARGET tarnx_${layer})
      continue()
    endif()
    get_target_property(type tarnx_${layer} TYPE)
    if(type STREQUAL "EXECUTABLE")
      continue()
    endif()
    tarnx_layer_rank(${layer} rank)
    get_target_property(links tarnx_${layer} LINK_LIBRARIES)
    get_target_property(ilinks tarnx_${layer} INTERFACE_LINK_LIBRARIES)
    foreach(dep ${links} ${ilinks})
      if(NOT dep MATCHES "^tarnx_([a-z_]+)$")
        continue()
      endif()
      set(other ${CMAKE_MATCH_1})
      tarnx_layer_rank(${other} other_rank)
      if(NOT other_rank LESS rank)
        message(FATAL_ERROR "layer rule: tarnx_${layer} (rank ${rank}) links tarnx_${other} "
                            "(rank ${other_rank}); a layer links only layers below it")
      endif()
    endforeach()
  endforeach()
endfunction()

# tarnx_layer_tested(<layer> <out var>): whether this build builds and runs the layer's tests.
function(tarnx_layer_tested layer out)
  if(NOT TARNX_TEST_LAYERS OR layer IN_LIST TARNX_TEST_LAYERS)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()
