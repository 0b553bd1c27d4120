# The deliverables and the stand-ins as the package Tabulon: `cmake --install`
# puts the libraries and plug-ins in lib/tabulon (one folder, as in the
# application's directory), kjrc in bin, each library's public headers in
# include/tabulon/<library> and the CMake package in lib/cmake/Tabulon.  In
# the tree, and to a project that adds it with add_subdirectory, the same
# targets answer to the names Tabulon::<target>.

set(KJ_DELIVERED
  win16 KJ_CTR31 smrtheap bios commdlg KJ_TBP2 KJ_TBP1 ole2 KJ_OLE2U
  KJ_CSM31 KJ_SYS
  KJ_VGLWL kj_umberobj KJ_FMT KJ_SIFUT
  kj_sqldriver KJ_SQLIF KJ_UTIL
  KJ_WGTB KJ_WGRIB KJ_WGSTB KJ_OLE2C)
set(KJ_PLUGINS KJ_ODBC KJLASER KJDOT)

# The shared libraries a target loads with it, its own links and theirs.
function(kj_needs out target)
  set(todo ${target})
  set(seen)
  set(found)
  while(todo)
    list(POP_FRONT todo t)
    if(NOT TARGET ${t})
      continue()
    endif()
    get_target_property(real ${t} ALIASED_TARGET)
    if(real)
      set(t ${real})
    endif()
    if(t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "SHARED_LIBRARY" AND NOT t STREQUAL target)
      list(APPEND found ${t})
    endif()
    set(links)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${t} LINK_LIBRARIES)
    endif()
    get_target_property(ilinks ${t} INTERFACE_LINK_LIBRARIES)
    foreach(l IN LISTS links ilinks)
      if(TARGET ${l})
        list(APPEND todo ${l})
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

foreach(t IN LISTS KJ_DELIVERED KJ_PLUGINS)
  add_library(Tabulon::${t} ALIAS ${t})
endforeach()
add_executable(Tabulon::kjrc ALIAS kjrc)
foreach(p IN LISTS KJ_PLUGINS)
  kj_needs(needs ${p})
  set_target_properties(${p} PROPERTIES KJ_NEEDS "${needs}" EXPORT_PROPERTIES KJ_NEEDS)
endforeach()

install(TARGETS ${KJ_DELIVERED} ${KJ_PLUGINS} kjrc EXPORT TabulonTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/tabulon
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}/tabulon
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(EXPORT TabulonTargets NAMESPACE Tabulon:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Tabulon)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/TabulonConfig.cmake ${CMAKE_CURRENT_LIST_DIR}/KjResources.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Tabulon)
