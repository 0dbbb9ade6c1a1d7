# qv_include_root(<target> <folder>...): gives <target> an include root of
# its own in the build tree, holding links to the listed top-level source
# folders, so that "host/..." and "server/..." resolve only for targets that
# use (or link) the library owning them. The compiler then refuses a header
# of server/ included from host/, which a shared repository-root include
# path would allow.
get_filename_component(QV_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

function(qv_include_root target)
  set(root ${CMAKE_CURRENT_BINARY_DIR}/include/${target})
  file(MAKE_DIRECTORY ${root})
  foreach(folder IN LISTS ARGN)
    file(CREATE_LINK ${QV_SOURCE_ROOT}/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${root}>)
endfunction()
