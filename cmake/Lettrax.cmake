# Build helpers shared by every subsystem folder. Each folder under engine/,
# tests/, bench/ and fuzz/ has a small CMakeLists.txt that calls one of these,
# so a new subsystem never has to touch a file of another one.

if(CMAKE_CXX_COMPILER_ID MATCHES "Clang|GNU")
  set(LETTRAX_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
      -Wno-missing-field-initializers)
endif()

if(LETTRAX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(LETTRAX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "LETTRAX_FUZZ needs clang")
  endif()
  # Coverage instrumentation for everything the fuzz targets link.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

set(CMAKE_AUTOMOC ON)

# Recurse into every direct subfolder of DIR that has a CMakeLists.txt.
function(lettrax_add_subdirectories dir)
  file(GLOB children LIST_DIRECTORIES true "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*")
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${child}" AND EXISTS "${child}/CMakeLists.txt")
      add_subdirectory("${child}")
    endif()
  endforeach()
endfunction()

function(lettrax_warnings target)
  target_compile_options(${target} PRIVATE ${LETTRAX_WARNINGS})
endfunction()

# lettrax_engine_module(NAME [DEPENDS engine_x ... Qt6::Y ...])
# A static library engine_NAME from every .cpp in the calling folder.
# Headers are included as "NAME/File.h" relative to engine/.
function(lettrax_engine_module name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  add_library(engine_${name} STATIC ${sources})
  target_include_directories(engine_${name} PUBLIC "${PROJECT_SOURCE_DIR}/engine")
  target_link_libraries(engine_${name} PUBLIC Qt6::Core ${ARG_DEPENDS})
  lettrax_warnings(engine_${name})
  set_property(GLOBAL APPEND PROPERTY LETTRAX_ENGINE_MODULES engine_${name})
endfunction()

# The `engine` target: every engine module, for the UI, the app and tools.
function(lettrax_engine_aggregate)
  get_property(modules GLOBAL PROPERTY LETTRAX_ENGINE_MODULES)
  add_library(engine INTERFACE)
  target_link_libraries(engine INTERFACE ${modules})
endfunction()

# lettrax_test(NAME SOURCES... LIBS ...) — one GoogleTest executable per
# subsystem folder, run by ctest with the offscreen Qt platform.
function(lettrax_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp"
       "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  add_executable(tests_${name} ${sources})
  target_link_libraries(tests_${name} PRIVATE ${ARG_LIBS} lettrax_testsupport
                        GTest::gtest GTest::gmock)
  lettrax_warnings(tests_${name})
  add_test(NAME ${name} COMMAND tests_${name} --gtest_brief=1
           WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;LETTRAX_SOURCE_DIR=${PROJECT_SOURCE_DIR};LETTRAX_SHARE_DIR=${LETTRAX_SHARE_DIR};LETTRAX_CORPUS_DIR=${PROJECT_SOURCE_DIR}/../shared/corpus;LETTRAX_BINARY=$<TARGET_FILE:lettrax>")
endfunction()

# lettrax_bench(NAME LIBS ...) — a Google Benchmark program from the folder's .cpp files.
function(lettrax_bench name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(bench_${name} ${sources})
  target_link_libraries(bench_${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  lettrax_warnings(bench_${name})
endfunction()

# lettrax_fuzz(NAME SOURCE LIBS ...) — one libFuzzer target.
function(lettrax_fuzz name source)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(fuzz_${name} ${source})
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_LIBS})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  lettrax_warnings(fuzz_${name})
endfunction()

# lettrax_ship_files(FILE...) — files the program reads from its own folder
# (fonts, templates): copied into the build's share folder and installed.
function(lettrax_ship_files)
  foreach(file IN LISTS ARGN)
    get_filename_component(name "${file}" NAME)
    get_filename_component(abs "${file}" ABSOLUTE)
    add_custom_command(OUTPUT "${LETTRAX_SHARE_DIR}/${name}"
      COMMAND ${CMAKE_COMMAND} -E copy_if_different "${abs}" "${LETTRAX_SHARE_DIR}/${name}"
      DEPENDS "${abs}")
    list(APPEND outputs "${LETTRAX_SHARE_DIR}/${name}")
    install(FILES "${abs}" DESTINATION share/lettrax)
  endforeach()
  string(MD5 id "${CMAKE_CURRENT_SOURCE_DIR}")
  add_custom_target(ship_${id} ALL DEPENDS ${outputs})
endfunction()
