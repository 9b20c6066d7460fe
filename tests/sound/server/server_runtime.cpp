/*
 * Creates a private folder and points this process's environment at it, which the child processes
 * started later inherit. It must therefore exist before the server and its clients start, and
 * outlive them, because its destructor deletes the folder.
 */
#include "server_runtime.h"

#include "child_process.h"
#include "temp_files.h"

#include <sys/stat.h>

#include <cstdlib>

namespace koevra_test
{

ServerRuntime::ServerRuntime(const std::string& name, const std::string& source) : m_source(source)
{
    std::string dir = testing::TempDir() + "koevra_" + name + "_XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable string. On failure m_dir stays
    // empty, which IsOk reports.
    if (::mkdtemp(dir.data()) == nullptr)
        return;
    ::chmod(dir.c_str(), 0700);
    m_dir = dir;
    const std::string config = m_dir + "/client.conf";
    // A client must never start a server of its own once ours is gone.
    const std::string noAutospawn = "autospawn = no\n";
    WriteBytes(config, Bytes(noAutospawn.begin(), noAutospawn.end()));
    setenv("XDG_RUNTIME_DIR", m_dir.c_str(), 1);
    setenv("PULSE_RUNTIME_PATH", (m_dir + "/pulse").c_str(), 1);
    setenv("PULSE_CLIENTCONFIG", config.c_str(), 1);
    setenv("PULSE_SINK", kSpeakerSink, 1);
    setenv("PULSE_SOURCE", m_source.c_str(), 1);
}

ServerRuntime::~ServerRuntime()
{
    if (!m_dir.empty())
        Run({"rm", "-rf", m_dir});
}

bool ServerRuntime::WaitForAnswer()
{
    return WaitFor([] { return Run({"pactl", "info"}); });
}

bool ServerRuntime::MakeDefaults() const
{
    return Run({"pactl", "set-default-sink", kSpeakerSink}) && Run({"pactl", "set-default-source", m_source});
}

} // namespace koevra_test
