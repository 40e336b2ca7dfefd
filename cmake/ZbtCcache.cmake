# ccache, with paths made relative to the source root so that a fresh clone in
# another folder hits the cache that an earlier build filled. The inode cache
# keeps each file's hash by its inode, size and times: without it every hit
# hashes the precompiled header (some 200 MB) again, about a second of each
# object's time, which made a build of cache hits last minutes.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(_zbt_ccache_env
      CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
      CCACHE_NOHASHDIR=true
      CCACHE_INODECACHE=true
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime,locale)
  set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env ${_zbt_ccache_env} ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env ${_zbt_ccache_env} ${CCACHE_PROGRAM})
endif()
