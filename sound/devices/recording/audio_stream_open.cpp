#include "recording/audio_stream_open.h"

#include <wx/msgdlg.h>

int ProbeAudioDevice()
{
    const AudioDeviceStream probe;
    return probe.GetError();
}

std::unique_ptr<AudioDeviceStream> OpenAudioStream()
{
    if (ProbeAudioDevice() != kDeviceOk) {
        // The program goes on after this box, so the box says so.
        wxMessageBox("No sound input device could be opened: recording is not possible. "
                     "The program goes on running.",
                     "Major error !", wxOK | wxICON_ERROR);
        return nullptr;
    }
    auto stream = std::make_unique<AudioDeviceStream>();
    // The device may have gone between the probe and now.
    if (stream->GetError() != kDeviceOk)
        return nullptr;
    return stream;
}
