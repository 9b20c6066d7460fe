// A long file through the real window, part by part, with real key presses:
// PageDown, PageUp and Home load the next, the previous and the first part,
// each a new sound as after a read.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "canvas_panel.h"
#include "command_test.h"
#include "file_parts.h"
#include "ids.h"
#include "my_frame.h"
#include "panel_feeds.h"
#include "wav_para.h"
#include "work_memory.h"

namespace app_test {
namespace {

using namespace koevra_test;

constexpr int kRate = 8000; // a part is a minute; parts start 59 s apart

std::int16_t Counted(long long frame)
{
    return static_cast<std::int16_t>(frame * 7919 % 65536 - 32768);
}

class PartTest : public CommandTest
{
protected:
    // A mono 16-bit file of `frames` frames whose first `written` frames count
    // (the rest a hole that reads as silence: an hour costs no disk space).
    std::string LongFile(const std::string& name, long long frames, long long written)
    {
        WavFields h;
        h.rate = kRate;
        h.dataSize = static_cast<std::uint32_t>(2 * frames);
        Samples counted(static_cast<std::size_t>(written));
        for (long long i = 0; i < written; ++i)
            counted[static_cast<std::size_t>(i)] = Counted(i);
        const std::string path = WriteFile(name, CanonicalHeader(h).samples(counted).bytes());
        EXPECT_EQ(::truncate(path.c_str(), 44 + 2 * frames), 0);
        return path;
    }

    // Gives the file the RIFF and data sizes of a header that was never
    // finished.
    static void StateNoLength(const std::string& path, std::uint32_t riff, std::uint32_t data)
    {
        std::FILE* const file = std::fopen(path.c_str(), "r+b");
        ASSERT_NE(file, nullptr);
        for (const auto& [at, value] : {std::pair{4L, riff}, {40L, data}}) {
            unsigned char bytes[4];
            for (int i = 0; i < 4; ++i)
                bytes[i] = static_cast<unsigned char>(value >> (8 * i));
            EXPECT_EQ(std::fseek(file, at, SEEK_SET), 0);
            EXPECT_EQ(std::fwrite(bytes, 1, sizeof bytes, file), sizeof bytes);
        }
        EXPECT_EQ(std::fclose(file), 0);
    }

