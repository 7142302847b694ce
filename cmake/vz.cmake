# Helpers shared by every folder: a library made of the folder's own .cpp
# files, and one GoogleTest executable made of its tests/*.cpp.

# vz_library(<name> [EXCLUDE file...] [DEPS target...])
function(vz_library name)
  cmake_parse_arguments(A "" "" "EXCLUDE;DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(x IN LISTS A_EXCLUDE)
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${x})
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${A_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${A_DEPS})
  endif()
endfunction()

# vz_tests(<library> [DEPS target...] [ENV VAR=value...]): builds
# <library>_tests from tests/*.cpp when there are any; ENV adds variables to
# the tests' environment (the window tests run with QT_QPA_PLATFORM=offscreen).
function(vz_tests lib)
  cmake_parse_arguments(A "" "" "DEPS;ENV" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${lib}_tests ${srcs})
  set_target_properties(${lib}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${lib}_tests PRIVATE ${lib} ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${lib}_tests PRIVATE
    VZ_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
    VZ_BIN_DIR="${VZ_BIN_DIR}"
    VZ_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${lib}_tests DISCOVERY_TIMEOUT 60)
  vz_test_environment(${lib}_tests "VZ_BIN_DIR=${VZ_BIN_DIR}" ${A_ENV})
endfunction()

# vz_test_environment(<test program> VAR=value...): the environment of the
# cases gtest_discover_tests found in the program. The discovery script takes
# its properties apart at every ";", so a list of variables handed to it
# would keep only its first one. The environment is set instead by a file of
# our own that ctest reads after the discovered tests, on the test list the
# discovery leaves.
function(vz_test_environment t)
  set(env ${ARGN})
  set(env_file ${CMAKE_CURRENT_BINARY_DIR}/${t}_env.cmake)
  file(WRITE ${env_file}
    "if(${t}_TESTS)\n"
    "  set_tests_properties(\${${t}_TESTS} PROPERTIES ENVIRONMENT [==[${env}]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${env_file})
endfunction()
