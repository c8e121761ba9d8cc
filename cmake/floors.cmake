# Floors: each floor of the tree is one static library whose include path
# shows its own folders and nothing else. The headers are reached through a
# generated tree of symbolic links, build/include/<library>/, so no include
# path ever names the repository root: a floor finds another floor's headers
# only by linking that floor's library, and an include that climbs a floor
# it may not use is a "file not found" at build time.
#
#   mahjong_floor(<library> [TREES dir...] [FOLDERS dir...] [LINK lib...])
#
# TREES are folders that belong to the library with everything under them
# (linked as one folder). FOLDERS are folders whose own files belong to it
# but whose subfolders are another floor's (each header linked on its own);
# a header added there reaches the tree at the next build, through the
# CONFIGURE_DEPENDS glob. Paths are relative to the repository root.

set(MAHJONG_INCLUDE_ROOT "${CMAKE_BINARY_DIR}/include")

function(_mahjong_symlink target link)
  if(IS_SYMLINK "${link}" OR EXISTS "${link}")
    file(REMOVE_RECURSE "${link}")
  endif()
  get_filename_component(parent "${link}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  file(CREATE_LINK "${target}" "${link}" SYMBOLIC)
endfunction()

# The include tree of one floor; sets <out_sources> to its .cpp files.
function(mahjong_include_tree name out_sources)
  cmake_parse_arguments(PARSE_ARGV 2 F "" "" "TREES;FOLDERS")
  set(root "${MAHJONG_INCLUDE_ROOT}/${name}")
  set(sources)
  foreach(dir IN LISTS F_TREES)
    _mahjong_symlink("${CMAKE_SOURCE_DIR}/${dir}" "${root}/${dir}")
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  foreach(dir IN LISTS F_FOLDERS)
    if(IS_SYMLINK "${root}/${dir}")
      file(REMOVE "${root}/${dir}")
    endif()
    file(GLOB stale LIST_DIRECTORIES false "${root}/${dir}/*")
    if(stale)
      file(REMOVE ${stale})
    endif()
    file(GLOB headers CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.h")
    foreach(header IN LISTS headers)
      get_filename_component(file_name "${header}" NAME)
      _mahjong_symlink("${header}" "${root}/${dir}/${file_name}")
    endforeach()
    file(GLOB found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  set(${out_sources} ${sources} PARENT_SCOPE)
endfunction()

function(mahjong_floor name)
  cmake_parse_arguments(PARSE_ARGV 1 F "" "" "TREES;FOLDERS;LINK")
  mahjong_include_tree(${name} sources TREES ${F_TREES} FOLDERS ${F_FOLDERS})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${MAHJONG_INCLUDE_ROOT}/${name}")
  if(F_LINK)
    target_link_libraries(${name} PUBLIC ${F_LINK})
  endif()
endfunction()
