#ifndef KOEVRA_TESTS_SUPPORT_AUDIO_THREADS_H
#define KOEVRA_TESTS_SUPPORT_AUDIO_THREADS_H

// SDL's audio threads of this process, counted by name, so a test can tell
// that a device was really closed.

#include <string>

namespace koevra_test {

// SDL's audio threads of this process whose names begin with the prefix
// ("SDLAudioP" for playback, "SDLAudioC" for capture); -1 when the threads
// cannot be listed.
int AudioThreads(const std::string& prefix);

} // namespace koevra_test

#endif
