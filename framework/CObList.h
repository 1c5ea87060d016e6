// CObject and CObList: an ordered list of object pointers that owns nothing.
#pragma once

#include <cstdlib>

class CObject {
public:
    virtual ~CObject() = default;
};

// The pointers live in a block of its own (not std::vector), so that setup.exe
// carries none of the standard library's container code.
class CObList {
public:
    CObList() = default;
    CObList(const CObList&) = delete;
    CObList& operator=(const CObList&) = delete;
    ~CObList() { free(m_items); }

    void AddTail(CObject* object)
    {
        if (m_count == m_capacity) {
            int capacity = m_capacity ? m_capacity * 2 : 8;
            void* grown = realloc(m_items, sizeof(CObject*) * static_cast<size_t>(capacity));
            if (grown == nullptr) abort();
            m_items = static_cast<CObject**>(grown);
            m_capacity = capacity;
        }
        m_items[m_count++] = object;
    }
    int GetCount() const { return m_count; }
    CObject* GetAt(int index) const
    {
        return index >= 0 && index < GetCount() ? m_items[index] : nullptr;
    }
    CObject* GetHead() const { return GetAt(0); }
    CObject* GetTail() const { return GetAt(GetCount() - 1); }
    // Index of the first occurrence from the head, or -1.
    int Find(const CObject* object) const
    {
        for (int i = 0; i < GetCount(); ++i)
            if (m_items[i] == object) return i;
        return -1;
    }

private:
    CObject** m_items = nullptr;
    int m_count = 0;
    int m_capacity = 0;
};
