# The sounds the tests and the benchmarks make for themselves.
include_guard(GLOBAL)
add_library(koevra_test_signals STATIC ${CMAKE_CURRENT_LIST_DIR}/signals.cpp)
target_include_directories(koevra_test_signals PUBLIC ${CMAKE_CURRENT_LIST_DIR})
