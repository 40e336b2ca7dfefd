# zbt_add_subdirs(): adds every direct subfolder that has a CMakeLists.txt,
# in name order.
function(zbt_add_subdirs)
  file(GLOB _children CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _children)
  foreach(_child IN LISTS _children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_child}/CMakeLists.txt)
      add_subdirectory(${_child})
    endif()
  endforeach()
endfunction()

# zbt_add_test(<name> SOURCES ... [LIBS ...] [TIMEOUT s] [SERVIDOR_PROPIO])
# One test executable per area. It links the shared test main (QApplication
# offscreen, scripted dialog service, database fixture) and registers each
# GoogleTest case with CTest.
function(zbt_add_test name)
  cmake_parse_arguments(T "SERVIDOR_PROPIO" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE zbt_testmain ${T_LIBS})
  # Its precompiled header is the test programs' one (zbt_precompilar()).
  set_target_properties(${name} PROPERTIES ZBT_PRUEBA ON)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  # SERVIDOR_PROPIO: the program's tests change what a whole server shares
  # (the server-wide personal and built-in accounts), so each of its tests
  # is handed a pair of servers of its own from the ones the test command
  # starts (ctest's resource "servidores"); several such tests run side by
  # side, each on its own pair. Run by hand, without those servers, the
  # program takes a lock on the shared server instead (TestMain.cpp).
  set(extra)
  set(args)
  if(T_SERVIDOR_PROPIO)
    set(extra RESOURCE_GROUPS servidores:1)
    set(args --servidor-propio)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    EXTRA_ARGS ${args}
    PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${extra})
endfunction()

# zbt_add_benchmark(<name> SOURCES ... [LIBS ...]): a program of the
# 'benchmarks' target, never built by the test command.
function(zbt_add_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} EXCLUDE_FROM_ALL ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS})
  add_dependencies(benchmarks ${name})
  set_property(GLOBAL APPEND PROPERTY ZBT_BENCHMARKS ${name})
endfunction()

# zbt_add_area(<name> SOURCES ... [LIBS ...]): one area of the desktop program,
# a static library zbt_<name> that the ZerbatSQL executable links.
function(zbt_add_area name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(zbt_${name} STATIC ${A_SOURCES})
  target_include_directories(zbt_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(zbt_${name} PUBLIC ${A_LIBS})
  set_property(GLOBAL APPEND PROPERTY ZBT_PROGRAM_AREAS zbt_${name})
endfunction()

# zbt_add_shared_library(<name> <sources>...): a library whose state must exist
# once in the process (the dialog service, the debug switch, the regional
# setting, the printer list, the program folder of the basic library). Both
# the program and the report library ZbtReport355 link this one shared copy,
# so they see the same state by construction, whatever the load order. It is
# written to bin/ beside the program and the report library.
function(zbt_add_shared_library name)
  add_library(${name} SHARED ${ARGN})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  # The updater's package carries each one beside the program.
  set_property(GLOBAL APPEND PROPERTY ZBT_SHARED_LIBRARIES ${name})
endfunction()
