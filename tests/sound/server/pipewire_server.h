#ifndef KOEVRA_TESTS_SOUND_SERVER_PIPEWIRE_SERVER_H
#define KOEVRA_TESTS_SOUND_SERVER_PIPEWIRE_SERVER_H

// A real PipeWire server of the test's own, as desktops run it: the graph
// (pipewire), its session manager (wireplumber) and its PulseAudio service
// (pipewire-pulse), on a session bus of their own. Its devices: the null
// sink "speaker", where the program's playback goes and whose monitor shows
// what was heard; the null sink "other", for another program playing at the
// same time; and the pipe source "line", which delivers exactly what is
// written into its pipe and is the capture source.

#include "child_process.h"
#include "server_runtime.h"

#include <memory>
#include <string>
#include <vector>

namespace koevra_test
{

// The rate of the pipe source, and of the sounds the tests play.
constexpr int kLineRate = 44100;
constexpr int kLineChannels = 2;

class PipeWireServer
{
public:
    PipeWireServer();
    ~PipeWireServer();
    PipeWireServer(const PipeWireServer&) = delete;
    PipeWireServer& operator=(const PipeWireServer&) = delete;

    // Starts the server with its graph at the rate, each part waited for
    // before the next, and makes its devices.
    bool Start(int graphRate);
    // The step a failed start stopped at.
    const std::string& Failure() const { return m_failure; }
    // Ends every part of it.
    void Stop();

    // The pipe the line source reads.
    std::string LinePipe() const { return m_runtime.Dir() + "/line.pipe"; }

private:
    bool Step(const char* name, bool done);
    bool StartBus();
    bool StartPart(const std::vector<std::string>& command, bool (*ready)());
    bool WriteGraphRate(int rate) const;
    bool MakeDevices(int graphRate) const;

    ServerRuntime m_runtime;
    // In the order started; stopped the other way round.
    std::vector<std::unique_ptr<ChildProcess>> m_parts;
    std::string m_failure;
};

} // namespace koevra_test

#endif
