# One GoogleTest executable per folder of tests/ that holds sources:
# tests/engine/<dir> links only the engine area that owns <dir>; every other
# folder (the client's subsystems, tools) links the client library.
file(GLOB_RECURSE TEST_SUPPORT_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/fixtures/*.cpp)
add_library(test_support STATIC ${TEST_SUPPORT_SOURCES})
target_include_directories(test_support PUBLIC ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR})
target_link_libraries(test_support PUBLIC engine_base devserver_launcher devserver_statedb GTest::gtest GTest::gmock)

file(GLOB_RECURSE ALL_TEST_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/*.cpp)
set(TEST_DIRS "")
foreach(src IN LISTS ALL_TEST_SOURCES)
  get_filename_component(dir ${src} DIRECTORY)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${dir})
  if(NOT rel MATCHES "^fixtures")
    list(APPEND TEST_DIRS ${rel})
  endif()
endforeach()
list(REMOVE_DUPLICATES TEST_DIRS)

# The window suite needs the window backend, which needs SDL2.
if(NOT CLIENT_HAS_WINDOW)
  list(FILTER TEST_DIRS EXCLUDE REGEX "^window")
endif()

# The suites that run the client or the devserver for real spend their time waiting on
# them: each runs as that many ctest entries, a share of its cases each, so that `ctest -j`
# runs them side by side. Every case still runs once. A suite whose cases take up to a
# minute has at least as many entries as cases, so that no entry holds two long ones.
set(TEST_SHARDS apps=32 app=96 window=28 net=6 pvp=4 modes=2 relics=2 state=2 weapons=3 engine/net=2)
# An entry's PROCESSORS are halves of a processor: scripts/test runs twice as many entries
# at once as the machine has processors. The suites above wait on the devserver or the
# client for most of their time and take one; a suite that keeps a processor busy takes
# two, as do these, which draw between their waits.
set(TEST_BUSY window)
# Cases that keep more than a processor busy, in entries of their own after their suite's:
# <suite>|<GoogleTest filter>|<entries>|<processors>. They go first: ctest starts an entry
# only when its processors are free at once, which the many short ones would rarely leave.
set(TEST_BUSIER
  # The client drawing under Xvfb, and Xvfb.
  "window|Screens/ClientWindowRun.*|2|6"
  "window|TypedNameWindow.*|1|4")

foreach(rel IN LISTS TEST_DIRS)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${rel}/*.cpp)
  string(REPLACE "/" "_" name "tests_${rel}")
  add_executable(${name} ${sources})
  if(rel MATCHES "^engine/([^/]+)")
    get_property(area GLOBAL PROPERTY ENGINE_DIR_AREA_${CMAKE_MATCH_1})
    if(NOT area)
      message(FATAL_ERROR "tests/${rel}: no engine area owns engine/${CMAKE_MATCH_1}")
    endif()
    set(label engine)
  else()
    set(area client_all)
    string(REGEX REPLACE "/.*" "" label ${rel})
  endif()
  target_link_libraries(${name} PRIVATE ${area} test_support GTest::gtest_main)
  set(environment "CLIENT_SOURCE_DIR=${PROJECT_SOURCE_DIR};CLIENT_BINARY_DIR=${PROJECT_BINARY_DIR}")
  set(shards 1)
  foreach(entry IN LISTS TEST_SHARDS)
    if(entry MATCHES "^(.+)=([0-9]+)$" AND CMAKE_MATCH_1 STREQUAL rel)
      set(shards ${CMAKE_MATCH_2})
    endif()
  endforeach()
  if(shards EQUAL 1)
    add_test(NAME ${rel} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${rel} PROPERTIES LABELS ${label} PROCESSORS 2 ENVIRONMENT "${environment}")
  else()
    # <suite>/<i>: GoogleTest's own sharding gives each entry of a group every n-th case of
    # those its filter takes; the suite's first group takes every case the others do not.
    set(processors 1)
    if(rel IN_LIST TEST_BUSY)
      set(processors 2)
    endif()
    set(groups "")
    set(filters "")
    foreach(entry IN LISTS TEST_BUSIER)
      if(entry MATCHES "^${rel}\\|(([^|]+)\\|.*)$")
        list(APPEND groups "${CMAKE_MATCH_1}")
        list(APPEND filters "${CMAKE_MATCH_2}")
      endif()
    endforeach()
    set(first "*")
    if(filters)
      list(JOIN filters ":" others)
      set(first "-${others}")
    endif()
    set(index 0)
    foreach(group IN ITEMS "${first}|${shards}|${processors}" ${groups})
      string(REPLACE "|" ";" fields "${group}")
      list(GET fields 0 filter)
      list(GET fields 1 count)
      list(GET fields 2 busy)
      math(EXPR last "${count} - 1")
      foreach(i RANGE ${last})
        add_test(NAME ${rel}/${index} COMMAND ${name} --gtest_brief=1)
        set_tests_properties(${rel}/${index} PROPERTIES LABELS ${label} PROCESSORS ${busy}
          ENVIRONMENT "${environment};GTEST_FILTER=${filter};GTEST_TOTAL_SHARDS=${count};GTEST_SHARD_INDEX=${i}")
        if(NOT filter STREQUAL first)
          set_tests_properties(${rel}/${index} PROPERTIES COST 1000)
        endif()
        math(EXPR index "${index} + 1")
      endforeach()
    endforeach()
  endif()
endforeach()

# The sanitizer job builds every suite and what they run (devserver, client).
add_custom_target(sanitized_suites)
foreach(rel IN LISTS TEST_DIRS)
  string(REPLACE "/" "_" name "tests_${rel}")
  add_dependencies(sanitized_suites ${name})
endforeach()
foreach(tool IN ITEMS devserver client_app tablegen)
  if(TARGET ${tool})
    add_dependencies(sanitized_suites ${tool})
  endif()
endforeach()

# The net suite runs the devserver binary.
if(TARGET devserver AND TARGET tests_engine_net)
  add_dependencies(tests_engine_net devserver)
endif()
if(TARGET devserver AND TARGET tests_net)
  add_dependencies(tests_net devserver)
endif()
# The weapon login is tested over the devserver road too.
if(TARGET devserver AND TARGET tests_weapons)
  add_dependencies(tests_weapons devserver)
endif()
# The boosts' reports and grants are played against the devserver.
if(TARGET devserver AND TARGET tests_progression)
  add_dependencies(tests_progression devserver)
endif()

# The window suite draws with the backend and the placeholder art, and runs the client.
if(TARGET tests_window)
  target_link_libraries(tests_window PRIVATE engine_window)
  add_dependencies(tests_window art_files client_app)
endif()

# The executable's own suite runs the built client.
if(TARGET tests_apps)
  add_dependencies(tests_apps client_app)
endif()
