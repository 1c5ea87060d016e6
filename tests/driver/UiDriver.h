// UiDriver: drives a running setup.exe from another process, as a user would:
// finds the frame and the visible page's controls by id, clicks, types, reads
// texts and states, answers message boxes, and takes screenshots.
#pragma once

#include <windows.h>

#include <string>

// A Windows path for a path given on the command line (Unix paths lie on Z:).
std::string WindowsPath(const std::string& path);


// The UninstallString registered for the product (GB18030), or empty.
std::string RegisteredUninstallCommand(const std::string& productName);

class SetupProcess {
public:
    SetupProcess() = default;
    SetupProcess(const SetupProcess&) = delete;
    SetupProcess& operator=(const SetupProcess&) = delete;
    ~SetupProcess();
    BOOL Start(const std::string& exePath, const std::string& arguments = std::string());
    // Starts a command line as it stands (a registered command, quoted as registered).
    BOOL StartCommand(const std::string& commandLine);
    // Follows a process that another one started; FALSE when it has ended already.
    BOOL Attach(DWORD processId);
    // Exit code once the process has ended within the time, else STILL_ACTIVE.
    DWORD WaitForExit(DWORD timeoutMs);
    BOOL IsRunning() const;
    void Terminate();
    DWORD Id() const { return m_info.dwProcessId; }
    HANDLE Handle() const { return m_info.hProcess; }

private:
    PROCESS_INFORMATION m_info = {};
};

// A process that the given one started, or 0. Only processes made after it count:
// Wine gives an ended process's number to new ones, and an older process may name
// that number as its parent.
DWORD FindChildProcess(const SetupProcess& parent);
// Waits until the given process has started another one (FindChildProcess); 0 when
// none came within the time.
DWORD WaitForChildProcess(const SetupProcess& parent, DWORD timeoutMs);

struct MessageBoxSeen {
    HWND window = nullptr;
    std::string caption;
    std::string text;
};

class UiDriver {
public:
    explicit UiDriver(DWORD processId) : m_processId(processId) {}

    // The wizard frame: the process's top-level dialog holding the page area.
    HWND WaitForFrame(DWORD timeoutMs);
    // Another program's window: the process's top-level dialog holding this control.
    // It takes the frame's place for FrameControl, Settle and SaveScreenshot.
    HWND WaitForWindowWith(int controlId, DWORD timeoutMs);
    HWND Frame() const { return m_frame; }
    // The page dialog that is visible inside the frame, or null.
    HWND CurrentPage() const;
    // Waits until the visible page holds a control with this id.
    BOOL WaitForPageWith(int controlId, DWORD timeoutMs);
    // The finish page, told by what only it has, on one look at the visible page:
    // its completion text, no path edit, no progress bar, and Finish shown and enabled.
    BOOL IsFinishPageShown() const;
    // Waits for the finish page; FALSE at once when the process has ended.
    BOOL WaitForFinishPage(const SetupProcess& process, DWORD timeoutMs);
    HWND PageControl(int id) const;
    HWND FrameControl(int id) const;

    // Clicks a button the way its owner sees a click (BM_CLICK, posted so that
    // a message box it opens does not block the driver).
    static void Click(HWND button);
    static void SetText(HWND control, const std::string& text);
    // Texts as GB18030, read and written with the wide functions.
    static std::string Text(HWND window);
    static BOOL IsChecked(HWND button);
    static BOOL IsEnabled(HWND window) { return ::IsWindowEnabled(window); }
    static BOOL IsVisible(HWND window) { return ::IsWindowVisible(window); }
    void CloseFrame();  // the close box of the caption bar

    // Real key presses, through the system's input queue (SendInput) to the
    // window that has the focus, as a user's keyboard makes them.
    static void PressKey(WORD virtualKey, BOOL shift = FALSE, BOOL alt = FALSE);
    static void TypeText(const std::string& text);  // ASCII text, one key event per character
    // The window that has the keyboard focus in the setup's user-interface thread, or null.
    HWND FocusedWindow() const;
    // Waits until the window has the focus and its top-level window is the
    // foreground window, so that key presses reach it.
    BOOL WaitForFocus(HWND window, DWORD timeoutMs) const;
    // A left click on a window's caption bar, which activates it.
    static void ClickCaption(HWND topLevel);
    // The frame's default button (DM_GETDEFID), or 0.
    int DefaultButtonId() const;

    // A message box of the process that appeared within the time.
    MessageBoxSeen WaitForMessageBox(DWORD timeoutMs);
    // Clicks a message box's button (IDOK, IDYES, IDNO ...) and waits until it is gone.
    BOOL Answer(const MessageBoxSeen& box, int buttonId);
    // No message box is showing (checked over a short settle time).
    BOOL NoMessageBox(DWORD settleMs = 300);

    // Saves the frame's screen area as a 24-bit BMP.
    BOOL SaveScreenshot(const std::string& bmpPath);

    // Lets the setup process handle what was posted to it.
    void Settle(DWORD ms = 150);

private:
    DWORD m_processId;
    HWND m_frame = nullptr;
};
