#include "tests/e2e/WindowsKind.h"

#include <cstdlib>
#include <cstring>

#include "tests/e2e/ExpectedTexts.h"

namespace {

// Names compare as Windows compares them, regardless of case. The proposal lies on
// drive D: on both kinds for now; the all-users folders are the same on both.
const char kCommonPrograms[] = "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs";
const char kCommonDesktop[] = "C:\\Users\\Public\\Desktop";

const WindowsKind kKinds[] = {
    {"win32", FALSE, "D:\\Program Files", "SOFTWARE\\",
     "C:\\Program Files", "C:\\Program Files\\Common Files",
     "C:\\Windows\\System32", "C:\\Windows\\System32", "",
     kCommonPrograms, kCommonDesktop},
    {"win64", TRUE, "D:\\Program Files", "SOFTWARE\\WOW6432Node\\",
     "C:\\Program Files (x86)", "C:\\Program Files (x86)\\Common Files",
     "C:\\Windows\\System32", "C:\\Windows\\SysWOW64", "C:\\Program Files",
     kCommonPrograms, kCommonDesktop},
};

}  // namespace

const WindowsKind& ThisWindows()
{
    const char* name = std::getenv("SETUP_WINEARCH");
    for (const WindowsKind& kind : kKinds)
        if (name && std::strcmp(name, kind.name) == 0) return kind;
    return kKinds[0];
}

std::string ProposedParent()
{
    return ThisWindows().proposedParent;
}

std::string ProposedFolder()
{
    return ProposedParent() + "\\" + expected::kProductName;
}

std::string KeyFor64BitTools(const std::string& softwareKeyPath)
{
    const size_t software = std::strlen("SOFTWARE\\");
    return ThisWindows().softwareFor64BitTools + softwareKeyPath.substr(software);
}
