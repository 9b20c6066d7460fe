#include "pipewire_server.h"

#include "temp_files.h"

#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace koevra_test
{

namespace
{

bool GraphAnswers()
{
    return Run({"pw-cli", "info", "0"});
}

// The session manager's first deed is the metadata naming the defaults.
bool SessionManagerAnswers()
{
    return OutputOf({"pw-metadata", "-n", "default"}).find("Found") != std::string::npos;
}

bool PulseServiceAnswers()
{
    return Run({"pactl", "info"});
}

// pactl joins the words after the module's name into its arguments.
bool LoadModule(const std::string& name, const std::string& arguments)
{
    return Run({"pactl", "load-module", name, arguments});
}

} // namespace

PipeWireServer::PipeWireServer() : m_runtime("pipewire", "line")
{
    // The server's settings come from the runtime folder, never from the
    // machine's user.
    setenv("XDG_CONFIG_HOME", (m_runtime.Dir() + "/config").c_str(), 1);
    // SDL's choice of driver is the program's.
    unsetenv("SDL_AUDIODRIVER");
}

PipeWireServer::~PipeWireServer()
{
    Stop();
}

bool PipeWireServer::Start(int graphRate)
{
    m_failure.clear();
    return Step("runtime folder", m_runtime.IsOk()) && Step("graph rate", WriteGraphRate(graphRate)) &&
           Step("session bus", StartBus()) && StartPart({"pipewire"}, GraphAnswers) &&
           StartPart({"wireplumber"}, SessionManagerAnswers) &&
           StartPart({"pipewire-pulse"}, PulseServiceAnswers) &&
           Step("devices", MakeDevices(graphRate)) && Step("defaults", m_runtime.MakeDefaults());
}

bool PipeWireServer::Step(const char* name, bool done)
{
    if (!done && m_failure.empty())
        m_failure = name;
    return done;
}

void PipeWireServer::Stop()
{
    while (!m_parts.empty()) {
        m_parts.back()->Kill(SIGKILL);
        m_parts.pop_back();
    }
}

// The session bus, where the session manager and the PulseAudio service find
// each other; it prints its address once it takes connections.
bool PipeWireServer::StartBus()
{
    const std::string address = m_runtime.Dir() + "/bus.address";
    m_parts.push_back(std::make_unique<ChildProcess>(
        std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--print-address=1"}, address));
    std::string line;
    const bool printed = WaitFor([&] {
        const Bytes text = ReadBytes(address);
        line.assign(text.begin(), text.end());
        return !line.empty() && line.back() == '\n';
    });
    if (!printed)
        return false;
    line.pop_back();
    setenv("DBUS_SESSION_BUS_ADDRESS", line.c_str(), 1);
    return true;
}

// Each part's messages go to a log of its own, which a failed start shows.
bool PipeWireServer::StartPart(const std::vector<std::string>& command, bool (*ready)())
{
    const std::string log = m_runtime.Dir() + "/" + command.front() + ".log";
    m_parts.push_back(std::make_unique<ChildProcess>(command, "/dev/null", "/dev/null", log));
    const bool started = m_parts.back()->Started() &&
                         WaitFor([&] { return ready() || !m_parts.back()->Running(); }) && m_parts.back()->Running();
    if (!started) {
        const Bytes text = ReadBytes(log);
        m_failure = command.front() + (m_parts.back()->Running() ? " (running)" : " (ended)") + "\n" +
                    std::string(text.end() - std::min<std::size_t>(text.size(), 2000), text.end());
    }
    return started;
}

bool PipeWireServer::WriteGraphRate(int rate) const
{
    const std::filesystem::path folder = m_runtime.Dir() + "/config/pipewire/pipewire.conf.d";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::string text = "context.properties = { default.clock.rate = " + std::to_string(rate) +
                             " default.clock.allowed-rates = [ " + std::to_string(rate) + " ] }\n";
    WriteBytes(folder / "rate.conf", Bytes(text.begin(), text.end()));
    return !error;
}

// The speaker plays at the graph's rate, so its monitor hears the graph's
// samples as they are.
bool PipeWireServer::MakeDevices(int graphRate) const
{
    const std::string rate = " rate=" + std::to_string(graphRate);
    return LoadModule("module-null-sink", std::string("sink_name=") + kSpeakerSink + rate + " channels=1") &&
           LoadModule("module-null-sink", std::string("sink_name=") + kBesideSink + rate + " channels=1") &&
           LoadModule("module-null-sink", "sink_name=other" + rate + " channels=2") &&
           LoadModule("module-pipe-source", "source_name=line file=" + LinePipe() + " format=s16le rate=" +
                                                std::to_string(kLineRate) +
                                                " channels=" + std::to_string(kLineChannels));
}

} // namespace koevra_test
