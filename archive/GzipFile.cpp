#include "archive/GzipFile.h"

#include <cstring>

CGzipFile::~CGzipFile()
{
    if (IsOpen())
        Close();
}

bool CGzipFile::Open(const char* path, int mode)
{
    if (IsOpen())
        return false;
    if (path != nullptr && mode == ModeWrite) {
        m_gzFile = gzopen(path, "wb");
        m_nCompressionLevel = Z_DEFAULT_COMPRESSION;
        m_nCompressionStrategy = Z_DEFAULT_STRATEGY;
    } else if (mode == ModeRead) {
        m_reader.Open(path);
    }
    m_nOpenMode = IsOpen() ? mode : ModeClosed;
    return IsOpen();
}

bool CGzipFile::Close()
{
    if (m_reader.IsOpen())
        return m_reader.Close();
    if (m_gzFile == nullptr)
        return false;
    int result = gzclose(m_gzFile);
    m_gzFile = nullptr;
    return result == Z_OK;
}

bool CGzipFile::IsOpen()
{
    return m_gzFile != nullptr || m_reader.IsOpen();
}

bool CGzipFile::Write(const BYTE* data, int length)
{
    if (m_gzFile == nullptr || length < 0)
        return false;
    return gzwrite(m_gzFile, data, static_cast<unsigned>(length)) == length;
}

bool CGzipFile::WriteString(const char* text)
{
    return Write(reinterpret_cast<const BYTE*>(text), static_cast<int>(strlen(text)));
}

int CGzipFile::Read(BYTE* buffer, int length)
{
    return m_reader.Read(buffer, length);
}

BOOL CGzipFile::ReadAll(BYTE** content, int* size)
{
    if (m_reader.IsOpen())
        return m_reader.ReadAll(content, size);
    *size = 0;
    return FALSE;
}

int CGzipFile::ApplyCompression()
{
    if (m_gzFile == nullptr)
        return Z_STREAM_ERROR;
    return gzsetparams(m_gzFile, m_nCompressionLevel, m_nCompressionStrategy);
}
