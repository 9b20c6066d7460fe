#ifndef KOEVRA_TESTS_APP_SOUND_FRAME_TEST_H
#define KOEVRA_TESTS_APP_SOUND_FRAME_TEST_H

// A main window with sounds of the test's own making: WAV files written into
// a private folder, loaded the way the read command loads them, and the
// voiceprint run driven to its end.

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <wx/image.h>
#include <wx/string.h>

#include "gui_test.h"

// Readable failure messages for log texts.
inline void PrintTo(const wxString& text, std::ostream* out)
{
    *out << '"' << text.utf8_str() << '"';
}

namespace app_test {

// A harmonic tone: harmonic k (1 ... amps.size()) of f0 with amplitude
// amps[k - 1] times 1000, as 16-bit samples.
std::vector<short> HarmonicTone(int count, int rate, double f0, const std::vector<double>& amps);

// Samples that are all different from their neighbours, so that where a span
// starts can be read from its first value.
std::vector<short> Ramp(int count);

// The 16-bit samples of a little-endian byte string, every channel.
std::vector<short> SamplesOf(const std::vector<unsigned char>& bytes);

// Whether two pictures have the same size and the same pixels.
bool SamePixels(const wxImage& a, const wxImage& b);

std::vector<unsigned char> ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes);

class SoundFrameTest : public koevra_test::FrameTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a mono WAV file stating the given rate and returns its path.
    wxString WriteWav(const std::string& name, const std::vector<short>& samples, int rate) const;
    // Writes the samples as a mono WAV file and loads it into the frame.
    void Load(const std::vector<short>& samples, int rate);

    // Runs the voiceprint command to its end and stops the playback it
    // starts; false when no run started or it did not finish.
    bool RunVoiceprint();

    // Empties the log list, so a test sees only what its own steps log.
    void ClearLog();
    bool WasLogged(const wxString& text) const;

    std::filesystem::path m_dir;
};

} // namespace app_test

#endif
