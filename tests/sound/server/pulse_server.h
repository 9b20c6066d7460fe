#ifndef KOEVRA_TESTS_SOUND_SERVER_PULSE_SERVER_H
#define KOEVRA_TESTS_SOUND_SERVER_PULSE_SERVER_H

// A real PulseAudio server of the test's own, with two null sinks: "speaker",
// where the program's playback goes and whose monitor shows what was heard,
// and "line", fed with known sound, whose monitor is the capture source.

#include "child_process.h"
#include "server_runtime.h"

#include <memory>

namespace koevra_test
{

constexpr int kPulseRate = 44100;

class PulseServer
{
public:
    PulseServer();

    // Starts the server and waits until it answers.
    bool Start();
    // Ends the server at once, as a crash would.
    void Kill();

private:
    ServerRuntime m_runtime;
    std::unique_ptr<ChildProcess> m_server;
};

} // namespace koevra_test

#endif
