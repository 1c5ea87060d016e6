// The installation run: registration, the payload's files, their script lines and
// the shortcuts, synchronously on the progress page.
#include "wizard/pages/ProgressPage.h"

#include "app/InstallContext.h"
#include "archive/PayloadArchive.h"
#include "framework/CWinApp.h"
#include "framework/WidePath.h"
#include "install/EntryName.h"
#include "install/FilePause.h"
#include "install/InstallNames.h"
#include "install/Registration.h"
#include "install/UninstallScript.h"
#include "res/resource.h"

// Recorded for removal after the payload's files, whether or not they exist.
static const char* const kRemovalNames[] = {"SpecsList.ini", "Optimize.ini", kUninstallScriptName};
static const char kTempFilePrefix[] = "VD";
static const DWORD kPauseAfterFileMs = 10;

// Writes all bytes and closes; FALSE when the file cannot be created or written in full.
static BOOL WriteWholeFile(const char* path, const void* bytes, DWORD size)
{
    HANDLE file = ::CreateFileW(CWidePath(path), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                nullptr);
    if (file == INVALID_HANDLE_VALUE) return FALSE;
    DWORD written = 0;
    BOOL wrote = ::WriteFile(file, bytes, size, &written, nullptr) && written == size;
    BOOL closed = ::CloseHandle(file);
    return wrote && closed;
}

BOOL ExtractResourceToFile(UINT resourceId, const CString& path)
{
    HMODULE module = ::GetModuleHandleA(nullptr);
    HRSRC resource = ::FindResourceA(module, MAKEINTRESOURCEA(resourceId & 0xFFFF), "FILE");
    if (!resource) return FALSE;
    const void* bytes = ::LockResource(::LoadResource(module, resource));
    return bytes && WriteWholeFile(path, bytes, ::SizeofResource(module, resource));
}

// Lets Windows see that the wizard is alive between two files, without taking input.
static void ShowAlive()
{
    MSG message;
    ::PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
}

// The script is the only record for removal: it is on the disk before the finish page
// shows, and a run whose script lost a line has failed.
BOOL CProgressPage::InstallPayload()
{
    BOOL installed = RunInstallation();
    BOOL recorded = FlushUninstallScript();
    return installed && recorded;
}

BOOL CProgressPage::RunInstallation()
{
    KillTimer(IDT_PROGRESS_START);
    const char* product = theContext.productDisplayName;
    const CString& folder = theContext.installFolder;

    RegisterUninstallEntry();
    if (!WriteDisplayNameLine(kUninstallKeyPath, product) || !WriteUninstallStringLine(kUninstallKeyPath, product) ||
        !WriteRegistryKeyLine(kUninstallKeyPath, product))
        return FALSE;

    CString tempFolder, tempFile;
    AfxGetTempPath(&tempFolder);
    AfxGetTempFileName(tempFolder, kTempFilePrefix, &tempFile);
    if (!ExtractResourceToFile(IDR_PAYLOAD, tempFile)) return FALSE;

    CPayloadArchive archive;
    archive.Close();
    if (!archive.Open(tempFile)) return FALSE;

    int count = archive.GetEntryCount();
    if (count < 0) {
        // A payload whose entries cannot be counted installs nothing: not a success.
        AfxMessageBox(archive.GetErrorText(), MB_OK, 0);
        return FALSE;
    }
    const short entryCount = static_cast<short>(count);
    m_progress.SetRange(0, entryCount);
    CFilePause pause(kPauseAfterFileMs);

    for (short position = 0; position < entryCount; ++position) {
        BYTE* data = nullptr;
        int size = 0, isFile = 0;
        CString entryName;
        if (!archive.GetEntry(position, &data, &size, &isFile, entryName)) {
            AfxMessageBox(archive.GetErrorText(), MB_OK, 0);
            return FALSE;
        }
        const CString name = EntryNameAsText(entryName, archive.IsEntryNameUtf8());
        if (IsFolderEntryName(name)) continue;
        // A name that would leave the install folder fails like a file that cannot be created.
        if (!IsEntryNameInsideFolder(name)) return FALSE;

        CString target = folder + name;
        CString label;
        label.Format("%s%s", theContext.slots[SLOT_COPY_FILE], static_cast<const char*>(target));
        ShowPosition(position);
        ShowFileLabel(label);
        if (!WriteWholeFile(target, data, static_cast<DWORD>(size)) || !WriteFileLine(target)) return FALSE;
        pause.Wait();
        ShowAlive();
    }

    archive.Close();
    ::DeleteFileW(CWidePath(tempFile));

    for (const char* removalName : kRemovalNames)
        if (!WriteFileLine(folder, removalName)) return FALSE;
    if (!WriteFolderLine(folder.Left(folder.GetLength() - 1))) return FALSE;

    ShowFileLabel(theContext.slots[SLOT_CREATING_LINKS]);
    CreateShortcuts();
    return TRUE;
}
