#ifndef KOEVRA_TESTS_SUPPORT_TEMP_FILES_H
#define KOEVRA_TESTS_SUPPORT_TEMP_FILES_H

// Files a test writes for itself, and waiting with a deadline that only
// guards against a hang.

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include "wav_bytes.h"

namespace koevra_test {

// A file name private to this test process.
std::string TempPath(const std::string& name);

Bytes ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const Bytes& bytes);

// Keeps this process from making any file larger than `bytes` while it
// lives, as a disk with that much room left would; other processes are left
// alone. Whatever the process writes meanwhile (a sound output into its
// file too) meets the limit.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved{};
};

// A fresh directory for the files of one test, removed afterwards.
class TempDirTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file into the directory and returns its path.
    std::string write(const std::string& name, const Bytes& bytes) const;
    std::string write(const std::string& name, const WavBytes& b) const { return write(name, b.bytes()); }

    std::filesystem::path m_dir;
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

} // namespace koevra_test

#endif
