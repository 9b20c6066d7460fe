#ifndef KOEVRA_TESTS_SOUND_AUDIO_TEST_SUPPORT_H
#define KOEVRA_TESTS_SOUND_AUDIO_TEST_SUPPORT_H

// Helpers shared by the audio tests: byte files, little-endian fields,
// in-memory WAV images and waiting for a condition with a deadline that
// only guards against a hang.

#include <gtest/gtest.h>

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

} // namespace audio_test

#endif
