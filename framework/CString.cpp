/*
 * Keeps 8-bit text in one heap block with an explicit length, so zero bytes may be part of it and
 * positions count bytes. The block is null until first needed; after that it holds m_capacity + 1
 * bytes, with a terminator at m_length. Reserve replaces the block with a larger one, and Append
 * and SetLength build on it to change the text.
 */
#include "framework/CString.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

CString::CString(const char* text) : CString(text, text ? static_cast<int>(strlen(text)) : 0) {}

// Null bytes or a length of zero or less give an empty text without a block.
CString::CString(const char* text, int length)
{
    Append(text, length);
}

CString::CString(const CString& other) : CString(other.m_data, other.m_length) {}

CString::CString(CString&& other) noexcept
    : m_data(other.m_data), m_length(other.m_length), m_capacity(other.m_capacity)
{
    // The source is left as a valid empty text; otherwise both destructors would free the same
    // block.
    other.m_data = nullptr;
    other.m_length = other.m_capacity = 0;
}

CString& CString::operator=(const CString& other)
{
    // Without this test, assigning a text to itself would empty it before it is copied.
    if (this != &other) {
        // Cuts the text but keeps the block, so a new text that fits needs no allocation.
        SetLength(0);
        Append(other.m_data, other.m_length);
    }
    return *this;
}

CString& CString::operator=(CString&& other) noexcept
{
    if (this != &other) {
        free(m_data);
        m_data = other.m_data;
        m_length = other.m_length;
        m_capacity = other.m_capacity;
        other.m_data = nullptr;
        other.m_length = other.m_capacity = 0;
    }
    return *this;
}

CString::~CString()
{
    free(m_data);
}

void CString::Reserve(int capacity)
{
    // An empty text without a block still gets one, even for capacity 0, so callers may write to
    // m_data afterwards.
    if (capacity <= m_capacity && m_data != nullptr)
        return;
    // Grows by at least half to make repeated appends cheap: at capacity 10, a request for 11
    // makes room for 15.
    int grown = m_capacity + m_capacity / 2;
    int room = capacity > grown ? capacity : grown;
    char* block = static_cast<char*>(malloc(static_cast<size_t>(room) + 1));
    if (block == nullptr)
        abort();  // as a standard string ends the program when memory runs out
    if (m_length > 0)
        memcpy(block, m_data, static_cast<size_t>(m_length));
    block[m_length] = '\0';
    free(m_data);
    m_data = block;
    m_capacity = room;
}

void CString::SetLength(int length)
{
    if (length < 0)
        length = 0;
    if (length > m_length) {
        Reserve(length);
        memset(m_data + m_length, 0, static_cast<size_t>(length - m_length));
    }
    m_length = length;
    // Cutting a text that has no block to 0 is allowed and touches nothing.
    if (m_data != nullptr)
        m_data[length] = '\0';
}

CString& CString::Append(const char* bytes, int length)
{
    if (bytes == nullptr || length <= 0)
        return *this;
    // The bytes may be this text's own: keep them while the block moves.
    if (m_data != nullptr && bytes >= m_data && bytes <= m_data + m_capacity) {
        // The copy has its own block, so the second call passes this test and goes on to the
        // append below.
        CString copy(bytes, length);
        return Append(copy.m_data, length);
    }
    Reserve(m_length + length);
    memcpy(m_data + m_length, bytes, static_cast<size_t>(length));
    m_length += length;
    m_data[m_length] = '\0';
    return *this;
}

CString& CString::operator+=(const char* text)
{
    return text ? Append(text, static_cast<int>(strlen(text))) : *this;
}

bool CString::operator==(const CString& other) const
{
    // Comparing by length and memcmp lets zero bytes count. The conversion to a pointer gives ""
    // for a missing block, so memcmp never gets null.
    return m_length == other.m_length && memcmp(*this, other, static_cast<size_t>(m_length)) == 0;
}

