/*
 * Runs parec as a child process that writes a source's raw sound to a file, and reads that file to
 * tell what was heard. Its size shows how far the recording has come, and its bytes whether there
 * was sound.
 */
#include "heard.h"

#include "temp_files.h"

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace koevra_test
{

namespace
{

// Each listener's own file, so that several can listen to one source.
std::string HeardPath(const std::string& source)
{
    static int listeners = 0;
    return TempPath(source + "_heard_" + std::to_string(++listeners) + ".raw");
}

} // namespace

// Samples take two bytes: 44100 Hz mono makes 88200 bytes a second. The path is declared before
// the recorder, so it is ready when parec's output needs it.
Heard::Heard(const std::string& source, int channels, int rate)
    : m_secondBytes(static_cast<std::size_t>(rate) * channels * 2), m_path(HeardPath(source)),
      m_parec({"parec", "-d", source, "--format=s16le", "--rate=" + std::to_string(rate),
               "--channels=" + std::to_string(channels), "--raw", "--latency-msec=20"},
              m_path)
{
}

Heard::~Heard()
{
    m_parec.Kill(SIGKILL);
    std::remove(m_path.c_str());
}

bool Heard::Listening() const
{
    // A tenth of a second, 8820 bytes at 44100 Hz mono.
    return WaitFor([this] { return HeardBytes() >= m_secondBytes / 10; });
}

bool Heard::HearsSound() const
{
    return WaitFor([this] {
        const Bytes heard = SoFar();
        return std::any_of(heard.begin(), heard.end(), [](std::uint8_t b) { return b != 0; });
    });
}

Bytes Heard::SoFar() const
{
    return ReadBytes(m_path);
}

Bytes Heard::Stop()
{
    const std::size_t heard = HeardBytes();
    WaitFor([&] { return HeardBytes() >= heard + m_secondBytes; });
    m_parec.Kill(SIGTERM);
    return ReadBytes(m_path);
}

std::size_t Heard::HeardBytes() const
{
    struct stat info{};
    return ::stat(m_path.c_str(), &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
}

} // namespace koevra_test
