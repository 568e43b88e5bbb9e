# Helpers that give every subsystem the same shape:
#   gx_core_library(name DEPS ...)  -> static library gx_<name> from the folder's *.cpp (no Qt)
#   gx_ui_library(name [DIR d] [TARGET t] DEPS ...) -> static library gx_<name>_ui (or t) from
#                                   ui/*.cpp (Qt Widgets)
#   gx_core_test(name DEPS ...)     -> GoogleTest executable test_<name> from tests/<name>/*.cpp
#   gx_ui_test(name DEPS ...)       -> window test executable test_<name>_ui from tests/<name>/ui/*.cpp
# Sources are collected per folder so that a new file in a subsystem needs no edit elsewhere.

function(gx_core_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  # A folder's main.cpp is the entry of an executable, never part of its library.
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT sources)
    add_library(gx_${name} INTERFACE)
    target_include_directories(gx_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(gx_${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(gx_${name} STATIC ${sources})
  target_include_directories(gx_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(gx_${name} PUBLIC ${ARG_DEPS})
  # The core never sees Qt: no automoc, no Qt include paths.
  set_target_properties(gx_${name} PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
endfunction()

function(gx_ui_library name)
  cmake_parse_arguments(ARG "" "DIR;TARGET" "DEPS" ${ARGN})
  if(NOT GX_BUILD_GUI)
    return()
  endif()
  if(NOT ARG_DIR)
    set(ARG_DIR ui)
  endif()
  if(NOT ARG_TARGET)
    set(ARG_TARGET gx_${name}_ui)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*.qrc)
  if(NOT sources)
    add_library(${ARG_TARGET} INTERFACE)
    target_link_libraries(${ARG_TARGET} INTERFACE ${ARG_DEPS} Qt6::Widgets)
    return()
  endif()
  add_library(${ARG_TARGET} STATIC ${sources})
  target_include_directories(${ARG_TARGET} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${ARG_TARGET} PUBLIC ${ARG_DEPS} Qt6::Widgets)
endfunction()

function(gx_core_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(test_${name} PRIVATE
    GX_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  set_target_properties(test_${name} PROPERTIES AUTOMOC OFF)
  gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
                       PROPERTIES TIMEOUT ${GX_TEST_TIMEOUT})
endfunction()

function(gx_ui_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  if(NOT GX_BUILD_GUI)
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.h)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name}_ui ${sources} ${PROJECT_SOURCE_DIR}/tests/support/qt_gtest_main.cpp)
  target_link_libraries(test_${name}_ui PRIVATE ${ARG_DEPS} gx_testsupport_ui Qt6::Test
                        GTest::gtest)
  target_compile_definitions(test_${name}_ui PRIVATE
    GX_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  gtest_discover_tests(test_${name}_ui DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                                  TIMEOUT ${GX_TEST_TIMEOUT})
endfunction()
