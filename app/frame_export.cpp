// Taking the voiceprint's results out of the program: its picture into a PNG
// file or onto the clipboard, the pitch tracks into a CSV table.
#include "my_frame.h"

#include <algorithm>
#include <iterator>

#include <wx/clipbrd.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/stream.h>

#include "canvas_panel.h"
#include "files/pitch_csv.h"
#include "files/whole_file.h"
#include "wav_para.h"
#include "work_memory.h"

namespace {

// The picture's sizes, each a filter of the save dialog: the panel's own,
// then twice and four times its size, each drawn at that resolution.
const char* const kPictureWildcard = "PNG picture, the panel's size (*.png)|*.png|"
                                     "PNG picture, twice the panel's size (*.png)|*.png|"
                                     "PNG picture, four times the panel's size (*.png)|*.png";
// A filter's index in the wildcard above is the index here, so the two lists must keep the same
// order and length.
constexpr int kPictureScales[] = {1, 2, 4};

const char* const kCsvWildcard = "CSV table (*.csv)|*.csv";

// Clamping keeps the index inside the table whatever the dialog reports: -1 gives scale 1, and 3
// gives scale 4.
int PictureScale(int filter)
{
    const int last = static_cast<int>(std::size(kPictureScales)) - 1;
    return kPictureScales[std::clamp(filter, 0, last)];
}

} // namespace

// Gives an empty string when the dialog is cancelled, which callers must test before writing. The
// proposed name swaps the sound's extension for the suffix, so "speech.wav" becomes
// "speech-voiceprint.png". The dialog asks about overwriting, so the writers replace an existing
// file without asking again.
wxString MyFrame::AskSavePath(const wxString& message, const wxString& suffix,
                              const wxString& wildcard, int* filter)
{
    const wxString name = wxFileName(m_soundName).GetName() + suffix;
    wxFileDialog dialog(this, message, wxFileName(m_soundPath).GetPath(), name, wildcard,
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize,
                        "filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return wxString();
    // A caller offering a single filter passes no pointer; after a cancel the caller's value is
    // left as it was.
    if (filter)
        *filter = dialog.GetFilterIndex();
    return dialog.GetPath();
}

void MyFrame::ProcSavePicture()
{
    if (!m_canvasPanel->ShowsVoiceprint())
        return;
    int filter = 0;
    const wxString path =
        AskSavePath("Save the voiceprint as a picture", "-voiceprint.png", kPictureWildcard, &filter);
    if (path.empty())
        return;
    // Rendered only once a path is known, so a cancelled dialog costs no drawing.
    const wxImage picture = m_canvasPanel->RenderVoiceprint(PictureScale(filter)).ConvertToImage();
    // SaveFile needs wxImage's PNG handler to be registered. Without it the call returns false,
    // and the save ends in the same message as a full disk.
    const bool written = WriteWholeFile(
        path, [&picture](wxOutputStream& out) { return picture.SaveFile(out, wxBITMAP_TYPE_PNG); });
    if (!written) {
        wxLogMessage("voiceprint picture not saved, %s cannot be written.", path);
        return;
    }
    wxLogMessage("voiceprint saved as %s (%d x %d pixels).", path, picture.GetWidth(),
                 picture.GetHeight());
}

void MyFrame::ProcCopyPicture()
{
    if (!m_canvasPanel->ShowsVoiceprint())
        return;
    // At the resolution the panel shows it.
    const wxBitmap picture = m_canvasPanel->RenderVoiceprint(m_canvasPanel->GetContentScaleFactor());
    // Opened after the drawing is done, so other programs are not kept from the clipboard
    // meanwhile. The locker closes it on each way out.
    wxClipboardLocker clipboard;
    if (!clipboard) {
        wxLogMessage("clipboard cannot be opened, voiceprint not copied.");
        return;
    }
    // The clipboard takes ownership of the data object, so it must not be deleted here.
    wxTheClipboard->SetData(new wxBitmapDataObject(picture));
    const wxSize size = picture.GetSize();
    wxLogMessage("voiceprint copied to the clipboard (%d x %d pixels).", size.x, size.y);
}

void MyFrame::ProcSavePitch()
{
    if (!m_canvasPanel->ShowsVoiceprintWithPitch())
        return;
    const wxString path = AskSavePath("Save the pitch as a table", "-pitch.csv", kCsvWildcard);
    if (path.empty())
        return;
    const CWavPara& wave = *m_wavePara;
    // The start is counted from the beginning of the file, not of the loaded part: a part starting
    // at frame 480000 with a span offset of 2400 gives 482400.
    const PitchSource source{std::string(m_soundName.utf8_str()), wave.m_firstFrame + m_spanOffset,
                             wave.m_sampleRate, wave.m_sensitivity};
    const std::string table = PitchCsv(*m_workPara, source);
    const bool written = WriteWholeFile(path, [&table](wxOutputStream& out) {
        // A short write returns false, which makes WriteWholeFile drop the new file instead of
        // committing a cut table.
        return out.Write(table.data(), table.size()).LastWrite() == table.size();
    });
    if (!written) {
        wxLogMessage("pitch not saved, %s cannot be written.", path);
        return;
    }
    wxLogMessage("pitch saved as %s (%d frames).", path, m_workPara->m_frameCount);
}
