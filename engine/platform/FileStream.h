#pragma once

// A std::ostream onto a file opened by OpenFileForWriting, for writers that stream text (a
// recording, a trace). Buffered; flushed on flush() and when destroyed. A failed write sets
// badbit, as with std::ofstream.

#include "engine/platform/Files.h"

#include <array>
#include <memory>
#include <ostream>
#include <streambuf>

namespace engine
{

class FileStreamBuffer final : public std::streambuf
{
public:
    explicit FileStreamBuffer(FileHandle _file);
    ~FileStreamBuffer() override;

protected:
    int_type overflow(int_type _c) override;
    int sync() override;

private:
    bool Drain();
    FileHandle file;
    std::array<char, 8192> buffer{};
};

class FileOutStream final : public std::ostream
{
public:
    explicit FileOutStream(FileHandle _file);

private:
    FileStreamBuffer streamBuffer;
};

struct OpenedStream
{
    std::unique_ptr<std::ostream> stream; // null when the file cannot be written
    std::string error;
};

// The file as a stream, with OpenFileForWriting's rules.
OpenedStream OpenFileStream(const std::filesystem::path& _path, WriteMode _mode = WriteMode::Truncate);

} // namespace engine
