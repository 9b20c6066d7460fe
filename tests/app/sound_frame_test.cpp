/*
 * Makes test sounds as 16-bit samples, writes them as WAV files into a folder of the test's own
 * and loads them into the frame that the base fixture provides. Commands are called directly on
 * that frame, and their outcome is read back from its log list and progress dialog. The folder is
 * made before the frame and removed after the base tear-down.
 */
#include "sound_frame_test.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <random>

#include <wx/listbox.h>

#include "my_frame.h"
#include "wav_test_file.h"

namespace app_test {

std::vector<short> HarmonicTone(int count, int rate, double f0, const std::vector<double>& amps)
{
    const double pi = std::acos(-1.0);
    std::vector<short> samples(count);
    for (int i = 0; i < count; ++i) {
        double v = 0;
        for (std::size_t k = 1; k <= amps.size(); ++k)
            v += amps[k - 1] * std::sin(2 * pi * f0 * static_cast<double>(k) * i / rate);
        // The sum must stay within about 32.7 either way, since 1000 times it has to fit a short.
        samples[i] = static_cast<short>(std::lround(1000 * v));
    }
    return samples;
}

std::vector<short> Ramp(int count)
{
    std::vector<short> samples(count);
    for (int i = 0; i < count; ++i)
        samples[i] = static_cast<short>(i % 30000 - 15000);
    return samples;
}

std::vector<short> SamplesOf(const std::vector<unsigned char>& bytes)
{
    std::vector<short> samples(bytes.size() / 2);
    // The low byte comes first: 0x34, 0x12 gives 0x1234, and 0xFF, 0xFF gives -1. An odd last byte
    // is dropped.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<short>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return samples;
}

bool SamePixels(const wxImage& a, const wxImage& b)
{
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize())
        return false;
    // Three bytes a pixel, red, green and blue; an alpha channel is not compared.
    const auto bytes = static_cast<std::size_t>(a.GetWidth()) * a.GetHeight() * 3;
    return std::equal(a.GetData(), a.GetData() + bytes, b.GetData());
}

std::vector<unsigned char> ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void SoundFrameTest::SetUp()
{
    const auto base = std::filesystem::temp_directory_path();
    std::random_device random;
    for (int attempt = 0; attempt < 100 && m_dir.empty(); ++attempt) {
        const auto candidate = base / ("koevra-frame-" + std::to_string(random()));
        // False means the name is already taken, so another run's folder is never adopted and a
        // new number is tried.
        if (std::filesystem::create_directory(candidate))
            m_dir = candidate;
    }
    ASSERT_FALSE(m_dir.empty());
    FrameTest::SetUp();
}

void SoundFrameTest::TearDown()
{
    FrameTest::TearDown();
    std::error_code ignored;
    // With the error code a failed removal does not throw out of the tear-down.
    std::filesystem::remove_all(m_dir, ignored);
}

wxString SoundFrameTest::WriteWav(const std::string& name, const std::vector<short>& samples,
                                  int rate) const
{
    const auto path = m_dir / name;
    WriteFileBytes(path, wavtest::wavFile(samples, 1, rate).bytes());
    return wxString(path.string());
}

void SoundFrameTest::Load(const std::vector<short>& samples, int rate)
{
    frame->LoadWave(WriteWav("sound.wav", samples, rate));
}

bool SoundFrameTest::RunVoiceprint()
{
    const auto finishes = [&] {
        const std::vector<wxString> texts = LogTexts();
        return std::count(texts.begin(), texts.end(), "finish voiceprint calculation.");
    };
    // Earlier runs may have left the same line in the log, so only a count above this one proves
    // that the new run finished.
    const auto before = finishes();
    wxCommandEvent event;
    frame->OnVoiceprint(event);
    // Without a sound to analyse no run starts.
    bool finished = frame->m_dlgProgress != nullptr;
    if (finished) {
        finished = koevra_test::PumpUntil(
            [&] { return frame->m_dlgProgress == nullptr && finishes() > before; },
            std::chrono::seconds(120));
    }
    wxCommandEvent stop;
    // Called even when no run started or the wait ran out, so that playback does not go on into
    // later steps.
    frame->OnStop(stop);
    return finished;
}

void SoundFrameTest::ClearLog()
{
    frame->m_lboxLog->Clear();
}

bool SoundFrameTest::WasLogged(const wxString& text) const
{
    const std::vector<wxString> texts = LogTexts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

} // namespace app_test
