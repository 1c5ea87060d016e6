#include "app/CommandLine.h"

#include <cstring>

#include "app/Slots.h"

// The switches in the order of /?'s text. A later switch is one entry here, a member of
// SetupOptions and the slot of its line.
const SetupSwitch kSetupSwitches[] = {
    {"/D=", nullptr, &SetupOptions::folder, TRUE, SLOT_SWITCH_FOLDER},
    {"/?", &SetupOptions::help, nullptr, FALSE, SLOT_SWITCH_HELP},
};

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

char UpperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

int NameLength(const SetupSwitch& entry)
{
    return static_cast<int>(strlen(entry.name));
}

// The text begins with the switch's name, without regard to ASCII case. The
// command line is GB18030, whose trail bytes are never ASCII letters, blanks,
// quotes or slashes.
bool BeginsWithName(const CString& text, const SetupSwitch& entry)
{
    const int length = NameLength(entry);
    if (text.GetLength() < length) return false;
    for (int i = 0; i < length; ++i)
        if (UpperAscii(text[i]) != entry.name[i]) return false;
    return true;
}

// The switch that a token names, or null.
const SetupSwitch* FindSwitch(const CString& token)
{
    for (const SetupSwitch& entry : kSetupSwitches)
        if (BeginsWithName(token, entry) && (entry.value || token.GetLength() == NameLength(entry))) return &entry;
    return nullptr;
}

// A blank followed by a slash begins another switch: a Windows folder name holds no slash.
bool HoldsAnotherSwitch(const CString& value)
{
    for (int i = 0; i + 1 < value.GetLength(); ++i)
        if (IsBlank(value[i]) && value[i + 1] == '/') return true;
    return false;
}

// Stores a switch's value, or sets its flag; FALSE for an empty value.
BOOL Take(const SetupSwitch& entry, const CString& token, SetupOptions* options)
{
    if (!entry.value) {
        options->*entry.flag = TRUE;
        return TRUE;
    }
    CString value = token.Mid(NameLength(entry));
    if (entry.restOfLine) value.TrimRight();
    if (value.IsEmpty() || (entry.restOfLine && HoldsAnotherSwitch(value))) return FALSE;
    options->*entry.value = value;
    return TRUE;
}

}  // namespace

const char* SkipProgramName(const char* commandLine)
{
    const char* p = commandLine;
    if (*p == '"') {
        for (++p; *p && *p != '"'; ++p) {}
        if (*p) ++p;
    } else {
        while (*p && !IsBlank(*p)) ++p;
    }
    return p;
}

BOOL ParseSetupArguments(const char* arguments, SetupOptions* options, CString* refused)
{
    const char* p = arguments;
    for (;;) {
        while (IsBlank(*p)) ++p;
        if (!*p) return TRUE;
        // A switch that takes the rest of the line takes it as it stands, quotes included.
        const CString rest(p);
        for (const SetupSwitch& entry : kSetupSwitches) {
            if (!entry.restOfLine || !BeginsWithName(rest, entry)) continue;
            if (Take(entry, rest, options)) return TRUE;
            *refused = rest;
            refused->TrimRight();
            return FALSE;
        }
        // Any other argument runs to the next blank outside quotes, and loses its quotes.
        const char* end = p;
        CString token;
        for (bool quoted = false; *end && (quoted || !IsBlank(*end)); ++end) {
            if (*end == '"')
                quoted = !quoted;
            else
                token += *end;
        }
        *refused = CString(p, static_cast<int>(end - p));
        const SetupSwitch* entry = FindSwitch(token);
        if (!entry) return FALSE;
        // A quoted rest-of-line switch still has to be the last.
        const char* after = end;
        while (IsBlank(*after)) ++after;
        if (entry->restOfLine && *after) {
            *refused = CString(p);
            refused->TrimRight();
            return FALSE;
        }
        if (!Take(*entry, token, options)) return FALSE;
        refused->Empty();
        p = end;
    }
}

CString SwitchesText(const char* const* slots)
{
    CString text = slots[SLOT_SWITCHES];
    for (const SetupSwitch& entry : kSetupSwitches) {
        text += "\n";
        text += slots[entry.helpSlot];
    }
    return text;
}
