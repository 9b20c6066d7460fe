#ifndef KOEVRA_TESTS_SOUND_WAV_TEST_FILE_H
#define KOEVRA_TESTS_SOUND_WAV_TEST_FILE_H

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace wavtest {

// Bytes of a WAV file, put together field by field, little-endian.
class Bytes
{
public:
    Bytes& id(const std::string& text)
    {
        // Byte by byte: a range insert trips a false stringop-overflow in g++ 12 at -O3.
        for (const char c : text)
            m_bytes.push_back(static_cast<unsigned char>(c));
        return *this;
    }
    Bytes& u16(std::uint32_t v) { return put(v, 2); }
    Bytes& u32(std::uint32_t v) { return put(v, 4); }
    Bytes& samples(const std::vector<short>& v)
    {
        for (short s : v)
            u16(static_cast<std::uint16_t>(s));
        return *this;
    }
    Bytes& raw(std::size_t count, unsigned char value)
    {
        m_bytes.insert(m_bytes.end(), count, value);
        return *this;
    }
    const std::vector<unsigned char>& bytes() const { return m_bytes; }

private:
    Bytes& put(std::uint32_t v, int width)
    {
        for (int i = 0; i < width; ++i)
            m_bytes.push_back(static_cast<unsigned char>(v >> (8 * i) & 0xff));
        return *this;
    }
    std::vector<unsigned char> m_bytes;
};

// The fields of the usual 44-byte header.
struct Header
{
    std::uint32_t formatTag = 1;
    std::uint32_t channels = 1;
    std::uint32_t rate = 44100;
    std::uint32_t bits = 16;
    std::uint32_t dataSize = 0;
};

inline Bytes canonicalHeader(const Header& h)
{
    Bytes b;
    b.id("RIFF").u32(36 + h.dataSize).id("WAVE").id("fmt ").u32(16);
    b.u16(h.formatTag).u16(h.channels).u32(h.rate).u32(h.rate * h.channels * h.bits / 8);
    b.u16(h.channels * h.bits / 8).u16(h.bits).id("data").u32(h.dataSize);
    return b;
}

// A WAV file of interleaved 16-bit samples with a correct header.
inline Bytes wavFile(const std::vector<short>& interleaved, int channels, int rate = 44100)
{
    Header h;
    h.channels = static_cast<std::uint32_t>(channels);
    h.rate = static_cast<std::uint32_t>(rate);
    h.dataSize = static_cast<std::uint32_t>(2 * interleaved.size());
    return canonicalHeader(h).samples(interleaved);
}

// Runs call, which is handed a FIFO and must not wait for a writer. Should it
// block all the same, a writer opens the FIFO after a few seconds and closes
// it again, so the call sees an empty file and returns, and the test fails
// instead of hanging. True when the call returned by itself.
inline bool ReturnsWithoutAWriter(const std::string& fifo, const std::function<void()>& call)
{
    std::mutex mutex;
    std::condition_variable done;
    bool returned = false;
    bool released = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(mutex);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!returned) {
            if (done.wait_until(lock, deadline) != std::cv_status::timeout)
                continue;
            // A writer can open without blocking only once a reader is waiting.
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                ::close(fd);
                released = true;
            }
            done.wait_for(lock, std::chrono::milliseconds(50));
        }
    });
    call();
    {
        const std::lock_guard<std::mutex> lock(mutex);
        returned = true;
    }
    done.notify_one();
    watchdog.join();
    return !released;
}

// A fresh directory for the files of one test, removed afterwards.
class TempDirTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto base = std::filesystem::temp_directory_path();
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::random_device random;
        for (int attempt = 0; attempt < 1000 && m_dir.empty(); ++attempt) {
            const auto candidate =
                base / ("koevra-" + std::string(info->name()) + "-" + std::to_string(random()));
            if (std::filesystem::create_directory(candidate))
                m_dir = candidate;
        }
        ASSERT_FALSE(m_dir.empty());
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    std::string write(const std::string& name, const std::vector<unsigned char>& bytes) const
    {
        const auto path = m_dir / name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    std::string write(const std::string& name, const Bytes& b) const
    {
        return write(name, b.bytes());
    }

    std::filesystem::path m_dir;
};

} // namespace wavtest

#endif
