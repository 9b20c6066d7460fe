/*
 * Splits a recorded WAV file into header and sound data, and compares the header byte for byte
 * with one built for the data length actually found.
 */
#include "recorded_wav.h"

#include "temp_files.h"

#include <gtest/gtest.h>

namespace koevra_test {

Bytes RecordedWavData(const std::string& path, std::uint32_t rate, std::uint16_t channels)
{
    constexpr std::uint16_t kBits = 16;
    const Bytes file = ReadBytes(path);
    const std::size_t headerSize = PcmWavHeader(rate, kBits, channels, 0).size();
    if (file.size() < headerSize) {
        ADD_FAILURE() << path << " holds " << file.size() << " bytes, too few for a WAV header";
        return {};
    }
    const Bytes data(file.begin() + static_cast<std::ptrdiff_t>(headerSize), file.end());
    const auto dataBytes = static_cast<std::uint32_t>(data.size());
    // This check does not stop the function, so the caller still gets the data when the header is
    // wrong.
    EXPECT_EQ(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(headerSize)),
              PcmWavHeader(rate, kBits, channels, dataBytes));
    // A 16-bit stereo frame takes 16 / 8 * 2 = 4 bytes, so 4002 bytes would leave 2 over and fail.
    EXPECT_EQ(dataBytes % (kBits / 8u * channels), 0u) << "a frame is cut short";
    return data;
}

} // namespace koevra_test
