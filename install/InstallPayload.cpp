// The installation run: registration, the payload's files, their script lines and
// the shortcuts, synchronously on the user-interface thread.
#include "install/InstallProgress.h"

#include "app/InstallContext.h"
#include "archive/PayloadArchive.h"
#include "framework/CWinApp.h"
#include "framework/WidePath.h"
#include "install/EntryName.h"
#include "install/FilePause.h"
#include "install/InstallNames.h"
#include "install/PayloadCopy.h"
#include "install/PayloadNames.h"
#include "install/Registration.h"
#include "install/UninstallScript.h"
#include "install/WriteAll.h"
#include "res/resource.h"

// Recorded for removal after the payload's files, whether or not they exist.
static const char* const kRemovalNames[] = {"SpecsList.ini", "Optimize.ini", kUninstallScriptName};
static const DWORD kPauseAfterFileMs = 10;

static HANDLE CreateTargetFile(const char* path)
{
    return ::CreateFileW(CWidePath(path), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Lets Windows see that the wizard is alive between two files, without taking input.
static void ShowAlive()
{
    MSG message;
    ::PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
}

// Writes one entry to its target file as the reader inflates it, a piece at a time, so
// that no entry is held whole. Before the first byte it shows the file on the page and
// creates it, in the order of the page's progress protocol.
class CEntryFileWriter : public CEntrySink {
public:
    CEntryFileWriter(IInstallProgress& page, const CPayloadArchive& archive, int position)
        : m_page(page), m_archive(archive), m_position(position)
    {
    }
    CEntryFileWriter(const CEntryFileWriter&) = delete;
    CEntryFileWriter& operator=(const CEntryFileWriter&) = delete;
    ~CEntryFileWriter() { Close(); }

    BOOL OnEntryStart(const CString& entryName, int, int) override
    {
        const CString name = EntryNameAsText(entryName, m_archive.IsEntryNameUtf8());
        m_bFolder = IsFolderEntryName(name);
        if (m_bFolder) return TRUE;  // its data is read and dropped, as ever
        // A name that would leave the install folder fails like a file that cannot be created.
        if (!IsEntryNameInsideFolder(name)) return Refuse();
        m_target = theContext.installFolder + name;
        CString label;
        label.Format("%s%s", theContext.slots[SLOT_COPY_FILE], static_cast<const char*>(m_target));
        m_page.ShowPosition(m_position);
        m_page.ShowFileLabel(label);
        m_file = CreateTargetFile(m_target);
        return m_file != INVALID_HANDLE_VALUE ? TRUE : Refuse();
    }

    BOOL OnEntryData(const BYTE* data, int length) override
    {
        if (m_bFolder) return TRUE;
        return WriteAll(m_file, data, static_cast<DWORD>(length)) ? TRUE : Refuse();
    }

    BOOL Close()
    {
        if (m_file == INVALID_HANDLE_VALUE) return TRUE;
        BOOL closed = ::CloseHandle(m_file);
        m_file = INVALID_HANDLE_VALUE;
        return closed;
    }

    // The reader failed after some pieces were written (a CRC that does not match): the
    // file goes, so that a damaged entry leaves nothing, as when it was read whole first.
    void Discard()
    {
        Close();
        if (!m_target.IsEmpty()) ::DeleteFileW(CWidePath(m_target));
    }

    BOOL IsFolder() const { return m_bFolder; }
    // The run stopped the read itself: a bad name, or a file that could not be written.
    BOOL IsRefused() const { return m_bRefused; }
    const CString& Target() const { return m_target; }

private:
    BOOL Refuse()
    {
        m_bRefused = TRUE;
        return FALSE;
    }

    IInstallProgress& m_page;
    const CPayloadArchive& m_archive;
    int m_position;
    CString m_target;
    HANDLE m_file = INVALID_HANDLE_VALUE;
    BOOL m_bFolder = FALSE;
    BOOL m_bRefused = FALSE;
};

static BOOL RunInstallation(IInstallProgress& progress)
{
    const char* product = theContext.productDisplayName;
    const CString& folder = theContext.installFolder;

    RegisterUninstallEntry();
    if (!WriteDisplayNameLine(kUninstallKeyPath, product) || !WriteUninstallStringLine(kUninstallKeyPath, product) ||
        !WriteRegistryKeyLine(kUninstallKeyPath, product))
        return FALSE;

    // Declared first, so that the reader is closed before the copy it reads.
    CPayloadCopy copy;
    if (!copy.Create(IDR_PAYLOAD)) return FALSE;

    CPayloadArchive archive;
    archive.Close();
    if (!archive.OpenDescriptor(copy.Descriptor())) return FALSE;

    const int count = archive.GetEntryCount();
    if (count < 0) {
        // A payload whose entries cannot be counted installs nothing: not a success.
        AfxMessageBox(archive.GetErrorText(), MB_OK, 0);
        return FALSE;
    }
    // Names that cannot be written as they stand fail the run before its first file.
    switch (CheckPayloadNames(archive, count, folder)) {
    case NAMES_UNREADABLE:
        AfxMessageBox(archive.GetErrorText(), MB_OK, 0);
        return FALSE;
    case NAMES_REFUSED:
        return FALSE;
    case NAMES_INSTALLABLE:
        break;
    }
    progress.SetEntryCount(count);
    CFilePause pause(kPauseAfterFileMs);

    for (int position = 0; position < count; ++position) {
        CEntryFileWriter writer(progress, archive, position);
        if (!archive.ReadEntry(position, writer)) {
            if (writer.IsRefused()) return FALSE;
            writer.Discard();
            progress.DrawAll();
            AfxMessageBox(archive.GetErrorText(), MB_OK, 0);
            return FALSE;
        }
        if (writer.IsFolder()) continue;
        if (!writer.Close() || !WriteFileLine(writer.Target())) return FALSE;
        // What the file changed on the page is drawn inside its pause, not before it,
        // and a large next entry is inflated meanwhile.
        pause.Start();
        if (position + 1 < count) archive.PrefetchEntry(position + 1);
        progress.DrawInPause();
        ShowAlive();
        pause.Finish();
    }

    archive.Close();
    copy.Delete();

    for (const char* removalName : kRemovalNames)
        if (!WriteFileLine(folder, removalName)) return FALSE;
    if (!WriteFolderLine(folder.Left(folder.GetLength() - 1))) return FALSE;

    progress.ShowFileLabel(theContext.slots[SLOT_CREATING_LINKS]);
    progress.DrawAll();
    CreateShortcuts();
    return TRUE;
}

// The script is the only record for removal: it is on the disk before the finish page
// shows, and a run whose script lost a line has failed.
BOOL InstallPayload(IInstallProgress& progress)
{
    BOOL installed = RunInstallation(progress);
    BOOL recorded = FlushUninstallScript();
    return installed && recorded;
}
