// temp_copy_tamperer <event prefix> <report file>: what an unelevated process of the
// same user could do to the setup's temporary payload copy. Until the event
// <prefix>-stop is set, and once more after that, it tries to open every VD*.tmp of
// the temporary folder that was not there when it started for writing, to rename it
// and to delete it. <prefix>-ready is set once it knows the files that were there.
// The report file gets "seen N written N renamed N deleted N".
#include <windows.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

std::wstring TempFolder()
{
    wchar_t folder[MAX_PATH + 1] = L"";
    ::GetTempPathW(MAX_PATH, folder);
    return folder;
}

std::set<std::wstring> TempCopies(const std::wstring& folder)
{
    std::set<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW((folder + L"VD*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        names.insert(found.cFileName);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return names;
}

HANDLE NamedEvent(const std::string& name)
{
    return ::CreateEventA(nullptr, TRUE, FALSE, name.c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: temp_copy_tamperer <event prefix> <report file>\n");
        return 2;
    }
    HANDLE stop = NamedEvent(std::string(argv[1]) + "-stop");
    HANDLE ready = NamedEvent(std::string(argv[1]) + "-ready");
    if (!stop || !ready) return 2;

    const std::wstring folder = TempFolder();
    const std::set<std::wstring> before = TempCopies(folder);
    ::SetEvent(ready);

    unsigned seen = 0, written = 0, renamed = 0, deleted = 0;
    for (bool last = false; !last;) {
        last = ::WaitForSingleObject(stop, 0) == WAIT_OBJECT_0;
        for (const std::wstring& name : TempCopies(folder)) {
            if (before.count(name)) continue;
            ++seen;
            const std::wstring path = folder + name, moved = path + L".moved";
            HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, 0, nullptr);
            if (file != INVALID_HANDLE_VALUE) {
                ++written;
                ::CloseHandle(file);
            }
            if (::MoveFileW(path.c_str(), moved.c_str())) {
                ++renamed;
                ::MoveFileW(moved.c_str(), path.c_str());
            }
            if (::DeleteFileW(path.c_str())) ++deleted;
        }
    }

    FILE* report = fopen(argv[2], "w");
    if (!report) return 2;
    fprintf(report, "seen %u written %u renamed %u deleted %u\n", seen, written, renamed, deleted);
    return fclose(report) == 0 ? 0 : 2;
}
