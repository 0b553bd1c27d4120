# What a program built on the libraries needs at build time, in the tree and
# from the installed package alike.

# kj_resources(<target> <script.rc>): compiles a resource script into data
# linked into <target>, which then finds it through FindResource/LoadString.
function(kj_resources target script)
  get_filename_component(abs ${script} ABSOLUTE)
  get_filename_component(base ${script} NAME_WE)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_${base}_rc.cpp)
  set(rc $<TARGET_FILE:Tabulon::kjrc>)
  set(sysinc $<TARGET_PROPERTY:Tabulon::win16,INTERFACE_INCLUDE_DIRECTORIES>)
  add_custom_command(OUTPUT ${out}
    COMMAND ${rc} "-I;$<JOIN:${sysinc},;-I;>" ${abs} ${out}
    DEPENDS ${rc} ${abs}
    DEPFILE ${out}.d
    COMMENT "Compiling resources ${script}"
    COMMAND_EXPAND_LISTS
    VERBATIM)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    # Nothing refers to the table, so the linker would leave an archive
    # member out: the object goes into each module that links the library.
    add_library(${target}_${base}_rc OBJECT ${out})
    target_link_libraries(${target}_${base}_rc PRIVATE Tabulon::win16)
    target_sources(${target} INTERFACE $<TARGET_OBJECTS:${target}_${base}_rc>)
  else()
    target_sources(${target} PRIVATE ${out})
  endif()
  target_link_libraries(${target} PRIVATE Tabulon::win16)
endfunction()

# kj_plugins(<target> <plug-in>...): puts the plug-ins (KJ_ODBC, KJLASER,
# KJDOT) beside the program after each build, with the libraries they link:
# the libraries load drivers from the folder of the application object's
# module, which is the program's.
function(kj_plugins target)
  set(files)
  foreach(plugin IN LISTS ARGN)
    list(APPEND files $<TARGET_FILE:Tabulon::${plugin}>)
    get_target_property(needs Tabulon::${plugin} KJ_NEEDS)
    foreach(lib IN LISTS needs)
      list(APPEND files $<TARGET_FILE:Tabulon::${lib}>)
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES files)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${files} $<TARGET_FILE_DIR:${target}>
    VERBATIM)
endfunction()
