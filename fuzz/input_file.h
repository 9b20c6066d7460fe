#ifndef KOEVRA_FUZZ_INPUT_FILE_H
#define KOEVRA_FUZZ_INPUT_FILE_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

// A fuzz input as a file the reader opens by its path: an anonymous temporary
// file, reached again through its descriptor's path, so no file is left
// behind once it goes.
class InputFile
{
public:
    InputFile(const std::uint8_t* data, std::size_t size);

    // False when the file could not be made or written.
    bool written() const { return m_written; }
    const char* path() const { return m_path.c_str(); }

private:
    struct Closer
    {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Closer> m_file;
    std::string m_path;
    bool m_written = false;
};

#endif
