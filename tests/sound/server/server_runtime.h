#ifndef KOEVRA_TESTS_SOUND_SERVER_SERVER_RUNTIME_H
#define KOEVRA_TESTS_SOUND_SERVER_SERVER_RUNTIME_H

// What every sound server of a test shares: a private runtime folder, and
// this process's sound clients (SDL, pactl, parec, pacat) pointed at it.

#include <string>

namespace koevra_test
{

// Where the program's playback goes; its monitor shows what was heard.
constexpr const char* kSpeakerSink = "speaker";
// Where a plain client plays beside the program, to tell what the server
// itself drops from what the program does.
constexpr const char* kBesideSink = "beside";

// A folder of mode 700, named in XDG_RUNTIME_DIR, where a server puts its
// sockets; removed with everything in it when destroyed. Clients find the
// server there and never start one of their own.
class ServerRuntime
{
public:
    // The folder's name begins with the server's; playback goes to the
    // speaker sink, and capture comes from the source.
    ServerRuntime(const std::string& name, const std::string& source);
    ~ServerRuntime();
    ServerRuntime(const ServerRuntime&) = delete;
    ServerRuntime& operator=(const ServerRuntime&) = delete;

    bool IsOk() const { return !m_dir.empty(); }
    const std::string& Dir() const { return m_dir; }

    // Waits until a server answers in the folder.
    static bool WaitForAnswer();
    // Makes the server's own defaults name the test's devices: SDL may open a
    // device by its name rather than leave the choice to the client library
    // (which reads PULSE_SINK and PULSE_SOURCE).
    bool MakeDefaults() const;

private:
    std::string m_dir;
    std::string m_source;
};

} // namespace koevra_test

#endif
