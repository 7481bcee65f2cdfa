# How every library, program and test of the repository is added. Includes are
# written from the repository root ("shared/core/Money.h"), so every target
# sees the root and the generated headers, and nothing else.
#
# Each folder that is built belongs to exactly one library (its room). The
# tests of tests/<folder>/ link the library of <folder>, found here.

set(KLUBBIX_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)

# Records that the sources of <folder> are built into <library>.
function(_klubbix_register_room folder library)
  get_property(rooms GLOBAL PROPERTY KLUBBIX_ROOMS)
  foreach(room ${rooms})
    string(REPLACE "=" ";" pair "${room}")
    list(GET pair 0 known)
    if(known STREQUAL folder)
      message(FATAL_ERROR "The folder ${folder} is built twice (${room} and ${library})")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY KLUBBIX_ROOMS "${folder}=${library}")
endfunction()

# The library whose room holds <relative> (a path below the repository root),
# the longest registered folder winning; empty when none does.
function(_klubbix_room_library relative out)
  get_property(rooms GLOBAL PROPERTY KLUBBIX_ROOMS)
  set(best "")
  set(best_length 0)
  foreach(room ${rooms})
    string(REPLACE "=" ";" pair "${room}")
    list(GET pair 0 folder)
    list(GET pair 1 library)
    string(LENGTH "${folder}" length)
    if((relative STREQUAL folder OR relative MATCHES "^${folder}/") AND length GREATER best_length)
      set(best ${library})
      set(best_length ${length})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# Sources (.cpp, .h, .qrc) of the folders, recursively, relative to the root.
function(_klubbix_glob_sources out)
  set(sources)
  foreach(folder ${ARGN})
    if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${folder})
      message(FATAL_ERROR "No folder ${folder}")
    endif()
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/${folder}/*.h ${PROJECT_SOURCE_DIR}/${folder}/*.qrc)
    list(APPEND sources ${found})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# klubbix_add_library(<name> FOLDERS <dir>... [LIBS <item>...] [PRIVATE_LIBS <item>...])
# A static library of every source below the folders.
function(klubbix_add_library name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;LIBS;PRIVATE_LIBS" ${ARGN})
  _klubbix_glob_sources(sources ${ARG_FOLDERS})
  if(NOT sources)
    message(FATAL_ERROR "The library ${name} has no sources in ${ARG_FOLDERS}")
  endif()
  add_library(${name} STATIC ${sources})
  set_target_properties(${name} PROPERTIES AUTORCC ON)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${KLUBBIX_GENERATED_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  foreach(folder ${ARG_FOLDERS})
    _klubbix_register_room(${folder} ${name})
  endforeach()
endfunction()

# klubbix_add_program(<exe> FOLDER <dir> [LIBS <item>...])
# A program room: every source of <dir> but <dir>/main.cpp goes into the
# library <exe in lower case>_app (which the tests link); main.cpp alone makes
# the executable, written into the program folder.
function(klubbix_add_program exe)
  cmake_parse_arguments(ARG "" "FOLDER" "LIBS" ${ARGN})
  if(NOT ARG_FOLDER)
    message(FATAL_ERROR "klubbix_add_program(${exe}): FOLDER is missing")
  endif()
  set(main ${PROJECT_SOURCE_DIR}/${ARG_FOLDER}/main.cpp)
  if(NOT EXISTS ${main})
    message(FATAL_ERROR "The program ${exe} has no ${ARG_FOLDER}/main.cpp")
  endif()
  string(TOLOWER ${exe} lower)
  set(library ${lower}_app)
  _klubbix_glob_sources(sources ${ARG_FOLDER})
  list(REMOVE_ITEM sources ${main})
  if(NOT sources)
    message(FATAL_ERROR "The program ${exe} has no sources in ${ARG_FOLDER} besides main.cpp")
  endif()
  add_library(${library} STATIC ${sources})
  set_target_properties(${library} PROPERTIES AUTORCC ON)
  target_link_libraries(${library} PUBLIC ${ARG_LIBS})
  _klubbix_register_room(${ARG_FOLDER} ${library})

  add_executable(${exe} ${main})
  target_link_libraries(${exe} PRIVATE ${library})
  set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KLUBBIX_PROGRAM_DIR})
  add_dependencies(${exe} klubbixunicode delivered_database qt_translations)
endfunction()

# The limits at which a test counts as hung, from the inside out: a wait for
# what is bound to happen (kHangLimitMs, tests/support/HangLimits.h); one
# test function, Qt Test's own limit (QTEST_FUNCTION_TIMEOUT, 5 minutes
# unless the environment says otherwise), which must outlast the longest
# waits of one function (two conversions by the office,
# tests/support/OfficeConvert.h); the whole test, ctest's. ctest hands the
# function limit to each test in its environment; the tests know both
# (kTestFunctionLimitMs and kTestLimitMs).
set(KLUBBIX_TEST_FUNCTION_LIMIT_S 1500)
set(KLUBBIX_TEST_LIMIT_S 1800)
math(EXPR KLUBBIX_TEST_FUNCTION_LIMIT_MS "${KLUBBIX_TEST_FUNCTION_LIMIT_S} * 1000")

# klubbix_add_test(<source>)
# One Qt Test executable for tests/<room>/test_<name>.cpp, named
# <room with "_" for "/">_test_<name>, linking the test support and the
# library that builds <room>.
function(klubbix_add_test source)
  file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR}/tests ${source})
  get_filename_component(room ${relative} DIRECTORY)
  get_filename_component(name ${source} NAME_WE)
  _klubbix_room_library("${room}" library)
  if(NOT library)
    message(FATAL_ERROR "tests/${relative}: no library builds the folder ${room}")
  endif()
  string(REPLACE "/" "_" prefix "${room}")
  set(target ${prefix}_${name})
  # A test may gather its classes of cases from a folder of its own name
  # beside it (tests/<room>/test_<name>/*.cpp), one class a file.
  get_filename_component(folder ${source} DIRECTORY)
  file(GLOB cases CONFIGURE_DEPENDS ${folder}/${name}/*.cpp ${folder}/${name}/*.h)
  add_executable(${target} ${source} ${cases})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${library} klubbix_test_support)
  # Waits end only at a hang's limit, whatever the machine's speed.
  target_compile_options(${target} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/support/HangLimits.h)
  add_dependencies(${target} klubbixunicode delivered_database qt_translations)
  add_test(NAME ${target} COMMAND ${target})
  # ctest's limit only ends a test that hangs where no wait of its own is
  # bounded: the longest tests take a minute or two on a quiet machine and
  # several times that on a loaded one or on two cores, which is no hang.
  set_tests_properties(${target} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=${KLUBBIX_TEST_FUNCTION_LIMIT_MS}"
    TIMEOUT ${KLUBBIX_TEST_LIMIT_S})
  # A test whose file name has "_pg" needs the database server: it runs
  # after the private cluster is up (see tests/CMakeLists.txt), told where
  # its socket is.
  if(name MATCHES "_pg")
    set_property(TEST ${target} APPEND PROPERTY ENVIRONMENT "KLUBBIX_PG_SOCKET=${KLUBBIX_PG_SOCKET}")
    set_property(TEST ${target} APPEND PROPERTY LABELS postgres)
    set_property(TEST ${target} APPEND PROPERTY FIXTURES_REQUIRED postgres_cluster)
  endif()
endfunction()
