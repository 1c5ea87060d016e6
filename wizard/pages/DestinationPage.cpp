#include "wizard/pages/DestinationPage.h"

#include "app/InstallContext.h"
#include "framework/CWinApp.h"
#include "framework/ShellFunctions.h"
#include "framework/WidePath.h"
#include "install/InstallNames.h"
#include "install/PayloadNames.h"
#include "install/Registration.h"
#include "install/UninstallScript.h"
#include "install/UninstallScriptFile.h"
#include "res/resource.h"
#include "wizard/ControlTexts.h"
#include "wizard/pages/FolderText.h"

static const char kDefaultFolderFormat[] = "D:\\Program Files\\%s";
static const char kBrowseTitle[] = "Select foder";

static const ControlText kTexts[] = {
    {IDC_HEADER_TITLE, SLOT_DESTINATION_TITLE},
    {IDC_HEADER_TEXT, SLOT_DESTINATION_TEXT},
    {IDC_CHECK_LIST_LABEL, SLOT_AUTOLOAD_LABEL},
    {IDC_PATH_LABEL, SLOT_PATH_LABEL},
};

enum FolderState { FOLDER_MISSING, FOLDER_EXISTS, FOLDER_IS_FILE };

static FolderState StateOf(const char* path)
{
    DWORD attributes = ::GetFileAttributesW(CWidePath(path));
    if (attributes == INVALID_FILE_ATTRIBUTES) return FOLDER_MISSING;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? FOLDER_EXISTS : FOLDER_IS_FILE;
}

CDestinationPage::CDestinationPage() : CWizardPage(IDD_DESTINATION_PAGE) {}

void CDestinationPage::DoDataExchange(CDataExchange* pDX)
{
    CWizardPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_HEADER_TITLE, m_title);
    DDX_Control(pDX, IDC_HEADER_TEXT, m_text);
}

BOOL CDestinationPage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    StyleHeading(m_title, HEADER_TITLE_COLOR);
    m_text.SetTransparent(TRUE);
    AlignHeaderText(m_title, m_text);
    SetControlTexts(*this, kTexts);
    CString folder;
    folder.Format(kDefaultFolderFormat, theContext.productDisplayName);
    if (!theContext.proposedFolder.IsEmpty()) folder = theContext.proposedFolder;
    SetDlgItemText(IDC_PATH_EDIT, folder);
    return TRUE;
}

BOOL CDestinationPage::OnCommand(int id, int notifyCode)
{
    if (id == IDC_BROWSE && notifyCode == BN_CLICKED) {
        OnBrowse();
        return TRUE;
    }
    return CWizardPage::OnCommand(id, notifyCode);
}

BOOL CDestinationPage::OnPaint()
{
    PaintHeaderBand();
    return TRUE;
}

void CDestinationPage::OnBrowse()
{
    IMalloc* allocator = nullptr;
    if (FAILED(ShellGetMalloc(&allocator))) return;

    wchar_t chosen[MAX_PATH] = L"";
    const CWideText title(kBrowseTitle);
    BROWSEINFOW browse = {};
    CWinApp* app = AfxGetApp();
    browse.hwndOwner = app && app->m_pMainWnd ? app->m_pMainWnd->m_hWnd : nullptr;
    browse.pszDisplayName = chosen;
    browse.lpszTitle = title;
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_RETURNFSANCESTORS;
    LPITEMIDLIST item = ShellBrowseForFolder(&browse);
    if (item) {
        if (ShellGetPathFromIDList(item, chosen))
            SetDlgItemText(IDC_PATH_EDIT, ProposeBrowsedFolder(TextFromWide(chosen), theContext.productDisplayName));
        allocator->Free(item);
    }
    allocator->Release();
}

int CDestinationPage::RefusePath(const char* message)
{
    if (message) MessageBox(message, theContext.messageCaption, MB_OK | MB_ICONERROR);
    HWND edit = GetDlgItem(IDC_PATH_EDIT);
    ::SetFocus(edit);
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    ::SendMessageW(edit, EM_SCROLLCARET, 0, 0);
    return PAGE_STAY;
}

int CDestinationPage::GetNextPage()
{
    CString folder;
    if (!NormalizeFolderText(GetDlgItemText(IDC_PATH_EDIT), &folder))
        return RefusePath(theContext.slots[SLOT_INVALID_PATH]);
    // Refused before anything is created: a folder whose paths would be too long, or
    // whose uninstall entry could not hold its command, cannot be installed in full.
    if (!InstallationFitsFolder(folder + "\\")) return RefusePath(theContext.slots[SLOT_INVALID_PATH]);

    FolderState state = StateOf(folder);
    if (state == FOLDER_IS_FILE) return RefusePath(theContext.slots[SLOT_INVALID_PATH]);
    if (state == FOLDER_MISSING) {
        CString question;
        question.Format("%s\n\n%s", static_cast<const char*>(folder), theContext.slots[SLOT_CREATE_PATH_QUESTION]);
        if (MessageBox(question, theContext.messageCaption, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return RefusePath(nullptr);
        AfxCreateFolderPath(folder + "\\");
        if (StateOf(folder) != FOLDER_EXISTS) {
            AfxMessageBox("Could not create folder:\n" + folder, MB_OK);
            return RefusePath(nullptr);
        }
    }
    // Without its script nothing of the installation could be removed later.
    if (!FixInstallFolder(folder)) return RefusePath(theContext.slots[SLOT_INVALID_PATH]);
    return CWizardPage::GetNextPage();
}

// The point of no return: the folder is fixed and its uninstall script opened.
BOOL CDestinationPage::FixInstallFolder(const CString& folder)
{
    const CString installFolder = folder + "\\";
    if (!OpenUninstallScript(installFolder)) return FALSE;
    theContext.installFolder = installFolder;
    WriteLanguageValue(static_cast<UINT>(theContext.codePage));
    WriteRegistryKeyLine(kSoftwareKeyPath, theContext.productDisplayName);
    return TRUE;
}
