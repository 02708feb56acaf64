# Helpers shared by every folder's CMakeLists.txt.

include(GNUInstallDirs)

# quorvel_install_file(<file> ...)
# Read-only files the program loads at run time (settings of the installation, pictures, style sheets): copied
# beside the program and the test programs of the build, and installed into share/quorvel/, where an installed
# program looks for them (util/InstallSettings.h).
function(quorvel_install_file)
  foreach(file IN LISTS ARGN)
    get_filename_component(name "${file}" NAME)
    foreach(dir bin tests)
      configure_file("${file}" "${QUORVEL_BINARY_ROOT}/${dir}/${name}" COPYONLY)
    endforeach()
    install(FILES "${file}" DESTINATION ${CMAKE_INSTALL_DATADIR}/quorvel)
  endforeach()
endfunction()

# Compiler flags for the project's own targets; third-party headers come in as system includes.
function(quorvel_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(QUORVEL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(QUORVEL_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=undefined
                           -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# quorvel_library(<folder> SOURCES ... [DEPENDS quorvel_x ...] [LIBS other ...])
# Declares the static library quorvel_<folder>, with the repository root as its public include directory so
# code writes #include "util/Util.h" from anywhere, inside or outside this project.
function(quorvel_library folder)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;LIBS" ${ARGN})
  set(target quorvel_${folder})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${QUORVEL_ROOT}>)
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS} ${ARG_LIBS} Qt6::Core Qt6::Gui Qt6::Widgets)
  set_target_properties(${target} PROPERTIES AUTOUIC_SEARCH_PATHS ${CMAKE_CURRENT_SOURCE_DIR})
  quorvel_target_options(${target})
endfunction()

# quorvel_test(<name> SOURCES ... LIBS ...)
# One GoogleTest executable registered with CTest as one test; it links the shared test main() and fixtures.
function(quorvel_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE quorvel_testsupport ${ARG_LIBS})
  quorvel_target_options(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QUORVEL_BINARY_ROOT}/tests)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# quorvel_folder_library(<folder> [DEPENDS ...] [LIBS ...])
# The library of a folder from every .h/.cpp/.ui file in it, so that several people can add units to one
# folder without touching its CMakeLists.txt.
function(quorvel_folder_library folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS;LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  quorvel_library(${folder} SOURCES ${sources} DEPENDS ${ARG_DEPENDS} LIBS ${ARG_LIBS})
endfunction()

# quorvel_folder_test(<folder> [LIBS ...] [TIMEOUT s])
# One test program test_<folder> from every .cpp file in the current folder.
function(quorvel_folder_test folder)
  cmake_parse_arguments(ARG "" "TIMEOUT" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(sources)
    quorvel_test(test_${folder} SOURCES ${sources} LIBS ${ARG_LIBS} TIMEOUT ${ARG_TIMEOUT})
  endif()
endfunction()
