// LanguageTable: the three built-in string tables (100 slots of 256 bytes) and their compile-time builder.
#pragma once

#include <cstddef>
#include <initializer_list>

#include "app/Slots.h"

const int CODE_PAGE_SIMPLIFIED_CHINESE = 936;
const int CODE_PAGE_TRADITIONAL_CHINESE = 950;

// Slot k is bytes 256*k to 256*k+255: a zero-terminated text, zero bytes after it.
struct LanguageTable {
    char slots[SLOT_COUNT][SLOT_SIZE];
};

extern const LanguageTable kSimplifiedChineseTable;   // code page 936
extern const LanguageTable kTraditionalChineseTable;  // code page 950
extern const LanguageTable kEnglishTable;             // ASCII

// One entry of a table's source: the slot number beside its text.
struct SlotText {
    template <std::size_t N>
    constexpr SlotText(int slotNumber, const char (&literal)[N])
        : slot(slotNumber), text(literal), length(static_cast<int>(N) - 1)
    {
        static_assert(N <= SLOT_SIZE, "a slot text holds at most 255 bytes");
    }

    int slot;
    const char* text;
    int length;
};

// Not constexpr on purpose: reaching it while a table is built stops the compilation.
inline void SlotListedTwice() {}

constexpr LanguageTable MakeLanguageTable(const SlotText* first, const SlotText* last)
{
    LanguageTable table{};
    for (const SlotText* entry = first; entry != last; ++entry) {
        char* slot = table.slots[entry->slot];
        if (slot[0] != 0)
            SlotListedTwice();
        for (int i = 0; i < entry->length; ++i)
            slot[i] = entry->text[i];
    }
    return table;
}

constexpr LanguageTable MakeLanguageTable(std::initializer_list<SlotText> entries)
{
    return MakeLanguageTable(entries.begin(), entries.end());
}

// The built-in tables are filled from their texts at start-up, so that their zero
// bytes take no room in the program file; the compiler checks the texts first.
template <std::size_t N>
constexpr bool IsValidTable(const SlotText (&entries)[N])
{
    return MakeLanguageTable(entries, entries + N).slots[0][SLOT_SIZE - 1] == 0;
}
LanguageTable FillLanguageTable(const SlotText* first, const SlotText* last);
template <std::size_t N>
LanguageTable FillLanguageTable(const SlotText (&entries)[N])
{
    return FillLanguageTable(entries, entries + N);
}
