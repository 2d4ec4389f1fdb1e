# In the main build: each fuzz target as a plain executable that runs every input of its
# committed corpus once (replay_main.cpp), as the CTest test FuzzCorpus.NAME.
function(corvane_fuzz_target name)
  cmake_parse_arguments(F "" "" "SOURCES;INCLUDES;LIBS" ${ARGN})
  add_executable(${name}_replay ${F_SOURCES} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/replay_main.cpp)
  target_include_directories(${name}_replay PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}
                             ${CORVANE_SOURCE_ROOT}/src ${F_INCLUDES})
  target_link_libraries(${name}_replay PRIVATE ${F_LIBS})
  add_test(NAME FuzzCorpus.${name}
           COMMAND ${name}_replay ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/corpus/${name})
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/targets.cmake)
