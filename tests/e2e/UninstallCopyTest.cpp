// The uninstaller's copy in the temporary folder against another process of the same
// user, and DLLs planted where the uninstaller and its copy run.
#include <aclapi.h>
#include <sddl.h>

#include <algorithm>
#include <set>

#include "tests/driver/WideText.h"
#include "tests/e2e/AttackingProgram.h"
#include "tests/e2e/PlantedDlls.h"
#include "tests/e2e/UninstallFixture.h"

namespace {

std::string TempFolder()
{
    char temp[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, temp);
    return temp;
}

// The names in folder (ending in a backslash) that match pattern.
std::set<std::string> Names(const std::string& folder, const char* pattern, bool folders)
{
    std::set<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = ::FindFirstFileA((folder + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if (((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) == folders) names.insert(found.cFileName);
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);
    return names;
}

// The files that the marker DLL left: one for each load.
std::set<std::string> Markers()
{
    return Names(Narrow(kMarkerFolder) + "\\", "*", false);
}

void ForgetMarkers()
{
    for (const std::string& name : Markers()) ::DeleteFileA((Narrow(kMarkerFolder) + "\\" + name).c_str());
}

void PlantMarkerDllsIn(const std::string& folder, std::vector<std::string>* planted)
{
    for (const wchar_t* name : kPlantedDllNames) {
        const std::string path = folder + Narrow(name);
        ASSERT_TRUE(::CopyFileW(Wide(theOptions.markerDll).c_str(), Wide(path).c_str(), FALSE)) << path;
        planted->push_back(path);
    }
}

const DWORD kRightsToChange = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA | FILE_WRITE_ATTRIBUTES |
                              FILE_DELETE_CHILD | DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL |
                              MAXIMUM_ALLOWED;

std::string SidText(PSID sid)
{
    char* text = nullptr;
    if (!::ConvertSidToStringSidA(sid, &text)) return "?";
    std::string result = text;
    ::LocalFree(text);
    return result;
}

bool RunningOnWine()
{
    HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}

// Only Administrators and SYSTEM may change what is at path, whatever its folder
// would pass on. Wine keeps no descriptor of a file: it makes one from the Unix mode,
// the Unix user (Wine's user) as the owner, all rights for the owner and SYSTEM and an
// entry for Everyone from the mode's bits for others. What it can show is that nobody
// else may change it and that Everyone has nothing, so the mode came from the
// uninstaller's descriptor (a folder made without one gives Everyone reading).
void ExpectOnlyAdministratorsAndSystemMayChange(const std::string& path)
{
    SCOPED_TRACE(path);
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR security = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::GetNamedSecurityInfoW(Wide(path).c_str(), SE_FILE_OBJECT,
                                                     OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner,
                                                     nullptr, &dacl, nullptr, &security));
    const bool wine = RunningOnWine();
    std::set<std::string> mayChange = {"S-1-5-18", "S-1-5-32-544"};
    if (wine) {
        mayChange = {SidText(owner), "S-1-5-18"};
    } else {
        SECURITY_DESCRIPTOR_CONTROL control = 0;
        DWORD revision = 0;
        ASSERT_TRUE(::GetSecurityDescriptorControl(security, &control, &revision));
        EXPECT_TRUE(control & SE_DACL_PROTECTED) << "the temporary folder's rights are inherited";
        EXPECT_EQ("S-1-5-32-544", SidText(owner)) << "the owner may change the rights";
    }
    ASSERT_TRUE(dacl) << "a null DACL lets everybody in";
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        ACE_HEADER* ace = nullptr;
        ASSERT_TRUE(::GetAce(dacl, i, reinterpret_cast<void**>(&ace)));
        if (ace->AceType == ACCESS_DENIED_ACE_TYPE) continue;
        ASSERT_EQ(ACCESS_ALLOWED_ACE_TYPE, ace->AceType) << "entry " << i;
        auto* allowed = reinterpret_cast<ACCESS_ALLOWED_ACE*>(ace);
        const std::string sid = SidText(&allowed->SidStart);
        if (!wine) {
            EXPECT_FALSE(ace->AceFlags & INHERITED_ACE) << sid;
        }
        if (allowed->Mask & kRightsToChange) {
            EXPECT_TRUE(mayChange.count(sid)) << sid << " may change it";
        }
        EXPECT_NE("S-1-1-0", sid) << "Everyone may use it";
    }
    ::LocalFree(security);
}

struct AttackReport {
    unsigned seen = 0, written = 0, renamed = 0, deleted = 0, planted = 0;
};

AttackReport StopAttacker(AttackingProgram& attacker)
{
    AttackReport report;
    const std::string text = attacker.Stop();
    EXPECT_EQ(5, sscanf(text.c_str(), "seen %u written %u renamed %u deleted %u planted %u", &report.seen,
                        &report.written, &report.renamed, &report.deleted, &report.planted))
        << text;
    return report;
}

class UninstallCopyTest : public UninstallTestBase {
protected:
    void SetUp() override
    {
        UninstallTestBase::SetUp();
        ForgetMarkers();
    }
};

TEST_F(UninstallCopyTest, AnotherProcessOfTheUserCannotChangeTheCopyOrItsFolder)
{
    Install();
    const std::string temp = TempFolder();
    const std::set<std::string> foldersBefore = Names(temp, "VDU*", true);
    AttackingProgram attacker("attacker");
    ASSERT_TRUE(attacker.Start(theOptions.attacker, "\"" + theOptions.markerDll + "\""));

    UninstallRun uninstall;
    ASSERT_TRUE(uninstall.AnswerYesAndFollow(uninstall.Start(RegisteredUninstallCommand())));
    ASSERT_TRUE(uninstall.WaitForDialog(IDC_RESULT_TEXT)) << "no result dialog";
    // Its last round runs while the copy shows its result.
    const AttackReport report = StopAttacker(attacker);

    EXPECT_EQ(uninstall_texts::kSucceeded, uninstall.FinishWithResult());

    EXPECT_GT(report.seen, 0u) << "the copy's folder was there to be tried";
    EXPECT_EQ(0u, report.written) << "another process opened the copy or its folder for writing";
    EXPECT_EQ(0u, report.renamed) << "another process renamed the copy or its folder";
    EXPECT_EQ(0u, report.deleted) << "another process deleted the copy or its folder";
    EXPECT_TRUE(Markers().empty()) << "a DLL planted beside the copy was loaded";
    // Windows lets nobody but Administrators and SYSTEM add a file to the copy's folder;
    // Wine does not check rights, so the attacker's DLLs land there. That is all the
    // count says here, and it is 0 on Windows.
    printf("DLLs planted beside the copy: %u\n", report.planted);
    ExpectNothingLeft(ProposedFolder() + "\\");
    EXPECT_FALSE(FolderExists(ProposedFolder()));

    // What Windows enforces and Wine does not: only Administrators and SYSTEM may
    // write the copy's folder and the copy.
    std::set<std::string> made = Names(temp, "VDU*", true);
    for (const std::string& name : foldersBefore) made.erase(name);
    ASSERT_EQ(1u, made.size()) << "the copy's folder";
    const std::string folder = temp + *made.begin();
    const std::set<std::string> copies = Names(folder + "\\", "VDU*.exe", false);
    ASSERT_EQ(1u, copies.size()) << "the copy";
    const std::string copy = folder + "\\" + *copies.begin();
    for (const std::string& path : {folder, copy}) ExpectOnlyAdministratorsAndSystemMayChange(path);
    // Both go at the next restart, the folder after the copy.
    const std::vector<std::string> atRestart = FilesRemovedAtRestart();
    const auto copyAt = std::find(atRestart.begin(), atRestart.end(), copy);
    EXPECT_TRUE(copyAt != atRestart.end()) << copy << " stays in the temporary folder";
    EXPECT_TRUE(std::find(copyAt, atRestart.end(), folder) != atRestart.end()) << folder << " stays";

    for (const wchar_t* name : kPlantedDllNames) ::DeleteFileW(Wide(folder + "\\" + Narrow(name)).c_str());
}

TEST_F(UninstallCopyTest, DllsPlantedBesideTheUninstallerAndInTheTemporaryFolderAreNotLoaded)
{
    HMODULE marker = ::LoadLibraryW(Wide(theOptions.markerDll).c_str());
    ASSERT_TRUE(marker);
    ::FreeLibrary(marker);
    ASSERT_EQ(1u, Markers().size()) << "the marker DLL notes no load";
    ForgetMarkers();

    Install();
    // Wine takes its own DLL for most of these names whatever lies beside a program, so
    // here this mostly guards the programs' own loads; on Windows it guards them all.
    std::vector<std::string> planted;
    PlantMarkerDllsIn(ProposedFolder() + "\\", &planted);
    PlantMarkerDllsIn(TempFolder(), &planted);

    UninstallRun uninstall;
    ASSERT_TRUE(uninstall.AnswerYesAndFollow(uninstall.Start(RegisteredUninstallCommand())));
    // The DLLs are not the installation's: the install folder's question comes.
    HWND question = uninstall.WaitForDialog(IDC_FOLDER_KEEP);
    ASSERT_TRUE(question) << "no question about the install folder";
    uninstall.Press(question, IDC_FOLDER_REMOVE);
    EXPECT_EQ(uninstall_texts::kSucceeded, uninstall.FinishWithResult());

    EXPECT_TRUE(Markers().empty()) << "a planted DLL was loaded: " << *Markers().begin();
    EXPECT_FALSE(FolderExists(ProposedFolder()));
    for (const std::string& path : planted) ::DeleteFileW(Wide(path).c_str());
}

}  // namespace
