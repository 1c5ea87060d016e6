#include "framework/CStdioFile.h"

#include <cstring>

#ifdef _WIN32
#include <io.h>
#include <share.h>
#else
#include <unistd.h>
#endif

BOOL CStdioFile::Open(const char* path, UINT openFlags)
{
    Close();
    const bool write = (openFlags & modeWrite) != 0;
    const char* mode = write ? ((openFlags & modeCreate) ? "wb" : "r+b") : "rb";
#ifdef _WIN32
    m_pStream = _fsopen(path, mode, _SH_DENYRW);
#else
    m_pStream = fopen(path, mode);
#endif
    m_bText = (openFlags & typeText) != 0;
    return m_pStream != nullptr;
}

BOOL CStdioFile::WriteString(const char* text)
{
    if (!m_pStream) return FALSE;
    if (!m_bText) {
        size_t length = strlen(text);
        return fwrite(text, 1, length, m_pStream) == length && fflush(m_pStream) == 0;
    }
    for (const char* p = text; *p;) {
        const char* lineFeed = strchr(p, '\n');
        size_t run = lineFeed ? static_cast<size_t>(lineFeed - p) : strlen(p);
        if (fwrite(p, 1, run, m_pStream) != run) return FALSE;
        if (!lineFeed) break;
        if (fwrite("\r\n", 1, 2, m_pStream) != 2) return FALSE;
        p = lineFeed + 1;
    }
    return fflush(m_pStream) == 0;
}

BOOL CStdioFile::Flush()
{
    if (!m_pStream || fflush(m_pStream) != 0 || ferror(m_pStream)) return FALSE;
#ifdef _WIN32
    return _commit(_fileno(m_pStream)) == 0;  // FlushFileBuffers on the file's handle
#else
    return fsync(fileno(m_pStream)) == 0;
#endif
}

void CStdioFile::Close()
{
    if (m_pStream) {
        fclose(m_pStream);
        m_pStream = nullptr;
    }
}
