# One library target per source folder; files are picked up by glob so that a
# new module is a new file, not a CMake edit.

# GCC 12 reports -Wrestrict falsely inside libstdc++'s string concatenation
# when optimising (GCC bug 105329); the warning says nothing about our code.
# Data tables (schema catalogue, field layouts) list only the leading members
# of their records and rely on the rest taking their defaults.
set(QSR_WARNINGS -Wall -Wextra -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND QSR_WARNINGS -Wno-restrict)
endif()

# Window libraries and test programs compile in unity batches: most of their
# cost is parsing the same Qt and GoogleTest headers again for every file.
# Batches stay small so that touching one window rebuilds a few files, not the
# whole folder.  Developers who want one object per file turn this off.
option(QSR_UNITY "Compile window libraries and test programs in unity batches" ON)
set(QSR_UNITY_BATCH 8 CACHE STRING "Source files per unity batch")

function(qsr_unity target)
  if(QSR_UNITY)
    set_target_properties(${target} PROPERTIES
      UNITY_BUILD ON
      UNITY_BUILD_BATCH_SIZE ${QSR_UNITY_BATCH})
    # GCC keeps quiet about test fixtures in anonymous namespaces only in the
    # main file; inside a batch every one of them would warn.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

# The Qt headers every window batch reads again are compiled once, by the
# first window library, and the others reuse it.  The test programs cannot
# share one: Qt gives each executable its own QT_TESTCASE_BUILDDIR, and a
# header of their own per program costs more than it saves.
option(QSR_PCH "Precompile the Qt headers of the window libraries" ON)
set(QSR_PCH_QT <QApplication> <QCheckBox> <QComboBox> <QLabel> <QLineEdit>
    <QPushButton> <QString> <QWidget> <string> <vector>)

function(qsr_pch target)
  if(NOT QSR_PCH)
    return()
  endif()
  get_property(_first GLOBAL PROPERTY QSR_PCH_FIRST)
  if(_first)
    target_precompile_headers(${target} REUSE_FROM ${_first})
  else()
    set_property(GLOBAL PROPERTY QSR_PCH_FIRST ${target})
    target_precompile_headers(${target} PRIVATE ${QSR_PCH_QT})
  endif()
endfunction()

# qsr_library(<target> [QT] DEPS <targets...>)
# Builds a static library from every .cpp of the current folder (not of its
# subfolders, which are targets of their own).
function(qsr_library target)
  cmake_parse_arguments(ARG "QT" "" "DEPS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB _hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT _srcs)
    set(_srcs ${PROJECT_SOURCE_DIR}/src/platform/Empty.cpp)
  endif()
  add_library(${target} STATIC ${_srcs} ${_hdrs})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${target} PRIVATE ${QSR_WARNINGS})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  if(ARG_QT)
    target_link_libraries(${target} PUBLIC Qt6::Widgets Qt6::PrintSupport)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    qsr_unity(${target})
    qsr_pch(${target})
  endif()
endfunction()

# qsr_tests(<name> [QT] [SERVER] [SERVER_FILTER <gtest filter>] DEPS <targets...>)
# One GoogleTest executable per test folder, every .cpp of it; each test case
# becomes a CTest test.  Windows tests run on Qt's offscreen platform.
# SERVER runs the folder's tests a second time on the database server the
# PgServer fixture starts (test names end in ".server"); SERVER_FILTER
# leaves out, with a negative gtest filter, what only the embedded engine
# has (its files, its locks, its compaction).
function(qsr_tests name)
  cmake_parse_arguments(ARG "QT;SERVER" "SERVER_FILTER" "DEPS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _srcs)
    return()
  endif()
  set(target qsr_test_${name})
  add_executable(${target} ${_srcs})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${target} PRIVATE ${QSR_WARNINGS})
  qsr_unity(${target})
  if(ARG_QT)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    set(_main qsr_testmain_qt)
  else()
    set(_main qsr_testmain)
  endif()
  target_link_libraries(${target} PRIVATE ${_main} ${ARG_DEPS} qsr_testsupport GTest::gtest GTest::gmock)
  set(_env "QSR_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
  if(ARG_QT)
    list(APPEND _env "QT_QPA_PLATFORM=offscreen")
  endif()
  # Suites and tests named OnServer* are about the server alone (several
  # sessions on one database): they run in the server's pass only.
  set(_embedded "*")
  if(ARG_SERVER)
    set(_embedded "-OnServer*:*.OnServer*")
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    TEST_FILTER "${_embedded}"
    PROPERTIES ENVIRONMENT "${_env}"
    DISCOVERY_TIMEOUT 60)
  if(ARG_SERVER)
    set(_filter "*")
    if(ARG_SERVER_FILTER)
      set(_filter "${ARG_SERVER_FILTER}")
    endif()
    # One entry only: a list here is split among the properties and would
    # take FIXTURES_REQUIRED with it.  The windows' test main picks the
    # offscreen platform by itself.  A case that waits on something that
    # never comes (a window nobody answers, a lock) fails after five
    # minutes, far above the slowest case on a loaded machine, instead of
    # holding the run to CTest's own limit.
    list(GET _env 0 _server_env)
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      TEST_SUFFIX ".server"
      TEST_FILTER "${_filter}"
      EXTRA_ARGS "--qsr-server=${QSR_PG_CONNECT_FILE}"
      PROPERTIES ENVIRONMENT "${_server_env}"
                 FIXTURES_REQUIRED PgServer
                 TIMEOUT 300
      DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
