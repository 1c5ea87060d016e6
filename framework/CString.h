// CString: 8-bit text in the process's code page, with the operations the program uses.
#pragma once

#include <string>

#include "framework/Types.h"

class CString {
public:
    CString() = default;
    CString(const char* text) : m_text(text ? text : "") {}
    CString(const char* text, int length) : m_text(text, length) {}

    int GetLength() const { return static_cast<int>(m_text.size()); }
    BOOL IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    operator const char*() const { return m_text.c_str(); }
    char GetAt(int index) const { return m_text[index]; }
    char operator[](int index) const { return m_text[index]; }

    // printf-style formatting; replaces the text.
    void Format(const char* format, ...)
#ifdef __GNUC__
        __attribute__((format(printf, 2, 3)))
#endif
        ;

    // Byte index of the first occurrence, or -1.
    int Find(const char* sub) const;
    int Find(char ch) const;

    CString Left(int count) const;
    CString Mid(int first) const;
    CString Right(int count) const;

    // Remove leading / trailing white space (isspace).
    void TrimLeft();
    void TrimRight();

    // A writable buffer of at least minLength bytes plus a terminator; ReleaseBuffer
    // takes the text up to its first zero byte, or exactly newLength bytes.
    char* GetBuffer(int minLength);
    void ReleaseBuffer(int newLength = -1);

    CString& operator+=(const CString& other) { m_text += other.m_text; return *this; }
    CString& operator+=(const char* text) { m_text += text; return *this; }
    CString& operator+=(char ch) { m_text += ch; return *this; }

    friend CString operator+(const CString& a, const CString& b) { CString r(a); r += b; return r; }
    friend CString operator+(const CString& a, const char* b) { CString r(a); r += b; return r; }
    friend CString operator+(const char* a, const CString& b) { CString r(a); r += b; return r; }

    bool operator==(const CString& other) const { return m_text == other.m_text; }
    bool operator!=(const CString& other) const { return m_text != other.m_text; }
    bool operator==(const char* other) const { return m_text == (other ? other : ""); }
    bool operator!=(const char* other) const { return !(*this == other); }

private:
    std::string m_text;
};
