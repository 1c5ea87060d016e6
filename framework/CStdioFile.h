// CStdioFile: a text file written line by line; each line feed is stored as CR LF.
#pragma once

#include <cstdio>

#include "framework/Types.h"

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeCreate = 0x1000,
        typeText = 0x4000,
    };
};

class CStdioFile : public CFile {
public:
    CStdioFile() = default;
    ~CStdioFile() { Close(); }
    CStdioFile(const CStdioFile&) = delete;
    CStdioFile& operator=(const CStdioFile&) = delete;

    // modeCreate | modeWrite creates or empties the file; the file is not shared
    // with other openers while it is open.
    BOOL Open(const char* path, UINT openFlags);
    BOOL IsOpen() const { return m_pStream != nullptr; }
    // Appends the text without its terminating zero and hands it to the system at
    // once, so that it survives the process; FALSE when not open or short.
    BOOL WriteString(const char* text);
    // Makes the system write everything to the disk; FALSE when not open, or when
    // this or any earlier write failed.
    BOOL Flush();
    // Writes out buffered text and closes; harmless when not open.
    void Close();

private:
    FILE* m_pStream = nullptr;
    BOOL m_bText = FALSE;
};
