/*
 * Runs a PulseAudio daemon as a child process in a private runtime folder. Start waits for its
 * answer before naming the defaults, since pactl needs a running server for that.
 */
#include "pulse_server.h"

#include <signal.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace koevra_test
{

PulseServer::PulseServer() : m_runtime("pulse", "line.monitor")
{
    setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
}

bool PulseServer::Start()
{
    if (!m_runtime.IsOk())
        return false;
    const std::string sink = "module-null-sink rate=" + std::to_string(kPulseRate) + " format=s16le ";
    // With -n no default script is read, so the modules come from the -L options.
    m_server = std::make_unique<ChildProcess>(std::vector<std::string>{
        "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "--log-target=stderr",
        "-L", "module-native-protocol-unix auth-anonymous=1", "-L",
        sink + "sink_name=" + kSpeakerSink + " channels=1 norewinds=1", "-L", sink + "sink_name=line channels=2"});
    return m_server->Started() && ServerRuntime::WaitForAnswer() && m_runtime.MakeDefaults();
}

void PulseServer::Kill()
{
    if (m_server)
        m_server->Kill(SIGKILL);
    m_server.reset();
}

} // namespace koevra_test
