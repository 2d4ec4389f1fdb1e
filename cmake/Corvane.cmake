# Small helpers so that a folder's CMakeLists.txt says only what it links. The source root is
# found from this file, so that another configuration (fuzz/) can build the same folders.
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH CORVANE_SOURCE_ROOT)

# corvane_library(NAME [DEPS ...]): a static library of every .cpp in the calling folder.
function(corvane_library name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CORVANE_SOURCE_ROOT}/src)
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# corvane_program(NAME [DEPS ...]): every .cpp but main.cpp becomes library NAME_lib
# (so tests and the scenario runner link the program's forms), main.cpp the executable.
function(corvane_program name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(${name}_lib STATIC ${sources})
  target_include_directories(${name}_lib PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name}_lib PUBLIC ${ARGN})
  add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  # Whole, so that the program's registration of its start-up form is kept (main starts it
  # by name).
  target_link_libraries(${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}_lib>")
  # The scenario runner and the screenshot tool link every program library (tools/).
  set_property(GLOBAL APPEND PROPERTY CORVANE_PROGRAM_LIBS ${name}_lib)
endfunction()

# corvane_tests(NAME [DEPS ...]): one GoogleTest executable of every .cpp in the calling folder.
function(corvane_tests name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE corvane_test_main GTest::gmock ${ARGN})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE CORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             CORVANE_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
