/*
 * Turns a file type code and a sound format into English text for display. A format's text starts
 * with a common label, and its encoding decides which fields follow: PCM lists all of them, ULAW
 * only the rate, Microsoft ADPCM the rate and the channels.
 */
#include "media_description.h"

wxString DescribeFileType(std::uint8_t fileType)
{
    switch (fileType) {
    case kFileTypeWave:
        return "WAVE file";
    case kFileTypeAiff:
        return "AIFF file";
    default:
        return "Unknown file";
    }
}

wxString DescribeSoundFormat(const SoundFormat& format)
{
    wxString text = "Data encoding: ";
    // With no default case, a compiler can warn about an encoding that is not handled here; such a
    // value would leave the label alone.
    switch (format.encoding) {
    case SoundEncoding::Pcm:
        text += wxString::Format("PCM %s %s\n", format.isSigned ? "signed" : "unsigned",
                                 format.littleEndian ? "little endian" : "big endian");
        text += wxString::Format("Sampling rate: %d\nBits per sample: %d\nNumber of channels: %d\n",
                                 format.sampleRate, format.bitsPerSample, format.channels);
        break;
    case SoundEncoding::Ulaw:
        text += wxString::Format("ULAW\nSampling rate: %d\n", format.sampleRate);
        break;
    case SoundEncoding::MsAdpcm:
        text += wxString::Format("Microsoft ADPCM\nSampling Rate: %d\nNumber of channels: %d\n",
                                 format.sampleRate, format.channels);
        break;
    case SoundEncoding::Other:
        text += "Unknown";
        break;
    }
    return text;
}
