#ifndef KOEVRA_APP_PITCH_CSV_H
#define KOEVRA_APP_PITCH_CSV_H

#include <string>

class CWorkMemory;

// Where the analysed span of a pitch extraction lies, for the reader of its
// table.
struct PitchSource
{
    // The sound's name, as UTF-8.
    std::string name;
    // The span's first sample, counted from the start of the file.
    long long firstSample = 0;
    int sampleRate = 0;
    float sensitivity = 0;
};

// The pitch tracks of the work memory as a CSV table, one row per frame: its
// index, its centre in seconds from the start of the file, the pitch in Hz
// (empty where none was found), the pitch level, the frame power and the
// harmonic power. A comment line naming the sound, the span and the
// sensitivity comes first, then a header naming the columns and their units.
// Numbers have a dot as decimal mark whatever the locale, and read back as
// the very values held.
std::string PitchCsv(const CWorkMemory& work, const PitchSource& source);

#endif
