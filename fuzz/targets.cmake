# The fuzz targets, one call each. Each configuration that builds them defines
# corvane_fuzz_target(NAME SOURCES ... [INCLUDES ...] LIBS ...) before including this file:
# fuzz/CMakeLists.txt makes a libFuzzer executable NAME_fuzz (clang), the main build a replay
# of the committed corpus fuzz/corpus/NAME under CTest (so every build compiles the targets
# and every test run replays the inputs that once found something).
set(here ${CMAKE_CURRENT_LIST_DIR})
corvane_fuzz_target(number_text SOURCES ${here}/number_text_fuzz.cpp LIBS corvane_runtime)
corvane_fuzz_target(records SOURCES ${here}/records_fuzz.cpp LIBS corvane_common corvane_lots)
corvane_fuzz_target(chains SOURCES ${here}/chains_fuzz.cpp LIBS corvane_common corvane_lots)
corvane_fuzz_target(slot_index SOURCES ${here}/slot_index_fuzz.cpp LIBS corvane_common)
corvane_fuzz_target(scenario
  SOURCES ${here}/scenario_fuzz.cpp ${CORVANE_SOURCE_ROOT}/tests/platform/forms/sample/sample_forms.cpp
  INCLUDES ${CORVANE_SOURCE_ROOT}/tests/platform/forms/sample
  LIBS corvane_forms corvane_files)
corvane_fuzz_target(journal SOURCES ${here}/journal_fuzz.cpp LIBS corvane_files)
