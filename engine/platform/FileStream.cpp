/*
 * Collects streamed text in a fixed buffer and passes it to WriteAll when the buffer fills, on a
 * flush and on destruction.
 */
#include "engine/platform/FileStream.h"

namespace engine
{

FileStreamBuffer::FileStreamBuffer(FileHandle _file) : file(std::move(_file))
{
    setp(buffer.data(), buffer.data() + buffer.size());
}

FileStreamBuffer::~FileStreamBuffer()
{
    Drain();
}

bool FileStreamBuffer::Drain()
{
    const size_t pending = static_cast<size_t>(pptr() - pbase());
    const bool written = pending == 0 || WriteAll(file.fd(), pbase(), pending);
    // Empties the buffer even when the write failed; the return value carries the failure.
    setp(buffer.data(), buffer.data() + buffer.size());
    return written;
}

FileStreamBuffer::int_type FileStreamBuffer::overflow(int_type _c)
{
    if (!Drain())
    {
        return traits_type::eof();
    }
    // An eof argument asks for a flush alone. Otherwise Drain() has just made room for the
    // character.
    if (!traits_type::eq_int_type(_c, traits_type::eof()))
    {
        *pptr() = traits_type::to_char_type(_c);
        pbump(1);
    }
    return traits_type::not_eof(_c);
}

int FileStreamBuffer::sync()
{
    return Drain() ? 0 : -1;
}

// The base is built before streamBuffer exists, so it starts with no buffer; rdbuf() attaches the
// finished one and clears the error state.
FileOutStream::FileOutStream(FileHandle _file) : std::ostream(nullptr), streamBuffer(std::move(_file))
{
    rdbuf(&streamBuffer);
}

OpenedStream OpenFileStream(const std::filesystem::path& _path, WriteMode _mode)
{
    OpenedForWriting opened = OpenFileForWriting(_path, _mode);
    if (!opened.ok())
    {
        return {nullptr, std::move(opened.error)};
    }
    return {std::make_unique<FileOutStream>(std::move(opened.file)), {}};
}

} // namespace engine
