# find_package(Tabulon): the libraries, the plug-ins, the stand-ins and the
# resource compiler as Tabulon::<name>, and kj_resources and kj_plugins.
include(${CMAKE_CURRENT_LIST_DIR}/TabulonTargets.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/KjResources.cmake)
