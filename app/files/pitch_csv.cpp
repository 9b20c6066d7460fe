#include "files/pitch_csv.h"

#include <charconv>

#include "work_memory.h"

namespace {

// The shortest text that reads back as the same value; never a comma.
void Append(std::string& out, double value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr);
}

// A float as the float it is, not as the double it widens to.
void Append(std::string& out, float value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr);
}

void AppendFixed(std::string& out, double value, int decimals)
{
    char text[64];
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    out.append(text, result.ptr);
}

// A file name may hold line breaks, which would end the comment line.
std::string OneLine(std::string text)
{
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    return text;
}

} // namespace

std::string PitchCsv(const CWorkMemory& work, const PitchSource& source)
{
    const double rate = source.sampleRate;
    const long long last = source.firstSample + work.m_spanLen;
    std::string out = "# " + OneLine(source.name) + ", span ";
    AppendFixed(out, source.firstSample / rate, 3);
    out += " s to ";
    AppendFixed(out, last / rate, 3);
    out += " s (samples " + std::to_string(source.firstSample) + " to " + std::to_string(last) +
           " at " + std::to_string(source.sampleRate) + " Hz), sensitivity ";
    Append(out, source.sensitivity);
    out += "\nframe,centre (s),pitch (Hz),pitch level (0 to 0.98),"
           "frame power ((dB + 160) / 160),harmonic power ((dB + 160) / 160)\n";

    for (int f = 0; f < work.m_frameCount; ++f) {
        // A frame's centre lies half a frame after its start.
        const long long centre =
            source.firstSample + static_cast<long long>(f) * work.m_shift + work.m_frameLen / 2;
        out += std::to_string(f);
        out += ',';
        Append(out, centre / rate);
        out += ',';
        if (work.m_pitchHz[f] != 0)
            Append(out, work.m_pitchHz[f]);
        for (const double v : {work.m_pitchLevel[f], work.m_framePower[f], work.m_harmonicPower[f]}) {
            out += ',';
            Append(out, v);
        }
        out += '\n';
    }
    return out;
}
