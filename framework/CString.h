// CString: 8-bit text in the process's code page, with the operations the program uses.
#pragma once

#include "framework/Types.h"

// The bytes live in a block of its own (not std::string), so that setup.exe carries
// none of the standard library's string code.
class CString {
public:
    CString() = default;
    CString(const char* text);
    CString(const char* text, int length);
    CString(const CString& other);
    CString(CString&& other) noexcept;
    CString& operator=(const CString& other);
    CString& operator=(CString&& other) noexcept;
    ~CString();

    int GetLength() const { return m_length; }
    BOOL IsEmpty() const { return m_length == 0; }
    void Empty() { SetLength(0); }
    operator const char*() const { return m_data ? m_data : ""; }
    char GetAt(int index) const { return m_data[index]; }
    char operator[](int index) const { return m_data[index]; }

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

    CString& operator+=(const CString& other) { return Append(other, other.m_length); }
    CString& operator+=(const char* text);
    CString& operator+=(char ch) { return Append(&ch, 1); }

    friend CString operator+(const CString& a, const CString& b) { CString r(a); r += b; return r; }
    friend CString operator+(const CString& a, const char* b) { CString r(a); r += b; return r; }
    friend CString operator+(const char* a, const CString& b) { CString r(a); r += b; return r; }

    bool operator==(const CString& other) const;
    bool operator!=(const CString& other) const { return !(*this == other); }
    bool operator==(const char* other) const;
    bool operator!=(const char* other) const { return !(*this == other); }

private:
    CString& Append(const char* bytes, int length);
    // Room for capacity bytes and a terminator; the text is kept.
    void Reserve(int capacity);
    // Cuts or extends (with zero bytes) the text to length bytes.
    void SetLength(int length);

    char* m_data = nullptr;
    int m_length = 0;
    int m_capacity = 0;
};