    // The shown sound holds the file's frames [first, first + count).
    ::testing::AssertionResult Shows(long long first, int count) const
    {
        const CWavPara& wave = *frame->m_wavePara;
        if (wave.m_firstFrame != first || wave.m_numSamples != count)
            return ::testing::AssertionFailure() << "frames from " << wave.m_firstFrame << ", "
                                                 << wave.m_numSamples << " of them";
        for (int i = 0; i < count; ++i)
            if (wave.m_samples[i] != Counted(first + i))
                return ::testing::AssertionFailure() << "sample " << i << " is " << wave.m_samples[i];
        if (!frame->Feeds().SoundReady() || frame->m_workPara->m_span[0] != Counted(first) ||
            frame->m_canvasPanelUp->m_waveData != frame->m_workPara->m_span.get())
            return ::testing::AssertionFailure() << "the part is not shown";
        return ::testing::AssertionSuccess();
    }
};

TEST_F(PartTest, PageDownAndPageUpWalkAnHourLongFile)
{
    const long long hour = 3600LL * kRate;
    const long long step = PartStep(kRate);
    const std::string path = LongFile("hour.wav", hour, 3 * step + kMaxSamples);
    Read(path);
    ASSERT_TRUE(Shows(0, kMaxSamples));

    EXPECT_EQ(LinesOf(WXK_PAGEDOWN), std::vector<wxString>{"part 2 of 61: 60.0 s from 59.0 s."});
    EXPECT_TRUE(Shows(step, kMaxSamples));
    EXPECT_EQ(LinesOf(WXK_PAGEDOWN), std::vector<wxString>{"part 3 of 61: 60.0 s from 118.0 s."});
    EXPECT_TRUE(Shows(2 * step, kMaxSamples));
    EXPECT_EQ(LinesOf(WXK_PAGEUP), std::vector<wxString>{"part 2 of 61: 60.0 s from 59.0 s."});
    EXPECT_TRUE(Shows(step, kMaxSamples));
    EXPECT_EQ(LinesOf(WXK_HOME), std::vector<wxString>{"part 1 of 61: 60.0 s from 0.0 s."});
    EXPECT_TRUE(Shows(0, kMaxSamples));
    EXPECT_EQ(LinesOf(WXK_HOME), std::vector<wxString>{"first part already shown."});
    EXPECT_EQ(LinesOf(WXK_PAGEUP), std::vector<wxString>{"first part already shown."});
    EXPECT_TRUE(Shows(0, kMaxSamples));
    // The file stays the one read.
    EXPECT_EQ(frame->m_wavePath, path);
}

TEST_F(PartTest, TheLastPartIsShorterAndTheWalkStopsThere)
{
    const long long frames = 1100000; // parts from 0, 472000 and 944000
    LongFile("long.wav", frames, frames);
    Read((m_dir / "long.wav").string());

    PressKey(WXK_PAGEDOWN);
    EXPECT_EQ(LinesOf(WXK_PAGEDOWN), std::vector<wxString>{"part 3 of 3: 19.5 s from 118.0 s."});
    EXPECT_TRUE(Shows(944000, 156000));
    EXPECT_EQ(LinesOf(WXK_PAGEDOWN), std::vector<wxString>{"last part already shown."});
    EXPECT_TRUE(Shows(944000, 156000));
}

// A long recording whose header gives no length is read to the end of the
// file, part by part, as one whose header states it.
TEST_F(PartTest, AFileWhoseHeaderGivesNoLengthIsWalkedToItsEnd)
{
    const long long frames = 1100000; // parts from 0, 472000 and 944000
    for (const auto& [riff, data] : {std::pair{0xFFFFFFFFu, 0xFFFFFFFFu}, {36u, 0u}}) {
        const std::string path = LongFile("unstated.wav", frames, frames);
        StateNoLength(path, riff, data);
        ClearLog();
        Read(path);
        EXPECT_EQ(LogTexts(),
                  (std::vector<wxString>{"the header gives no length; read to the end of the file.",
                                         "long file: only its first 480000 samples are shown.",
                                         "PageDown/PageUp, Home/End and Ctrl+G move through it.", path + " read."}))
            << data;
        EXPECT_TRUE(Shows(0, kMaxSamples));

        PressKey(WXK_PAGEDOWN);
        EXPECT_EQ(LinesOf(WXK_PAGEDOWN), std::vector<wxString>{"part 3 of 3: 19.5 s from 118.0 s."});
        EXPECT_TRUE(Shows(944000, 156000));
        EXPECT_EQ(LinesOf(WXK_PAGEDOWN), std::vector<wxString>{"last part already shown."});
        EXPECT_EQ(LinesOf(WXK_HOME), std::vector<wxString>{"part 1 of 3: 60.0 s from 0.0 s."});
        EXPECT_TRUE(Shows(0, kMaxSamples));
    }
}

// At 8000 Hz parts overlap by a second, so a last part can fall short of
// the ten frames the analysis needs: it is refused like a short file, and
// the part before it stays.
TEST_F(PartTest, ALastPartTooShortToAnalyseLeavesThePartBefore)
{
    const long long frames = 472000 + 9000;
    LongFile("short-end.wav", frames, frames);
    Read((m_dir / "short-end.wav").string());

    EXPECT_EQ(LinesOf(WXK_PAGEDOWN), std::vector<wxString>{"data length not enough."});
    EXPECT_TRUE(Shows(0, kMaxSamples));
    EXPECT_EQ(LinesOf(WXK_PAGEDOWN), std::vector<wxString>{"data length not enough."});
}

// A part is a new sound for every command, as after a read: its voiceprint
// is the one of the same samples in a file of their own.
TEST_F(PartTest, TheVoiceprintOfAPartIsTheVoiceprintOfItsSamples)
{
    const long long step = PartStep(kRate);
    const Samples voice = VoicedSamples(kMaxSamples, kRate);
    const long long frames = 2 * step + kMaxSamples + 1000;
    const std::string path = LongFile("voices.wav", frames, frames);
    {
        // Part 3 holds a voice.
        std::vector<std::uint8_t> bytes;
        for (const std::int16_t s : voice) {
            bytes.push_back(static_cast<std::uint8_t>(s & 0xff));
            bytes.push_back(static_cast<std::uint8_t>((s >> 8) & 0xff));
        }
        FILE* file = std::fopen(path.c_str(), "r+b");
        ASSERT_NE(file, nullptr);
        std::fseek(file, 44 + 2 * 2 * step, SEEK_SET);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    Read(path);
    PressKey(WXK_PAGEDOWN);
    PressKey(WXK_PAGEDOWN);
    ASSERT_EQ(frame->m_wavePara->m_firstFrame, 2 * step);
    ASSERT_TRUE(RunVoiceprint());
    const CWorkMemory& work = *frame->m_workPara;
    const std::size_t cells = static_cast<std::size_t>(work.m_frameCount) * (work.m_frameLen / 2);
    const std::vector<double> partStd(work.m_stdDb.get(), work.m_stdDb.get() + cells);
    const std::vector<double> partRest(work.m_restDb.get(), work.m_restDb.get() + cells);
    const wxImage partPicture = CanvasImage(*frame->m_canvasPanel);

    Read(WriteMono("voice.wav", kRate, voice));
    ASSERT_TRUE(RunVoiceprint());
    const CWorkMemory& alone = *frame->m_workPara;
    ASSERT_EQ(static_cast<std::size_t>(alone.m_frameCount) * (alone.m_frameLen / 2), cells);
    EXPECT_EQ(std::vector<double>(alone.m_stdDb.get(), alone.m_stdDb.get() + cells), partStd);
    EXPECT_EQ(std::vector<double>(alone.m_restDb.get(), alone.m_restDb.get() + cells), partRest);
    EXPECT_TRUE(SameImage(CanvasImage(*frame->m_canvasPanel), partPicture));
}

} // namespace
} // namespace app_test
