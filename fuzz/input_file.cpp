/*
 * Stores the input in a temporary file, flushed so that a second opening sees every byte.
 */
#include "input_file.h"

InputFile::InputFile(const std::uint8_t* data, std::size_t size) : m_file(std::tmpfile())
{
    if (!m_file || std::fwrite(data, 1, size, m_file.get()) != size ||
        std::fflush(m_file.get()) != 0)
        return;
    m_path = "/proc/self/fd/" + std::to_string(fileno(m_file.get()));
    m_written = true;
}
