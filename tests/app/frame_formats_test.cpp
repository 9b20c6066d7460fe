// Sound files of other formats through the real window: read through the
// dialog or dropped, shown, analysed and played as a 16-bit WAV file of the
// same samples is.
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <sndfile.h>

#include "command_test.h"
#include "ids.h"
#include "my_frame.h"
#include "sound_files.h"
#include "wav_para.h"
#include "work_memory.h"

namespace app_test {
namespace {

using namespace koevra_test;

constexpr int kRate = 16000;
constexpr int kFrames = 20000;

struct FormatCase
{
    const char* name;
    const char* file;
    int format;
    const char* line; // what the read says of the conversion
};

void PrintTo(const FormatCase& c, std::ostream* out)
{
    *out << c.name;
}

const FormatCase kFormats[] = {
    {"flac", "speech.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, nullptr},
    {"wav_24_bits", "speech24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, "24-bit samples are shown at 16 bits."},
};

class FormatWindowTest : public CommandTest, public ::testing::WithParamInterface<FormatCase>
{
protected:
    // The case's file of a voice in two channels, and the voice's samples
    // on the 16-bit scale (the 24-bit file holds them exactly, low byte 0).
    std::string WriteVoice(Samples& first)
    {
        first = VoicedSamples(kFrames, kRate);
        std::vector<std::int32_t> top;
        for (const std::int16_t s : first)
            top.push_back(static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(s)) << 16));
        const std::string path = (m_dir / GetParam().file).string();
        EXPECT_TRUE(WriteSoundFile(path, GetParam().format, kRate, 2, WithOtherChannels(top, 2)));
        return path;
    }

    struct Seen
    {
        std::vector<double> restDb;
        wxImage picture;
        Samples played;
        int spanLen = 0;
    };

    // Runs the voiceprint, which plays the sound at its end; what it played
    // (each capture closes the output, so the next starts afresh).
    Seen VoiceprintAndPlay()
    {
        Seen seen;
        const auto finishes = [&] {
            const std::vector<wxString> texts = LogTexts();
            return std::count(texts.begin(), texts.end(), "finish voiceprint calculation.");
        };
        const auto before = finishes();
        Click(ID_VOICEPRINT);
        EXPECT_TRUE(PumpUntil([&] { return frame->m_dlgProgress == nullptr && finishes() > before; },
                              std::chrono::seconds(60)));
        const CWorkMemory& work = *frame->m_workPara;
        seen.restDb.assign(work.m_restDb.get(),
                           work.m_restDb.get() + static_cast<std::size_t>(work.m_frameCount) * (work.m_frameLen / 2));
        seen.picture = CanvasImage(*frame->m_canvasPanel);
        seen.spanLen = work.m_spanLen;
        seen.played = audio.Played();
        return seen;
    }

    void ExpectSameAsTheWav(const Seen& seen, const Samples& first)
    {
        Read(WriteMono("same.wav", kRate, first));
        const Seen wav = VoiceprintAndPlay();
        EXPECT_EQ(seen.restDb, wav.restDb);
        EXPECT_TRUE(SameImage(seen.picture, wav.picture));
        // Play plays the analysed stretch: the whole frames of the sound.
        ASSERT_EQ(seen.spanLen, wav.spanLen);
        const Samples span(first.begin(), first.begin() + seen.spanLen);
        EXPECT_TRUE(PlayedExactly(seen.played, span));
        EXPECT_TRUE(PlayedExactly(wav.played, span));
    }
};

TEST_P(FormatWindowTest, ReadShowsAnalysesAndPlaysItAsTheSameSamplesInAWav)
{
    Samples first;
    const std::string path = WriteVoice(first);
    Read(path);

    std::vector<wxString> expected;
    if (GetParam().line)
        expected.push_back(GetParam().line);
    expected.push_back(path + " read.");
    EXPECT_EQ(LogTexts(), expected);
    EXPECT_EQ(frame->m_wavePath, path);
    ASSERT_EQ(frame->m_wavePara->m_numSamples, kFrames);
    ExpectSameAsTheWav(VoiceprintAndPlay(), first);
}

TEST_P(FormatWindowTest, ADropReadsItAsTheReadCommandDoes)
{
    Samples first;
    const std::string path = WriteVoice(first);
    ASSERT_TRUE(DropFiles({path}));

    EXPECT_EQ(LogTexts().back(), path + " read.");
    EXPECT_EQ(frame->m_wavePath, path);
    ASSERT_EQ(frame->m_wavePara->m_numSamples, kFrames);
    ExpectSameAsTheWav(VoiceprintAndPlay(), first);
}

INSTANTIATE_TEST_SUITE_P(Formats, FormatWindowTest, ::testing::ValuesIn(kFormats),
                         [](const ::testing::TestParamInfo<FormatCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace app_test
