/*
 * Gives tests their paths and directories, reads and writes whole files, and caps file size for
 * the process. The cap lasts as long as its object, and the fixture's directory lasts from SetUp
 * to TearDown, so write works only between the two.
 */
#include "temp_files.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <random>

namespace koevra_test {

std::string TempPath(const std::string& name)
{
    return ::testing::TempDir() + "koevra_" + std::to_string(::getpid()) + "_" + name;
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    ::getrlimit(RLIMIT_FSIZE, &m_saved);
    // Only the soft limit changes. An unprivileged process could not raise a lowered hard limit
    // again, and the destructor would then fail to restore the old one.
    const rlimit limit{bytes, m_saved.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &m_saved);
}

Bytes ReadBytes(const std::filesystem::path& path)
{
    // In one read: what an output played at full speed can run to hundreds of
    // megabytes, which a byte-wise copy takes a minute over in the sanitizer build.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return {};
    // The stream was opened at its end, so the position is the file's size.
    Bytes bytes(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Drops the zero bytes left at the end when the read delivers less than that size.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

void WriteBytes(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void TempDirTest::SetUp()
{
    const auto base = std::filesystem::temp_directory_path();
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // A parameterised test's name holds slashes.
    std::string name = info->name();
    // A slash would split the name into directories, and create_directory makes only the last
    // level: "Reads/3" becomes "Reads_3".
    std::replace(name.begin(), name.end(), '/', '_');
    std::random_device random;
    for (int attempt = 0; attempt < 1000 && m_dir.empty(); ++attempt) {
        const auto candidate = base / ("koevra-" + name + "-" + std::to_string(random()));
        // False means the directory already exists, so another run's files are never taken over
        // and a new number is tried.
        if (std::filesystem::create_directory(candidate))
            m_dir = candidate;
    }
    ASSERT_FALSE(m_dir.empty());
}

void TempDirTest::TearDown()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
}

std::string TempDirTest::write(const std::string& name, const Bytes& bytes) const
{
    const auto path = m_dir / name;
    WriteBytes(path, bytes);
    return path.string();
}

} // namespace koevra_test