bool CString::operator==(const char* other) const
{
    // Null equals an empty text.
    if (other == nullptr)
        other = "";
    size_t length = strlen(other);
    return length == static_cast<size_t>(m_length) && memcmp(*this, other, length) == 0;
}

// Formats twice, once to measure and once to write. The arguments must not point into this text,
// because Reserve may free its block between the two passes.
void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    // Measuring uses up an argument list, so it works on a copy and leaves args for the writing
    // pass.
    va_copy(copy, args);
#ifdef _WIN32
    // The run-time DLL's formatting: for the conversions the programs use (%s, %d, %u,
    // %X with width and zero padding, the l sizes) it gives the same text, and the C99
    // formatting of the static runtime (some 20 KB) stays out of the programs.
    int length = _vscprintf(format, copy);
#else
    int length = vsnprintf(nullptr, 0, format, copy);
#endif
    va_end(copy);
    // A negative length means the formatting failed; the text becomes empty.
    if (length < 0) {
        SetLength(0);
    } else {
        Reserve(length);
#ifdef _WIN32
        _vsnprintf(m_data, static_cast<size_t>(length) + 1, format, args);
#else
        vsnprintf(m_data, static_cast<size_t>(length) + 1, format, args);
#endif
        m_length = length;
    }
    va_end(args);
}

int CString::Find(const char* sub) const
{
    if (sub == nullptr)
        return -1;
    size_t subLength = strlen(sub);
    const char* text = *this;
    // Stops where the rest is shorter than sub: 2 bytes sought in 5 are tried at 0 to 3. An empty
    // sub is found at 0.
    for (int at = 0; static_cast<size_t>(m_length - at) >= subLength; ++at)
        if (memcmp(text + at, sub, subLength) == 0)
            return at;
    return -1;
}

int CString::Find(char ch) const
{
    const void* at = m_length > 0 ? memchr(m_data, ch, static_cast<size_t>(m_length)) : nullptr;
    return at ? static_cast<int>(static_cast<const char*>(at) - m_data) : -1;
}

CString CString::Left(int count) const
{
    if (count < 0) count = 0;
    // A count beyond the end gives the whole text.
    return CString(static_cast<const char*>(*this), count < GetLength() ? count : GetLength());
}

CString CString::Mid(int first) const
{
    if (first < 0) first = 0;
    // Past this test the text has at least one byte, so m_data is not null.
    if (first >= GetLength()) return CString();
    return CString(m_data + first, GetLength() - first);
}

CString CString::Right(int count) const
{
    if (count < 0) count = 0;
    if (count > GetLength()) count = GetLength();
    // For "abcde" and a count of 2 the copy starts at 5 - 2 = 3 and gives "de".
    return CString(static_cast<const char*>(*this) + (GetLength() - count), count);
}

void CString::TrimLeft()
{
    int first = 0;
    while (first < m_length && isspace(static_cast<unsigned char>(m_data[first]))) ++first;
    if (first == 0) return;
    // The two ranges can overlap, which memmove allows and memcpy does not. SetLength then places
    // the terminator.
    memmove(m_data, m_data + first, static_cast<size_t>(m_length - first));
    SetLength(m_length - first);
}

void CString::TrimRight()
{
    int end = m_length;
    while (end > 0 && isspace(static_cast<unsigned char>(m_data[end - 1]))) --end;
    SetLength(end);
}

char* CString::GetBuffer(int minLength)
{
    // Counts the added zero bytes as text until ReleaseBuffer: "ab" with minLength 10 has length
    // 10. The pointer holds only until the block is next replaced.
    if (minLength > GetLength()) SetLength(minLength);
    Reserve(m_length);
    return m_data;
}

void CString::ReleaseBuffer(int newLength)
{
    // Finds the end by the first zero byte, so "ab" left unchanged in that buffer goes back to
    // length 2.
    if (newLength < 0) newLength = m_data ? static_cast<int>(strlen(m_data)) : 0;
    SetLength(newLength);
}
