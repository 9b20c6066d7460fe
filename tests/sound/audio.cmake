# Audio output and capture tests. Each binary sets up SDL's audio driver in
# its own environment before SDL starts, so plain ctest runs them; the ones
# labelled "gui" need a display (xvfb-run -a, NO_AT_BRIDGE=1).

function(koevra_audio_test name label gtest)
  add_executable(${name} ${name}.cpp)
  target_link_libraries(${name} PRIVATE koevra_sound koevra_test_support ${gtest})
  if(TARGET koevra_lsan)
    target_link_libraries(${name} PRIVATE koevra_lsan)
  endif()
  koevra_tsan_suppressions(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${label} TIMEOUT 120 ENVIRONMENT "NO_AT_BRIDGE=1")
endfunction()

koevra_audio_test(audio_playback_test unit GTest::gtest)
koevra_audio_test(capture_format_test unit GTest::gtest_main)
koevra_audio_test(capture_record_test unit GTest::gtest)
koevra_audio_test(audio_no_device_test unit GTest::gtest)
koevra_audio_test(capture_dialog_test gui GTest::gtest)

# Against a real PulseAudio server that the test program starts itself
# (packages pulseaudio and pulseaudio-utils).
koevra_audio_test(pulse_audio_test pulse GTest::gtest)
