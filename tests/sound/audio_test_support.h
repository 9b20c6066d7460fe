#ifndef KOEVRA_TESTS_SOUND_AUDIO_TEST_SUPPORT_H
#define KOEVRA_TESTS_SOUND_AUDIO_TEST_SUPPORT_H

// Helpers shared by the audio tests: byte files, little-endian fields,
// in-memory WAV images, played streams read back, SDL's audio threads counted
// and waiting for a condition with a deadline that only guards against a hang.

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace audio_test
{

using Bytes = std::vector<std::uint8_t>;

// A file name private to this test process.
inline std::string TempPath(const std::string& name)
{
    return testing::TempDir() + "koevra_" + std::to_string(::getpid()) + "_" + name;
}

inline Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::uint32_t Le32(const Bytes& bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(bytes.at(at)) | static_cast<std::uint32_t>(bytes.at(at + 1)) << 8
           | static_cast<std::uint32_t>(bytes.at(at + 2)) << 16 | static_cast<std::uint32_t>(bytes.at(at + 3)) << 24;
}

inline std::uint16_t Le16(const Bytes& bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes.at(at) | bytes.at(at + 1) << 8);
}

inline void Put16(Bytes& out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void Put32(Bytes& out, std::uint32_t value)
{
    Put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    Put16(out, static_cast<std::uint16_t>(value >> 16));
}

inline void PutTag(Bytes& out, const char* tag)
{
    // Byte by byte: a range insert trips a false stringop-overflow in g++ 12 at -O3.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(tag[i]));
}

// The sample bytes of 16-bit samples, little-endian.
inline Bytes SampleBytes(const std::vector<std::int16_t>& samples)
{
    Bytes out;
    for (const std::int16_t s : samples)
        Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

// A PCM WAV header written field by field, the way a reader reads it.
inline Bytes PcmWavHeader(std::uint32_t rate, std::uint16_t bits, std::uint16_t channels, std::uint32_t dataBytes)
{
    const auto blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
    Bytes out;
    PutTag(out, "RIFF");
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, channels);
    Put32(out, rate);
    Put32(out, rate * blockAlign);
    Put16(out, blockAlign);
    Put16(out, bits);
    PutTag(out, "data");
    Put32(out, dataBytes);
    return out;
}

// A complete mono 16-bit PCM WAV file in memory.
inline Bytes MonoWavImage(std::uint32_t rate, const std::vector<std::int16_t>& samples)
{
    Bytes out = PcmWavHeader(rate, 16, 1, static_cast<std::uint32_t>(2 * samples.size()));
    const Bytes data = SampleBytes(samples);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Never-silent samples, so the played stretch stands out from the silence
// an idle device writes. Positive or negative throughout, so two sounds
// played one after the other can be told apart.
inline std::vector<std::int16_t> TestSamples(std::size_t count, bool positive)
{
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto magnitude = static_cast<std::int16_t>(1 + (i * 37) % 30000);
        samples[i] = positive ? magnitude : static_cast<std::int16_t>(-magnitude);
    }
    return samples;
}

inline std::vector<std::int16_t> AsSamples(const Bytes& bytes)
{
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(Le16(bytes, 2 * i));
    return samples;
}

// Reads a played stream: silence, then the runs of sound in their order.
class OutputReader
{
public:
    explicit OutputReader(const Bytes& bytes) : m_samples(AsSamples(bytes)) {}

    void SkipSilence()
    {
        while (m_at < m_samples.size() && m_samples[m_at] == 0)
            ++m_at;
    }
    // How many of the expected samples follow, from their start.
    std::size_t MatchPrefix(const std::vector<std::int16_t>& expected)
    {
        std::size_t n = 0;
        while (n < expected.size() && m_at < m_samples.size() && m_samples[m_at] == expected[n]) {
            ++n;
            ++m_at;
        }
        return n;
    }
    bool OnlySilenceLeft()
    {
        SkipSilence();
        return m_at == m_samples.size();
    }

private:
    std::vector<std::int16_t> m_samples;
    std::size_t m_at = 0;
};

// Waits until the condition holds; false when it still fails after a
// deadline far beyond any normal run, so a fault fails instead of hanging.
template <class Condition>
bool WaitFor(Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// SDL's audio threads of this process whose names begin with the prefix
// ("SDLAudioP" for playback, "SDLAudioC" for capture).
inline int AudioThreads(const std::string& prefix)
{
    int count = 0;
    DIR* tasks = ::opendir("/proc/self/task");
    if (tasks == nullptr)
        return -1;
    while (const dirent* task = ::readdir(tasks)) {
        std::ifstream comm(std::string("/proc/self/task/") + task->d_name + "/comm");
        std::string name;
        if (std::getline(comm, name) && name.compare(0, prefix.size(), prefix) == 0)
            ++count;
    }
    ::closedir(tasks);
    return count;
}

} // namespace audio_test

#endif
