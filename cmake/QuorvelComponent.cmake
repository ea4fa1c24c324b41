# qv_add_component(NAME
#     ENTRY  library.cpp            # the file holding QV_LIBRARY
#     SOURCES a.cpp b.cpp ...       # the classes
#     HEADERS_DIR include           # public interface headers (optional)
#     LIBS    platform targets ...)
#
# Builds lib<NAME>.so from ENTRY and SOURCES, and <NAME>_impl, a static
# library of SOURCES that unit tests link to reach the classes directly.
function(qv_add_component NAME)
  cmake_parse_arguments(ARG "" "ENTRY;HEADERS_DIR" "SOURCES;LIBS" ${ARGN})
  add_library(${NAME}_impl STATIC ${ARG_SOURCES})
  target_link_libraries(${NAME}_impl PUBLIC qvrt ${ARG_LIBS})
  target_include_directories(${NAME}_impl PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_HEADERS_DIR)
    target_include_directories(${NAME}_impl PUBLIC
      $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/${ARG_HEADERS_DIR}>)
  endif()

  add_library(${NAME} SHARED ${ARG_ENTRY})
  target_link_libraries(${NAME} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${NAME}_impl>" qvrt)
  target_link_options(${NAME} PRIVATE -Wl,--no-undefined -Wl,--exclude-libs,ALL)
  if(QV_SANITIZE)
    # The sanitizer runtime comes from the executable that loads the library.
    target_link_options(${NAME} PRIVATE -Wl,--allow-shlib-undefined ${QV_SANITIZER_SHLIB_OPTIONS})
  endif()
  set_target_properties(${NAME} PROPERTIES
    INSTALL_RPATH "$ORIGIN/..")
  install(TARGETS ${NAME} LIBRARY DESTINATION ${QV_COMPONENT_INSTALL_DIR} COMPONENT runtime)
  if(ARG_HEADERS_DIR)
    install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_HEADERS_DIR}/
            DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/quorvel COMPONENT dev)
  endif()
  set_property(GLOBAL APPEND PROPERTY QV_COMPONENTS ${NAME})
endfunction()

# qv_add_test(NAME SOURCES ... LIBS ...)
# A GoogleTest executable; its cases run under CTest with the components of
# the build tree on the search path, and a registry folder and a local data
# folder inside the build tree, so that no test reaches the user's or the
# machine's real ones (tests that use the registry set their own).
function(qv_add_test NAME)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${NAME} ${ARG_SOURCES})
  target_link_libraries(${NAME} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # The environment reaches the tests through `env` as the test launcher:
  # gtest_discover_tests (CMake 3.25) splits a multi-variable ENVIRONMENT
  # property apart and keeps only the first variable.
  set_target_properties(${NAME} PROPERTIES CROSSCOMPILING_EMULATOR
    "env;QV_COMPONENT_PATH=${CMAKE_BINARY_DIR}/bin;QV_SOURCE_DIR=${PROJECT_SOURCE_DIR};QV_BINARY_DIR=${CMAKE_BINARY_DIR};QV_REGISTRY_DIR=${CMAKE_BINARY_DIR}/test-registry;XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-data")
  gtest_discover_tests(${NAME}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()
