// Taking the results out through the real window: the voiceprint as a PNG
// file at the panel's size and larger, the same picture on the clipboard, the
// pitch tracks as a CSV table; the menu items and keys that offer them; and
// the files that cannot be written.
#include <charconv>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <locale>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <wx/clipbrd.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/timer.h>

#include "canvas_panel.h"
#include "command_test.h"
#include "ended_recording.h"
#include "file_parts.h"
#include "ids.h"
#include "input/context_menu.h"
#include "my_frame.h"
#include "plot/canvas_geometry.h"
#include "wav_para.h"
#include "work_memory.h"

namespace app_test {
namespace {

using namespace koevra_test;
namespace fs = std::filesystem;

constexpr int kRate = 44100;

// 1.2 s of a 120 Hz voice: a voiceprint with a pitch in every frame.
Samples Voice(int count = 52920, int rate = kRate)
{
    return HarmonicTone(count, rate, 120.0, {1, 0.8, 0.6, 0.4, 0.3, 0.2});
}

// Answers the save dialog with a path and one of its filters, and records
// the name and folder it offered.
class ExpectSaveAs : public wxExpectModal<wxFileDialog>
{
public:
    struct Offered
    {
        wxString name;
        wxString folder;
    };

    ExpectSaveAs(const wxString& path, int filter = 0, Offered* offered = nullptr,
                 std::function<void()> beforeAnswer = {})
        : wxExpectModal<wxFileDialog>(path), m_path(path), m_filter(filter), m_offered(offered),
          m_beforeAnswer(std::move(beforeAnswer))
    {
    }

protected:
    int OnInvoked(wxFileDialog* dialog) const override
    {
        EXPECT_TRUE(dialog->HasFlag(wxFD_SAVE));
        if (m_offered)
            *m_offered = {dialog->GetFilename(), dialog->GetDirectory()};
        dialog->SetPath(m_path);
        dialog->SetFilterIndex(m_filter);
        if (!PumpUntil([&] {
                return dialog->GetPath() == m_path && dialog->GetFilterIndex() == m_filter;
            })) {
            ADD_FAILURE() << "the save dialog never took the path " << m_path.utf8_str()
                          << " and filter " << m_filter;
            return wxID_CANCEL;
        }
        if (m_beforeAnswer)
            m_beforeAnswer();
        return wxID_OK;
    }

private:
    wxString m_path;
    int m_filter;
    Offered* m_offered;
    std::function<void()> m_beforeAnswer;
};

wxImage ReadPng(const fs::path& path)
{
    return wxImage(wxString::FromUTF8(path.u8string()), wxBITMAP_TYPE_PNG);
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::set<fs::path> FilesIn(const fs::path& folder)
{
    std::set<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files.insert(entry.path());
    return files;
}

// A number of the table, read with nothing left over; fails the test on
// anything else, a comma as decimal mark included.
double Number(const std::string& field)
{
    double value = 0;
    const auto result = std::from_chars(field.data(), field.data() + field.size(), value);
    EXPECT_TRUE(result.ec == std::errc() && result.ptr == field.data() + field.size())
        << "not a number: '" << field << "'";
    return value;
}

// The CSV table as written: its comment line, its header and its rows, each
// row split at its commas (no field of it is quoted).
struct Table
{
    std::string comment;
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::string::size_type start = 0;
    for (;;) {
        const auto comma = line.find(',', start);
        fields.push_back(line.substr(start, comma - start));
        if (comma == std::string::npos)
            return fields;
        start = comma + 1;
    }
}

Table ParseTable(const std::string& text)
{
    Table table;
    std::istringstream in(text);
    std::string line;
    std::getline(in, table.comment);
    std::getline(in, line);
    table.header = Fields(line);
    while (std::getline(in, line))
        table.rows.push_back(Fields(line));
    return table;
}

// The process's locale for the C library and the C++ streams, for as long as
// it lives.
class ProcessLocale
{
public:
    explicit ProcessLocale(const char* name)
        : m_c(std::setlocale(LC_ALL, nullptr)), m_cpp(std::locale())
    {
        m_ok = std::setlocale(LC_ALL, name) != nullptr;
        if (m_ok)
            std::locale::global(std::locale(name));
    }
    ~ProcessLocale()
    {
        std::setlocale(LC_ALL, m_c.c_str());
        std::locale::global(m_cpp);
    }
    ProcessLocale(const ProcessLocale&) = delete;
    ProcessLocale& operator=(const ProcessLocale&) = delete;

    bool ok() const { return m_ok; }

private:
    std::string m_c;
    std::locale m_cpp;
    bool m_ok = false;
};

class ExportTest : public CommandTest
{
protected:
    myCanvasPanel& Panel() const { return *frame->m_canvasPanel; }
    const CWorkMemory& Work() const { return *frame->m_workPara; }

    // A voice read from a file of that name, its voiceprint computed.
    void ShowVoiceprint(const std::string& name = "voice.wav")
    {
        const fs::path path = m_dir / fs::u8path(name);
        WriteBytes(path, WavFile(Voice(), 1, kRate).bytes());
        ASSERT_TRUE(frame->LoadWave(wxString::FromUTF8(path.u8string())));
        ASSERT_TRUE(RunVoiceprint());
        ASSERT_TRUE(Panel().ShowsVoiceprint());
    }

    // Runs a command of the voiceprint's context menu as choosing it does.
    void Choose(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(&Panel());
        Panel().ProcessWindowEvent(event);
    }

    void SavePicture(const fs::path& path, int filter = 0, ExpectSaveAs::Offered* offered = nullptr,
                     std::function<void()> beforeAnswer = {})
    {
        ClearLog();
        wxTEST_DIALOG(Choose(ID_MENU_SAVE_PICTURE),
                      ExpectSaveAs(wxString::FromUTF8(path.u8string()), filter, offered,
                                   std::move(beforeAnswer)));
    }

    void SavePitch(const fs::path& path, ExpectSaveAs::Offered* offered = nullptr,
                   std::function<void()> beforeAnswer = {})
    {
        ClearLog();
        wxTEST_DIALOG(Choose(ID_MENU_SAVE_PITCH),
                      ExpectSaveAs(wxString::FromUTF8(path.u8string()), 0, offered,
                                   std::move(beforeAnswer)));
    }

    // The ids of the voiceprint's menu for a press at (x, y), separators as -1.
    std::vector<int> MenuAt(int x, int y) const
    {
        const std::unique_ptr<wxMenu> menu = Panel().BuildVoiceprintMenu(x, y);
        std::vector<int> ids;
        for (const wxMenuItem* item : menu->GetMenuItems())
            ids.push_back(item->IsSeparator() ? -1 : item->GetId());
        return ids;
    }

    std::vector<int> MiddleMenu() const
    {
        const wxSize size = Panel().GetClientSize();
        return MenuAt(size.x / 2, size.y / 2);
    }

    // The table of the pitch saved now, checked against the work memory's
    // tracks and the frame geometry of a span starting at `firstSample` of
    // the file; rates and names as given.
    void ExpectTableOfTracks(const fs::path& path, long long firstSample, int rate)
    {
        const Table table = ParseTable(ReadText(path));
        const CWorkMemory& w = Work();
        EXPECT_EQ(table.header,
                  (std::vector<std::string>{"frame", "centre (s)", "pitch (Hz)",
                                            "pitch level (0 to 0.98)",
                                            "frame power ((dB + 160) / 160)",
                                            "harmonic power ((dB + 160) / 160)"}));
        ASSERT_EQ(table.rows.size(), static_cast<size_t>(w.m_frameCount));
        int voiced = 0;
        for (int f = 0; f < w.m_frameCount; ++f) {
            const std::vector<std::string>& row = table.rows[f];
            ASSERT_EQ(row.size(), 6u) << "row " << f;
            EXPECT_EQ(row[0], std::to_string(f));
            // Frames 512 samples apart, the first centred 2048 samples into the span.
            EXPECT_EQ(Number(row[1]), static_cast<double>(firstSample + 2048 + 512LL * f) / rate)
                << "row " << f;
            if (w.m_pitchHz[f] == 0) {
                EXPECT_EQ(row[2], "") << "row " << f;
            } else {
                ++voiced;
                EXPECT_EQ(Number(row[2]), w.m_pitchHz[f]) << "row " << f;
            }
            EXPECT_EQ(Number(row[3]), w.m_pitchLevel[f]) << "row " << f;
            EXPECT_EQ(Number(row[4]), w.m_framePower[f]) << "row " << f;
            EXPECT_EQ(Number(row[5]), w.m_harmonicPower[f]) << "row " << f;
        }
        EXPECT_GT(voiced, 0);
    }
};

TEST_F(ExportTest, EachItemIsOfferedOnceItsResultExists)
{
    ASSERT_TRUE(frame->LoadWave(WriteWav("voice.wav", Voice(), kRate)));
    // A spectrum: none of them.
    EXPECT_EQ(Panel().m_contentKind, myCanvasPanel::kContentSpectrum);
    const std::unique_ptr<wxMenu> spectrumMenu = Panel().BuildSpectrumMenu(10);
    for (const wxMenuItem* item : spectrumMenu->GetMenuItems())
        EXPECT_LT(item->GetId(), ID_MENU_SAVE_PICTURE);

    ASSERT_TRUE(RunVoiceprint());
    EXPECT_EQ(MiddleMenu(), (std::vector<int>{0, 1, 21, 17, -1, 30, 31}));
    frame->ProcPitch();
    const std::vector<int> withPitch{0, 1, 21, 17, -1, 30, 31, 32};
    EXPECT_EQ(MiddleMenu(), withPitch);
    // The other regions keep their items.
    EXPECT_EQ(MenuAt(1, 1), (std::vector<int>{4, 5, 8}));
    // A new bound takes the overlay off the picture, not the tracks out of
    // the work memory.
    frame->ProcFreqUpperUp();
    EXPECT_EQ(MiddleMenu(), withPitch);

    // Each item's text.
    const std::vector<std::pair<int, const char*>> texts = {
        {30, "&声紋の画像を保存する"},
        {31, "&声紋の画像をコピーする"},
        {32, "&ピッチ（音高）をCSVで保存する"}};
    for (const auto& [id, text] : texts)
        EXPECT_EQ(ContextMenuText(id), wxString::FromUTF8(text)) << id;

    // A picture that no longer fits the panel offers only its redraw.
    frame->SetClientSize(frame->GetClientSize() + wxSize(40, 20));
    ASSERT_TRUE(PumpUntil([&] { return Panel().IsBitmapStale(); }));
    EXPECT_EQ(MiddleMenu(), std::vector<int>{ID_MENU_REDRAW});
    Click(ID_REDRAW);
    EXPECT_EQ(MiddleMenu(), withPitch);

    // A new span ends the voiceprint and its pitch.
    frame->m_canvasPanelUp->m_playStart = 0;
    frame->m_canvasPanelUp->m_playLength = 30000;
    frame->ProcSetRange();
    EXPECT_FALSE(Panel().ShowsVoiceprint());
    ClearLog();
    const RefuseDialogs dialogs;
    for (const int id : {ID_MENU_SAVE_PICTURE, ID_MENU_COPY_PICTURE, ID_MENU_SAVE_PITCH})
        Choose(id);
    EXPECT_EQ(dialogs.refused, 0);
    EXPECT_EQ(LogTexts(), std::vector<wxString>{});
}

TEST_F(ExportTest, TheKeysActOnlyWhenTheirItemsWould)
{
    ASSERT_TRUE(frame->LoadWave(WriteWav("voice.wav", Voice(), kRate)));
    {
        const RefuseDialogs dialogs;
        ClearLog();
        PressKey('E', wxMOD_CONTROL);
        PressKey('C', wxMOD_CONTROL);
        PressKey('E', wxMOD_CONTROL | wxMOD_SHIFT);
        EXPECT_EQ(dialogs.refused, 0) << "a key offered to save what does not exist";
        EXPECT_EQ(LogTexts(), std::vector<wxString>{});
    }
    ASSERT_TRUE(RunVoiceprint());
    {
        // No pitch yet: only the picture.
        const RefuseDialogs dialogs;
        PressKey('E', wxMOD_CONTROL | wxMOD_SHIFT);
        EXPECT_EQ(dialogs.refused, 0);
    }
    ExpectSaveAs::Offered offered;
    wxTEST_DIALOG(PressKey('E', wxMOD_CONTROL), ExpectSaveAs((m_dir / "key.png").string(), 0, &offered));
    EXPECT_TRUE(fs::exists(m_dir / "key.png"));
    EXPECT_EQ(offered.name, "voice-voiceprint.png");

    ClearLog();
    PressKey('C', wxMOD_CONTROL);
    ASSERT_EQ(LogTexts().size(), 1u);
    EXPECT_TRUE(LogTexts()[0].StartsWith("voiceprint copied to the clipboard")) << LogTexts()[0];

    frame->ProcPitch();
    wxTEST_DIALOG(PressKey('E', wxMOD_CONTROL | wxMOD_SHIFT),
                  ExpectSaveAs((m_dir / "key.csv").string(), 0, &offered));
    EXPECT_TRUE(fs::exists(m_dir / "key.csv"));
    EXPECT_EQ(offered.name, "voice-pitch.csv");

    // While the controls are taken away (as during a recording) no key acts.
    frame->m_btnVoiceprint->Disable();
    {
        const RefuseDialogs dialogs;
        ClearLog();
        PressKey('E', wxMOD_CONTROL);
        PressKey('C', wxMOD_CONTROL);
        PressKey('E', wxMOD_CONTROL | wxMOD_SHIFT);
        EXPECT_EQ(dialogs.refused, 0);
        EXPECT_EQ(LogTexts(), std::vector<wxString>{});
    }
    frame->m_btnVoiceprint->Enable();
}

TEST_F(ExportTest, ARecordingsFilesAreNamedAfterTheTimeItWasMade)
{
    frame->m_wavePath = WriteWav("temp.wav", Voice(), kRate);
    frame->m_saveName = "20261215-130542.wav";
    frame->m_savePath = (m_dir / "20261215-130542.wav").string();
    frame->m_recordFile = std::make_unique<EndedRecording>(RecordOutcome::Complete);
    wxTimerEvent tick(*frame->m_refreshTimer4Rec);
    frame->OnRecTimer(tick);
    ASSERT_TRUE(PumpUntil([&] { return WasLogged("finish voiceprint calculation.") && !frame->m_dlgProgress; },
                          std::chrono::seconds(120)));
    Click(ID_STOP);
    frame->ProcPitch();

    ExpectSaveAs::Offered offered;
    SavePicture(m_dir / "picture.png", 0, &offered);
    EXPECT_EQ(offered.name, "20261215-130542-voiceprint.png");
    EXPECT_EQ(fs::path(offered.folder.utf8_string()), m_dir);
    SavePitch(m_dir / "pitch.csv", &offered);
    EXPECT_EQ(offered.name, "20261215-130542-pitch.csv");
    EXPECT_EQ(ReadText(m_dir / "pitch.csv").rfind("# 20261215-130542.wav, span ", 0), 0u);

    // Saved or not, the recording keeps its name.
    Click(ID_SAVE);
    ASSERT_TRUE(fs::exists(m_dir / "20261215-130542.wav"));
    SavePicture(m_dir / "picture.png", 0, &offered);
    EXPECT_EQ(offered.name, "20261215-130542-voiceprint.png");
}

TEST_F(ExportTest, NoKeyActsWhileAVoiceprintRunBlocksTheWindow)
{
    ShowVoiceprint();
    frame->ProcPitch();
    const RefuseDialogs dialogs;
    ProgressRecorder progress;
    bool tried = false;
    progress.beforeHandler = [&](int) {
        if (tried)
            return;
        tried = true;
        for (const int id : {ID_SAVE_PICTURE, ID_COPY_PICTURE, ID_SAVE_PITCH}) {
            // What the accelerator table makes of each key.
            wxCommandEvent key(wxEVT_MENU, id);
            key.SetEventObject(frame);
            frame->ProcessWindowEvent(key);
        }
    };
    ClearLog();
    ASSERT_TRUE(RunVoiceprint());
    ASSERT_TRUE(tried);
    EXPECT_EQ(dialogs.refused, 0);
    EXPECT_EQ(LogTexts(), (std::vector<wxString>{"start voiceprint calculation.",
                                                 "finish voiceprint calculation."}));
}

TEST_F(ExportTest, ThePictureAtThePanelsSizeIsThePanelAsItShows)
{
    ShowVoiceprint();
    frame->ProcPitch();
    ExpectSaveAs::Offered offered;
    const fs::path path = m_dir / "picture.png";
    SavePicture(path, 0, &offered);
    EXPECT_EQ(offered.name, "voice-voiceprint.png");
    EXPECT_EQ(fs::path(offered.folder.utf8_string()), m_dir);

    const wxImage shown = CanvasImage(Panel());
    const wxImage saved = ReadPng(path);
    EXPECT_TRUE(SameImage(saved, shown));
    EXPECT_EQ(LogTexts(), std::vector<wxString>{wxString::Format(
                              "voiceprint saved as %s (%d x %d pixels).", path.string(),
                              shown.GetWidth(), shown.GetHeight())});

    // Without the overlay, which a new bound takes off the panel.
    frame->ProcFreqUpperDown();
    SavePicture(path);
    EXPECT_TRUE(SameImage(ReadPng(path), CanvasImage(Panel())));
    EXPECT_EQ(Panel().m_pitchHzData, Work().m_pitchHz.get());
}

// The blocks of scale x scale pixels of a rectangle of logical pixels that
// hold more than one colour.
int MixedBlocks(const wxImage& image, int scale, const wxRect& logical)
{
    int mixed = 0;
    for (int y = logical.GetTop(); y <= logical.GetBottom(); ++y)
        for (int x = logical.GetLeft(); x <= logical.GetRight(); ++x) {
            const Rgb first = PixelAt(image, scale * x, scale * y);
            bool same = true;
            for (int dy = 0; dy < scale && same; ++dy)
                for (int dx = 0; dx < scale && same; ++dx)
                    same = PixelAt(image, scale * x + dx, scale * y + dy) == first;
            mixed += !same;
        }
    return mixed;
}

TEST_F(ExportTest, LargerPicturesAreDrawnAtTheirResolution)
{
    ShowVoiceprint();
    frame->ProcPitch();
    const wxImage shown = CanvasImage(Panel());
    const int w = shown.GetWidth();
    const int h = shown.GetHeight();
    const CWorkMemory& work = Work();
    const int drawWidth = VoiceprintDrawWidth(work.m_frameCount, work.m_shift, 2048, w - 4);
    const int left = 2 + (w - 4 - drawWidth) / 2;
    ASSERT_GT(left, 10) << "the axis strip is to hold no voiceprint";

    struct Case
    {
        int filter;
        int scale;
    };
    for (const Case c : {Case{1, 2}, Case{2, 4}}) {
        const fs::path path = m_dir / ("picture-" + std::to_string(c.scale) + ".png");
        SavePicture(path, c.filter);
        const wxImage saved = ReadPng(path);
        ASSERT_EQ(saved.GetSize(), wxSize(c.scale * w, c.scale * h)) << c.scale;
        // The plot area, the axis line and the frequency ticks, left of the
        // labels: at `scale` times their places, `scale` times as wide.
        int misplaced = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < 7; ++x) {
                const int centre = c.scale / 2;
                const bool same = PixelAt(saved, c.scale * x + centre, c.scale * y + centre) ==
                                  PixelAt(shown, x, y);
                misplaced += !same;
                EXPECT_TRUE(same) << "scale " << c.scale << " at " << x << ", " << y;
                if (misplaced > 5)
                    break;
            }
        // The voiceprint has values of its own between the panel's pixels.
        const int mixed = MixedBlocks(saved, c.scale, wxRect(left, 3, drawWidth, h - 6));
        EXPECT_GT(mixed, drawWidth * (h - 6) / 10) << c.scale;
        // The pitch curve is drawn.
        int coral = 0;
        for (int y = 0; y < saved.GetHeight(); ++y)
            for (int x = 0; x < saved.GetWidth(); ++x)
                coral += PixelAt(saved, x, y) == kCoral;
        EXPECT_GT(coral, c.scale * c.scale * drawWidth) << c.scale;
    }
    // Drawing them left the panel's own picture as it was.
    EXPECT_TRUE(SameImage(CanvasImage(Panel()), shown));
}

TEST_F(ExportTest, TheClipboardHoldsThePicture)
{
    ShowVoiceprint();
    frame->ProcPitch();
    ClearLog();
    Choose(ID_MENU_COPY_PICTURE);
    const wxImage shown = CanvasImage(Panel());
    EXPECT_EQ(LogTexts(), std::vector<wxString>{wxString::Format(
                              "voiceprint copied to the clipboard (%d x %d pixels).",
                              shown.GetWidth(), shown.GetHeight())});

    wxClipboardLocker clipboard;
    ASSERT_FALSE(!clipboard);
    ASSERT_TRUE(wxTheClipboard->IsSupported(wxDF_BITMAP));
    wxBitmapDataObject data;
    ASSERT_TRUE(wxTheClipboard->GetData(data));
    EXPECT_TRUE(SameImage(data.GetBitmap().ConvertToImage(), shown));
}

TEST_F(ExportTest, ThePitchTableHoldsTheTracksOfTheWholeSound)
{
    ShowVoiceprint();
    frame->ProcPitch();
    ExpectSaveAs::Offered offered;
    const fs::path path = m_dir / "pitch.csv";
    SavePitch(path, &offered);
    EXPECT_EQ(offered.name, "voice-pitch.csv");
    EXPECT_EQ(LogTexts(), std::vector<wxString>{wxString::Format(
                              "pitch saved as %s (%d frames).", path.string(), Work().m_frameCount)});
    const Table table = ParseTable(ReadText(path));
    EXPECT_EQ(table.comment, "# voice.wav, span 0.000 s to " +
                                 std::to_string(Work().m_spanLen / double(kRate)).substr(0, 5) +
                                 " s (samples 0 to " + std::to_string(Work().m_spanLen) +
                                 " at 44100 Hz), sensitivity 0.001");
    ExpectTableOfTracks(path, 0, kRate);
}

TEST_F(ExportTest, ASelectionInALaterPartOfALongFileGivesItsTimes)
{
    // 67.5 s at 8000 Hz: two parts, the second from 59 s.
    constexpr int rate = 8000;
    ASSERT_TRUE(frame->LoadWave(WriteWav("long.wav", Voice(540000, rate), rate)));
    wxCommandEvent next;
    frame->OnNextPart(next);
    wxTheApp->ProcessPendingEvents(); // the move is made once queued events are handled
    const long long partStart = PartStart(1, rate);
    ASSERT_EQ(frame->m_wavePara->m_firstFrame, partStart);

    // The span of the selection starts 51 x 100 samples into the part.
    const int perPixel = frame->m_canvasPanelUp->m_waveCount / (frame->m_canvasPanelUp->GetClientSize().x - 4);
    frame->m_canvasPanelUp->m_playStart = perPixel * 100;
    frame->m_canvasPanelUp->m_playLength = 30000;
    ASSERT_TRUE(RunVoiceprint());
    ASSERT_EQ(Work().m_spanLen, 4096 + 512 * ((30000 - 4097) / 512 - 1));
    frame->ProcPitch();
    SavePitch(m_dir / "part.csv");
    ExpectTableOfTracks(m_dir / "part.csv", partStart + perPixel * 100, rate);
    EXPECT_TRUE(ReadText(m_dir / "part.csv").rfind("# long.wav, span ", 0) == 0);
}

TEST_F(ExportTest, ACommaLocaleStillWritesDots)
{
    ShowVoiceprint();
    frame->ProcPitch();
    frame->ProcSensitivityUp(); // a sensitivity with many digits
    ASSERT_TRUE(RunVoiceprint());
    frame->ProcPitch();
    {
        const ProcessLocale german("de_DE.UTF-8");
        ASSERT_TRUE(german.ok()) << "no de_DE.UTF-8 locale: scripts/setup --test makes it";
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 0.5);
        ASSERT_STREQ(text, "0,5") << "the locale does not write decimal commas";
        SavePitch(m_dir / "komma.csv");
    }
    ExpectTableOfTracks(m_dir / "komma.csv", 0, kRate);
    const std::string comment = ParseTable(ReadText(m_dir / "komma.csv")).comment;
    EXPECT_NE(comment.find("0.000 s to "), std::string::npos) << comment;
    EXPECT_NE(comment.find(", sensitivity 0.0003162278"), std::string::npos) << comment;
}

// A destination that cannot take the file: it says so, and nothing is left
// behind, neither the file nor a part of it.
struct Refusal
{
    const char* name;
    // The destination's folder, given the test's own.
    fs::path (*folder)(const fs::path& dir);
    // The folder goes away after the dialog has taken it (a dialog offers
    // only folders that exist).
    bool vanishes;
    // Bytes a file may hold; 0 for no limit.
    rlim_t room;
};

void PrintTo(const Refusal& r, std::ostream* out)
{
    *out << r.name;
}

class RefusalTest : public ExportTest, public ::testing::WithParamInterface<Refusal>
{
};

TEST_P(RefusalTest, SaysSoAndLeavesNoFile)
{
    ShowVoiceprint();
    frame->ProcPitch();
    // Nothing is played into a file meanwhile.
    audio.Played();
    const Refusal& r = GetParam();
    const fs::path folder = r.folder(m_dir);
    const auto vanish = [&] {
        if (r.vanishes)
            fs::remove(folder);
    };
    const std::set<fs::path> before = FilesIn(m_dir);
    const fs::path picture = folder / "picture.png";
    const fs::path table = folder / "pitch.csv";
    const rlim_t room = r.room ? r.room : RLIM_INFINITY;

    if (r.vanishes)
        fs::create_directory(folder);
    {
        const FileSizeLimit limit(room);
        SavePicture(picture, 0, nullptr, vanish);
    }
    EXPECT_EQ(LogTexts(), std::vector<wxString>{"voiceprint picture not saved, " + picture.string() +
                                                " cannot be written."});
    if (r.vanishes)
        fs::create_directory(folder);
    {
        const FileSizeLimit limit(room);
        SavePitch(table, nullptr, vanish);
    }
    EXPECT_EQ(LogTexts(),
              std::vector<wxString>{"pitch not saved, " + table.string() + " cannot be written."});
    EXPECT_FALSE(fs::exists(picture));
    EXPECT_FALSE(fs::exists(table));
    EXPECT_EQ(FilesIn(m_dir), before);
}

INSTANTIATE_TEST_SUITE_P(
    Destinations, RefusalTest,
    ::testing::Values(
        Refusal{"AFolderThatWentAway", [](const fs::path& dir) { return dir / "gone"; }, true, 0},
        // No new file there, not even for the superuser.
        Refusal{"AFolderThatTakesNoFiles", [](const fs::path&) { return fs::path("/proc"); }, false, 0},
        Refusal{"AFullDisk", [](const fs::path& dir) { return dir; }, false, 200}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(ExportTest, AFullDiskLeavesTheFileThatWasThere)
{
    ShowVoiceprint();
    frame->ProcPitch();
    const Bytes old(100, 'x');
    for (const char* name : {"old.png", "old.csv"})
        WriteBytes(m_dir / name, old);
    audio.Played();
    {
        const FileSizeLimit limit(200);
        SavePicture(m_dir / "old.png");
        SavePitch(m_dir / "old.csv");
    }
    EXPECT_EQ(ReadBytes(m_dir / "old.png"), old);
    EXPECT_EQ(ReadBytes(m_dir / "old.csv"), old);
    EXPECT_EQ(FilesIn(m_dir), (std::set<fs::path>{m_dir / "voice.wav", m_dir / "old.png",
                                                   m_dir / "old.csv"}));

    // With room, each is replaced whole.
    SavePicture(m_dir / "old.png");
    EXPECT_TRUE(SameImage(ReadPng(m_dir / "old.png"), CanvasImage(Panel())));
    SavePitch(m_dir / "old.csv");
    ExpectTableOfTracks(m_dir / "old.csv", 0, kRate);
}

// Names in any script work where the file system takes them; the sound's
// own name carries over to the offered names and into the table.
TEST_F(ExportTest, NamesWithLettersBeyondAsciiWork)
{
    ShowVoiceprint("声紋 Stimme.wav");
    frame->ProcPitch();
    ExpectSaveAs::Offered offered;
    const fs::path picture = m_dir / fs::u8path("ピッチ äöü.png");
    SavePicture(picture, 0, &offered);
    EXPECT_EQ(offered.name, wxString::FromUTF8("声紋 Stimme-voiceprint.png"));
    EXPECT_EQ(LogTexts().size(), 1u);
    EXPECT_TRUE(LogTexts()[0].StartsWith("voiceprint saved as " + wxString::FromUTF8(picture.u8string())))
        << LogTexts()[0];
    EXPECT_TRUE(SameImage(ReadPng(picture), CanvasImage(Panel())));

    const fs::path table = m_dir / fs::u8path("ピッチ.csv");
    SavePitch(table, &offered);
    EXPECT_EQ(offered.name, wxString::FromUTF8("声紋 Stimme-pitch.csv"));
    EXPECT_EQ(ReadText(table).rfind("# 声紋 Stimme.wav, span ", 0), 0u);
    ExpectTableOfTracks(table, 0, kRate);
}

} // namespace
} // namespace app_test
