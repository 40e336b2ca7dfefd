# How the tree is compiled and linked, chosen for a build from scratch that a
# small machine does in reasonable time:
# - debug information: line tables only (-g1), which backtraces and stepping
#   by line need; variables' locations cost a third of a file's compile time;
# - the test programs are compiled without optimisation: their own code is
#   glue around the program's libraries, which keep -O2;
# - precompiled headers: one for the program's libraries and one for the test
#   programs, each made once and reused by every target of its kind
#   (zbt_precompilar() at the end of the top-level CMakeLists.txt); a target
#   that could not use it fails to build instead of going slow unnoticed;
# - mold (or lld) links.
# Qt's test library gives every program that links it its source and build
# folders as definitions, for QFINDTESTDATA, which no test here uses. They
# would make each test program's headers its own, and every file's cache key
# depend on where the tree was cloned: they are taken out.
if(TARGET Qt6::Test)
  get_target_property(_zbt_defs_test Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
  list(FILTER _zbt_defs_test EXCLUDE REGEX "^QT_TESTCASE_")
  set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${_zbt_defs_test}")
endif()
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG" CACHE STRING "" FORCE)
set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG" CACHE STRING "" FORCE)
set(ZBT_OPCIONES_PRUEBAS -O0)

find_program(ZBT_MOLD mold)
find_program(ZBT_LLD ld.lld)
if(ZBT_MOLD)
  add_link_options(-fuse-ld=mold)
elseif(ZBT_LLD)
  add_link_options(-fuse-ld=lld)
endif()

set(_zbt_pch_dir ${CMAKE_CURRENT_LIST_DIR}/pch)

# The program's libraries (position-independent, -O2): Qt's Core for its
# definitions, the other modules' headers by their folders only, so that the
# header fits every library whatever Qt modules it links.
add_library(zbt_pch_programa STATIC ${_zbt_pch_dir}/vacio.cpp)
target_link_libraries(zbt_pch_programa PRIVATE Qt6::Core)
target_include_directories(zbt_pch_programa SYSTEM PRIVATE
  $<TARGET_PROPERTY:Qt6::Widgets,INTERFACE_INCLUDE_DIRECTORIES>)
target_precompile_headers(zbt_pch_programa PRIVATE ${_zbt_pch_dir}/comunes.h)

# The test programs (executables, -O0), with what every test program links.
if(ZBT_BUILD_TESTS)
  add_executable(zbt_pch_pruebas ${_zbt_pch_dir}/vacio.cpp)
  target_link_libraries(zbt_pch_pruebas PRIVATE Qt6::Widgets Qt6::Test GTest::gtest)
  target_compile_options(zbt_pch_pruebas PRIVATE ${ZBT_OPCIONES_PRUEBAS})
  target_precompile_headers(zbt_pch_pruebas PRIVATE ${_zbt_pch_dir}/pruebas.h)
endif()

# Gives each target of the tree its precompiled header: the program's
# libraries the first, the programs of zbt_add_test() the second. The
# executables of the program and the tests' own helper libraries are few
# files each and go without.
function(zbt_precompilar dir)
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_t IN LISTS _targets)
    if(_t MATCHES "^zbt_pch_")
      continue()
    endif()
    get_target_property(_tipo ${_t} TYPE)
    get_target_property(_prueba ${_t} ZBT_PRUEBA)
    if(_prueba)
      target_precompile_headers(${_t} REUSE_FROM zbt_pch_pruebas)
    elseif(NOT dir MATCHES "/(tests|bench)(/|$)" AND _tipo MATCHES "^(STATIC|SHARED)_LIBRARY$")
      target_precompile_headers(${_t} REUSE_FROM zbt_pch_programa)
    endif()
  endforeach()
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_d IN LISTS _subdirs)
    zbt_precompilar(${_d})
  endforeach()
endfunction()

add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Werror=invalid-pch>)
