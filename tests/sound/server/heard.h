#ifndef KOEVRA_TESTS_SOUND_SERVER_HEARD_H
#define KOEVRA_TESTS_SOUND_SERVER_HEARD_H

// What a source of a test's sound server delivers, recorded by a plain
// client: a sink's monitor shows what the sink played.

#include "child_process.h"
#include "wav_bytes.h"

#include <cstddef>
#include <string>

namespace koevra_test
{

class Heard
{
public:
    // Records 16-bit samples of the channels at the rate, which is the
    // source's own for an exact record of what it delivered.
    Heard(const std::string& source, int channels, int rate);
    ~Heard();
    Heard(const Heard&) = delete;
    Heard& operator=(const Heard&) = delete;

    // Waits until the silence before the sound is being recorded.
    bool Listening() const;
    // Waits until something other than silence is heard.
    bool HearsSound() const;
    // Everything heard until now.
    Bytes SoFar() const;
    // Everything heard until now, once what was played has passed the sink
    // and the listener: a second more heard, whose end it may keep back.
    Bytes Stop();

private:
    std::size_t HeardBytes() const;

    const std::size_t m_secondBytes;
    const std::string m_path;
    ChildProcess m_parec;
};

} // namespace koevra_test

#endif
