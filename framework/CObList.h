// CObject and CObList: an ordered list of object pointers that owns nothing.
#pragma once

#include <vector>

class CObject {
public:
    virtual ~CObject() = default;
};

class CObList {
public:
    void AddTail(CObject* object) { m_items.push_back(object); }
    int GetCount() const { return static_cast<int>(m_items.size()); }
    CObject* GetAt(int index) const
    {
        return index >= 0 && index < GetCount() ? m_items[static_cast<size_t>(index)] : nullptr;
    }
    CObject* GetHead() const { return GetAt(0); }
    CObject* GetTail() const { return GetAt(GetCount() - 1); }
    // Index of the first occurrence from the head, or -1.
    int Find(const CObject* object) const
    {
        for (int i = 0; i < GetCount(); ++i)
            if (m_items[static_cast<size_t>(i)] == object) return i;
        return -1;
    }

private:
    std::vector<CObject*> m_items;
};
