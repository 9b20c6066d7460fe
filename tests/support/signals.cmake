# The sounds the tests and the benchmarks make for themselves, the sound
# files of every format they write them into, and the media files the ffmpeg
# tool makes of those.
include_guard(GLOBAL)
add_library(koevra_test_signals STATIC ${CMAKE_CURRENT_LIST_DIR}/signals.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sound_files.cpp ${CMAKE_CURRENT_LIST_DIR}/media_files.cpp)
target_include_directories(koevra_test_signals PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(koevra_test_signals PRIVATE PkgConfig::SNDFILE)
