/*
 * Writes text through a C stream opened in binary mode, so line ends are turned into CR LF by
 * WriteString itself and only with typeText. Data passes from the stream's buffer to the system at
 * each write and reaches the disk on Flush.
 */
#include "framework/CStdioFile.h"

#include <cstring>

#include "framework/CodePage.h"

#ifdef _WIN32
#include <io.h>
#include <share.h>
#else
#include <unistd.h>
#endif

BOOL CStdioFile::Open(const char* path, UINT openFlags)
{
    // Lets one object be used for several files in turn.
    Close();
    const bool write = (openFlags & modeWrite) != 0;
    // Without modeCreate, writing needs an existing file: "r+b" neither creates nor empties it.
    const char* mode = write ? ((openFlags & modeCreate) ? "wb" : "r+b") : "rb";
#ifdef _WIN32
    // The path is the program's 8-bit text: opened by its UTF-16 name.
    const std::u16string widePath = ToUtf16(path, CODEPAGE_GB18030);
    const std::u16string wideMode = ToUtf16(mode, CODEPAGE_GB18030);
    m_pStream = _wfsopen(reinterpret_cast<const wchar_t*>(widePath.c_str()),
                         reinterpret_cast<const wchar_t*>(wideMode.c_str()), _SH_DENYRW);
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
    // Writes the run up to each line feed, then CR LF: "a\nb" goes out as "a", "\r\n", "b".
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
    // ferror remembers a failed earlier write even if this fflush succeeds.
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
