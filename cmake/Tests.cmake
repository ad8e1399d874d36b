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
# runs them side by side. Every case still runs once.
set(TEST_SHARDS apps=10 app=16 window=27 net=6 pvp=4 modes=2 relics=2 state=2 weapons=3 engine/net=2)
# Those whose cases run a whole client beside the test (its executable, or the drawing
# backend) take two processors a shard: starved of the processor they miss their moments.
# The others mostly wait on the devserver's answers and take one.
set(TEST_TWO_PROCESSORS apps window)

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
    set_tests_properties(${rel} PROPERTIES LABELS ${label} ENVIRONMENT "${environment}")
  else()
    # <suite>/<i>: GoogleTest's own sharding gives each entry every n-th case.
    math(EXPR last "${shards} - 1")
    set(processors 1)
    if(rel IN_LIST TEST_TWO_PROCESSORS)
      set(processors 2)
    endif()
    foreach(i RANGE ${last})
      add_test(NAME ${rel}/${i} COMMAND ${name} --gtest_brief=1)
      set_tests_properties(${rel}/${i} PROPERTIES LABELS ${label} PROCESSORS ${processors}
        ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${i}")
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
