#include "framework/CString.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int length = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length < 0) {
        m_text.clear();
    } else {
        m_text.resize(static_cast<size_t>(length) + 1);
        vsnprintf(&m_text[0], m_text.size(), format, args);
        m_text.resize(static_cast<size_t>(length));
    }
    va_end(args);
}

int CString::Find(const char* sub) const
{
    size_t at = m_text.find(sub);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(char ch) const
{
    size_t at = m_text.find(ch);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

CString CString::Left(int count) const
{
    if (count < 0) count = 0;
    return CString(m_text.c_str(), count < GetLength() ? count : GetLength());
}

CString CString::Mid(int first) const
{
    if (first < 0) first = 0;
    if (first >= GetLength()) return CString();
    return CString(m_text.c_str() + first, GetLength() - first);
}

CString CString::Right(int count) const
{
    if (count < 0) count = 0;
    if (count > GetLength()) count = GetLength();
    return CString(m_text.c_str() + GetLength() - count, count);
}

void CString::TrimLeft()
{
    size_t first = 0;
    while (first < m_text.size() && isspace(static_cast<unsigned char>(m_text[first]))) ++first;
    m_text.erase(0, first);
}

void CString::TrimRight()
{
    size_t end = m_text.size();
    while (end > 0 && isspace(static_cast<unsigned char>(m_text[end - 1]))) --end;
    m_text.erase(end);
}

char* CString::GetBuffer(int minLength)
{
    if (minLength > GetLength()) m_text.resize(static_cast<size_t>(minLength));
    return &m_text[0];
}

void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0) newLength = static_cast<int>(strlen(m_text.c_str()));
    m_text.resize(static_cast<size_t>(newLength));
}
