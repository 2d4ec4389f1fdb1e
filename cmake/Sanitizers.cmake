# CORVANE_SANITIZE=ON builds every target of the project with AddressSanitizer (leaks checked
# at exit) and UndefinedBehaviorSanitizer, each halting at its first report, so that a test run
# fails on any finding. The options are set for the whole tree before any folder is read, and
# the run-time defaults are linked into every executable once the tree has been read, so a
# program or test folder added later is covered without edits of its own.
option(CORVANE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(CORVANE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)

  # Adds the sanitizers' run-time defaults to every executable under dir.
  function(corvane_sanitizer_defaults_under dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t ${targets})
      get_target_property(type ${t} TYPE)
      if(type STREQUAL "EXECUTABLE")
        target_sources(${t} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/sanitizer_defaults.cpp)
      endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(sub ${subdirs})
      corvane_sanitizer_defaults_under(${sub})
    endforeach()
  endfunction()
  function(corvane_sanitizer_defaults)
    corvane_sanitizer_defaults_under(${PROJECT_SOURCE_DIR})
  endfunction()
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL corvane_sanitizer_defaults)
endif()
