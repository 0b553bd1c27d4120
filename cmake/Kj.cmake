# Helpers shared by every folder's CMakeLists.txt.

# kj_publish(<target> <dir>...): the folders of the target's public headers,
# seen by whatever links it, from the tree and from the installed package
# (include/tabulon/<target>).  The target's other folders stay its own.
function(kj_publish target)
  get_target_property(type ${target} TYPE)
  set(scope PUBLIC)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
  endif()
  foreach(dir IN LISTS ARGN)
    get_filename_component(abs ${dir} ABSOLUTE)
    target_include_directories(${target} ${scope} $<BUILD_INTERFACE:${abs}>)
    install(DIRECTORY ${abs}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tabulon/${target}
            FILES_MATCHING PATTERN "*.h")
  endforeach()
  target_include_directories(${target} ${scope}
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/tabulon/${target}>)
  # The headers are C++20: whatever includes them compiles as C++20.
  target_compile_features(${target} ${scope} cxx_std_20)
endfunction()

# kj_sources(<var> <dir>...): the .cpp files of the given folders (not recursive).
function(kj_sources var)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  list(SORT files)
  set(${var} ${files} PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/KjResources.cmake)

# kj_test(<name> DIRS <dir>... [LIBS <lib>...] [LOCK <resource>]): one
# GoogleTest program per library or stand-in, started from a fresh stand-in
# state for each test.  Tests that share a resource outside the process (the
# PostgreSQL database of the run) name it in LOCK, so ctest never runs two of
# them at once.
function(kj_test name)
  cmake_parse_arguments(T "" "LOCK" "DIRS;LIBS" ${ARGN})
  kj_sources(srcs ${T_DIRS})
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE kj_testmain ${T_LIBS})
  # What every test shares, such as require.h.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  # Programs that use the graphics library empty its shared caches after
  # each test, before the stand-ins' reset takes the objects they hold.
  if("KJ_VGLWL" IN_LIST T_LIBS OR "KJ_UTIL" IN_LIST T_LIBS)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/graphics/support/icreset.cpp)
  endif()
  # One variable only: a list here would be split into property names.
  set(props ENVIRONMENT "KJ_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  if(T_LOCK)
    list(APPEND props RESOURCE_LOCK ${T_LOCK})
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${KJ_BIN}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${props})
endfunction()

# kj_subdirs(<dir>...): adds each folder that has a CMakeLists.txt, so
# libraries can land one at a time.
macro(kj_subdirs)
  foreach(_d ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_d}/CMakeLists.txt)
      add_subdirectory(${_d})
    endif()
  endforeach()
endmacro()
