#include "tests/driver/UiDriver.h"

#include <tlhelp32.h>

#include <cstdio>
#include <vector>

#include "res/resource.h"
#include "tests/driver/WideText.h"

std::string WindowsPath(const std::string& path)
{
    if (path.empty() || path[0] != '/') return path;
    std::string windows = "Z:" + path;
    for (char& c : windows)
        if (c == '/') c = '\\';
    return windows;
}

namespace {

ULONGLONG CreationTime(HANDLE process)
{
    FILETIME created, exited, kernel, user;
    if (!process || !::GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
    return (static_cast<ULONGLONG>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

}  // namespace

DWORD FindChildProcess(const SetupProcess& parent)
{
    const ULONGLONG parentCreated = CreationTime(parent.Handle());
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    DWORD child = 0;
    for (BOOL more = ::Process32First(snapshot, &entry); more && !child; more = ::Process32Next(snapshot, &entry)) {
        if (entry.th32ParentProcessID != parent.Id() || entry.th32ProcessID == parent.Id()) continue;
        HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
        if (CreationTime(process) >= parentCreated) child = entry.th32ProcessID;
        if (process) ::CloseHandle(process);
    }
    ::CloseHandle(snapshot);
    return child;
}

DWORD WaitForChildProcess(const SetupProcess& parent, DWORD timeoutMs)
{
    for (DWORD start = ::GetTickCount();; ::Sleep(10)) {
        const BOOL parentEnded = !parent.IsRunning();
        if (DWORD child = FindChildProcess(parent)) return child;
        if (parentEnded || ::GetTickCount() - start > timeoutMs) return 0;
    }
}

std::string RegisteredUninstallCommand(const std::string& productName)
{
    const std::wstring key = Wide("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + productName);
    HKEY handle;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return "";
    wchar_t value[1024] = L"";
    DWORD size = sizeof(value) - sizeof(wchar_t);
    LONG result = ::RegQueryValueExW(handle, L"UninstallString", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
    ::RegCloseKey(handle);
    return result == ERROR_SUCCESS ? Narrow(value) : std::string();
}

SetupProcess::~SetupProcess()
{
    if (IsRunning()) Terminate();
    if (m_info.hProcess) ::CloseHandle(m_info.hProcess);
    if (m_info.hThread) ::CloseHandle(m_info.hThread);
}

BOOL SetupProcess::Start(const std::string& exePath, const std::string& arguments)
{
    std::string command = "\"" + exePath + "\"";
    if (!arguments.empty()) command += " " + arguments;
    std::wstring wide = Wide(command);
    std::vector<wchar_t> line(wide.begin(), wide.end());
    line.push_back(L'\0');
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    return ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &m_info);
}

BOOL SetupProcess::StartCommand(const std::string& commandLine)
{
    std::wstring wide = Wide(commandLine);
    std::vector<wchar_t> line(wide.begin(), wide.end());
    line.push_back(L'\0');
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    return ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &m_info);
}

BOOL SetupProcess::Attach(DWORD processId)
{
    m_info.hProcess = ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE, FALSE, processId);
    m_info.dwProcessId = processId;
    return m_info.hProcess != nullptr;
}

DWORD SetupProcess::WaitForExit(DWORD timeoutMs)
{
    if (!m_info.hProcess) return STILL_ACTIVE;
    if (::WaitForSingleObject(m_info.hProcess, timeoutMs) != WAIT_OBJECT_0) return STILL_ACTIVE;
    DWORD code = STILL_ACTIVE;
    ::GetExitCodeProcess(m_info.hProcess, &code);
    return code;
}

BOOL SetupProcess::IsRunning() const
{
    return m_info.hProcess && ::WaitForSingleObject(m_info.hProcess, 0) == WAIT_TIMEOUT;
}

void SetupProcess::Terminate()
{
    ::TerminateProcess(m_info.hProcess, 1);
    ::WaitForSingleObject(m_info.hProcess, 5000);
}

namespace {

// The control that holds a message box's text; no other window of ours has it.
const int kMessageBoxTextId = 0xFFFF;

struct TopLevelSearch {
    DWORD processId;
    int controlId;  // the window holds this control; 0: a message box
    HWND found;
};

bool IsDialogClass(HWND hwnd)
{
    char name[32] = "";
    ::GetClassNameA(hwnd, name, sizeof(name));
    return strcmp(name, "#32770") == 0;
}

BOOL CALLBACK FindTopLevel(HWND hwnd, LPARAM param)
{
    auto* search = reinterpret_cast<TopLevelSearch*>(param);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(hwnd, &owner);
    if (owner != search->processId || !::IsWindowVisible(hwnd) || !IsDialogClass(hwnd)) return TRUE;
    if (search->controlId == 0) {
        if (::GetDlgItem(hwnd, 1002) || !::GetDlgItem(hwnd, kMessageBoxTextId)) return TRUE;
    } else if (!::GetDlgItem(hwnd, search->controlId)) {
        return TRUE;
    }
    search->found = hwnd;
    return FALSE;
}

HWND FindTopLevelWindow(DWORD processId, int controlId)
{
    TopLevelSearch search = {processId, controlId, nullptr};
    ::EnumWindows(FindTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

struct ChildSearch {
    HWND parent;
    HWND found;
};

BOOL CALLBACK FindVisiblePage(HWND hwnd, LPARAM param)
{
    auto* search = reinterpret_cast<ChildSearch*>(param);
    if (::GetParent(hwnd) == search->parent && IsDialogClass(hwnd) && ::IsWindowVisible(hwnd)) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK FindMessageText(HWND hwnd, LPARAM param)
{
    auto* text = reinterpret_cast<std::string*>(param);
    char name[32] = "";
    ::GetClassNameA(hwnd, name, sizeof(name));
    if (_stricmp(name, "Static") != 0) return TRUE;
    std::string candidate = UiDriver::Text(hwnd);
    if (candidate.empty()) return TRUE;
    *text = candidate;
    return FALSE;
}

}  // namespace

HWND UiDriver::WaitForFrame(DWORD timeoutMs)
{
    DWORD start = ::GetTickCount();
    while (!(m_frame = FindTopLevelWindow(m_processId, 1002))) {
        if (::GetTickCount() - start > timeoutMs) return nullptr;
        ::Sleep(50);
    }
    return m_frame;
}

HWND UiDriver::WaitForWindowWith(int controlId, DWORD timeoutMs)
{
    DWORD start = ::GetTickCount();
    HWND found;
    while (!(found = FindTopLevelWindow(m_processId, controlId))) {
        if (::GetTickCount() - start >= timeoutMs) return nullptr;
        ::Sleep(30);
    }
    m_frame = found;
    return found;
}

HWND UiDriver::CurrentPage() const
{
    ChildSearch search = {m_frame, nullptr};
    ::EnumChildWindows(m_frame, FindVisiblePage, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

BOOL UiDriver::WaitForPageWith(int controlId, DWORD timeoutMs)
{
    DWORD start = ::GetTickCount();
    while (!PageControl(controlId)) {
        if (::GetTickCount() - start > timeoutMs) return FALSE;
        ::Sleep(30);
    }
    return TRUE;
}

BOOL UiDriver::IsFinishPageShown() const
{
    HWND page = CurrentPage();
    if (!page || !::GetDlgItem(page, IDC_FINISH_TEXT) || ::GetDlgItem(page, IDC_PATH_EDIT) ||
        ::GetDlgItem(page, IDC_PROGRESS))
        return FALSE;
    HWND finish = FrameControl(IDC_FINISH);
    return finish && ::IsWindowVisible(finish) && ::IsWindowEnabled(finish);
}

BOOL UiDriver::WaitForFinishPage(const SetupProcess& process, DWORD timeoutMs)
{
    DWORD start = ::GetTickCount();
    while (!IsFinishPageShown()) {
        if (!process.IsRunning() || ::GetTickCount() - start > timeoutMs) return FALSE;
        ::Sleep(30);
    }
    return TRUE;
}

HWND UiDriver::PageControl(int id) const
{
    HWND page = CurrentPage();
    return page ? ::GetDlgItem(page, id) : nullptr;
}

HWND UiDriver::FrameControl(int id) const
{
    return ::GetDlgItem(m_frame, id);
}

void UiDriver::Click(HWND button)
{
    ::PostMessageA(button, BM_CLICK, 0, 0);
}

void UiDriver::SetText(HWND control, const std::string& text)
{
    ::SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Wide(text).c_str()));
}

std::string UiDriver::Text(HWND window)
{
    wchar_t buffer[8192] = L"";
    LRESULT length = ::SendMessageW(window, WM_GETTEXT, sizeof(buffer) / sizeof(buffer[0]), reinterpret_cast<LPARAM>(buffer));
    return Narrow(std::wstring(buffer, length > 0 ? static_cast<size_t>(length) : 0));
}

BOOL UiDriver::IsChecked(HWND button)
{
    return ::SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void UiDriver::CloseFrame()
{
    ::PostMessageA(m_frame, WM_SYSCOMMAND, SC_CLOSE, 0);
}

namespace {

INPUT KeyInput(WORD virtualKey, WORD unicode, DWORD flags)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = unicode ? unicode : static_cast<WORD>(::MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = flags;
    return input;
}

}  // namespace

void UiDriver::PressKey(WORD virtualKey, BOOL shift, BOOL alt)
{
    std::vector<INPUT> inputs;
    if (alt) inputs.push_back(KeyInput(VK_MENU, 0, 0));
    if (shift) inputs.push_back(KeyInput(VK_SHIFT, 0, 0));
    inputs.push_back(KeyInput(virtualKey, 0, 0));
    inputs.push_back(KeyInput(virtualKey, 0, KEYEVENTF_KEYUP));
    if (shift) inputs.push_back(KeyInput(VK_SHIFT, 0, KEYEVENTF_KEYUP));
    if (alt) inputs.push_back(KeyInput(VK_MENU, 0, KEYEVENTF_KEYUP));
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void UiDriver::TypeText(const std::string& text)
{
    for (char c : text) {
        WORD unicode = static_cast<unsigned char>(c);
        INPUT inputs[2] = {KeyInput(0, unicode, KEYEVENTF_UNICODE),
                           KeyInput(0, unicode, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP)};
        ::SendInput(2, inputs, sizeof(INPUT));
    }
}

HWND UiDriver::FocusedWindow() const
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    DWORD thread = ::GetWindowThreadProcessId(m_frame, nullptr);
    return thread && ::GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

BOOL UiDriver::WaitForFocus(HWND window, DWORD timeoutMs) const
{
    DWORD start = ::GetTickCount();
    HWND topLevel = ::GetAncestor(window, GA_ROOT);
    while (FocusedWindow() != window || ::GetForegroundWindow() != topLevel) {
        // Without a window manager, Wine sometimes hands the keyboard to the desktop
        // when a message box goes while its owner is busy; a user would click the
        // window to get it back, and so does the driver.
        if (FocusedWindow() == window && ::GetForegroundWindow() == ::GetDesktopWindow()) ClickCaption(topLevel);
        if (::GetTickCount() - start > timeoutMs) return FALSE;
        ::Sleep(20);
    }
    return TRUE;
}

void UiDriver::ClickCaption(HWND topLevel)
{
    RECT rect;
    if (!::GetWindowRect(topLevel, &rect)) return;
    int x = (rect.left + rect.right) / 2;
    int y = rect.top + ::GetSystemMetrics(SM_CYFRAME) + ::GetSystemMetrics(SM_CYCAPTION) / 2;
    INPUT inputs[3] = {};
    for (INPUT& input : inputs) {
        input.type = INPUT_MOUSE;
        input.mi.dx = static_cast<LONG>(x * 65535 / (::GetSystemMetrics(SM_CXSCREEN) - 1));
        input.mi.dy = static_cast<LONG>(y * 65535 / (::GetSystemMetrics(SM_CYSCREEN) - 1));
    }
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
    inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(3, inputs, sizeof(INPUT));
}

int UiDriver::DefaultButtonId() const
{
    DWORD_PTR answer = 0;
    if (!::SendMessageTimeoutA(m_frame, DM_GETDEFID, 0, 0, SMTO_BLOCK, 5000, &answer)) return 0;
    return HIWORD(answer) == DC_HASDEFID ? LOWORD(answer) : 0;
}

MessageBoxSeen UiDriver::WaitForMessageBox(DWORD timeoutMs)
{
    MessageBoxSeen seen;
    DWORD start = ::GetTickCount();
    while (!(seen.window = FindTopLevelWindow(m_processId, 0))) {
        if (::GetTickCount() - start > timeoutMs) return seen;
        ::Sleep(30);
    }
    // The box's controls may still be in the making right after it shows.
    for (int i = 0; i < 50 && seen.text.empty(); ++i) {
        ::EnumChildWindows(seen.window, FindMessageText, reinterpret_cast<LPARAM>(&seen.text));
        if (seen.text.empty()) ::Sleep(20);
    }
    seen.caption = Text(seen.window);
    return seen;
}

BOOL UiDriver::Answer(const MessageBoxSeen& box, int buttonId)
{
    HWND button = ::GetDlgItem(box.window, buttonId);
    if (!button) return FALSE;
    Click(button);
    DWORD start = ::GetTickCount();
    while (::IsWindow(box.window) && ::IsWindowVisible(box.window)) {
        if (::GetTickCount() - start > 10000) return FALSE;
        ::Sleep(20);
    }
    Settle();
    return TRUE;
}

BOOL UiDriver::NoMessageBox(DWORD settleMs)
{
    ::Sleep(settleMs);
    return FindTopLevelWindow(m_processId, 0) == nullptr;
}

void UiDriver::Settle(DWORD ms)
{
    // A message sent to the frame returns only after the posted ones ahead of it.
    DWORD_PTR ignored;
    ::SendMessageTimeoutA(m_frame, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &ignored);
    ::Sleep(ms);
}

BOOL UiDriver::SaveScreenshot(const std::string& bmpPath)
{
    RECT rect;
    if (!::GetWindowRect(m_frame, &rect)) return FALSE;
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    ::GdiFlush();
    DWORD rowBytes = ((static_cast<DWORD>(width) * 3 + 3) & ~3u);
    DWORD imageBytes = rowBytes * static_cast<DWORD>(height);
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info.bmiHeader);
    file.bfSize = file.bfOffBits + imageBytes;
    BOOL ok = FALSE;
    if (FILE* out = fopen(bmpPath.c_str(), "wb")) {
        ok = fwrite(&file, sizeof(file), 1, out) == 1 && fwrite(&info.bmiHeader, sizeof(info.bmiHeader), 1, out) == 1 &&
             fwrite(bits, 1, imageBytes, out) == imageBytes;
        ok = fclose(out) == 0 && ok;
    }
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    return ok;
}
