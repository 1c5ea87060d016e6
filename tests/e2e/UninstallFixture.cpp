#include "tests/e2e/UninstallFixture.h"

#include "tests/driver/WideText.h"

void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    HANDLE file = ::CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file) << path;
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

std::vector<std::string> Lines(const std::string& script)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = script.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(script.substr(start, end - start));
    return lines;
}

std::string Script(const std::string& folder)
{
    std::string script;
    EXPECT_TRUE(ReadFileBytes(folder + "uninstall.ini", &script)) << "no script in " << folder;
    return script;
}

void SetMachineValue(const std::string& keyPath, const char* name, const std::string& value)
{
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                               nullptr, &key, nullptr));
    ::RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>(value.size() + 1));
    ::RegCloseKey(key);
}

void UninstallTestBase::Install(const std::string& folder)
{
    SetupRun run;
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.ToDestination());
    run.NextWithFolder(folder);
    MessageBoxSeen box = run.ui.WaitForMessageBox(3000);
    if (box.window) {
        ASSERT_TRUE(run.ui.Answer(box, IDYES));
    }
    ASSERT_TRUE(run.WaitForFinishPage(60000)) << "the installation did not reach the finish page";
    UiDriver::Click(run.ui.FrameControl(IDC_FINISH));
    ASSERT_EQ(0u, run.process.WaitForExit(kStepTimeoutMs));
}

void UninstallTestBase::ExpectNothingLeft(const std::string& folder)
{
    for (const char* name : kPayloadFiles) EXPECT_FALSE(FileExists(folder + name)) << name;
    EXPECT_FALSE(FileExists(folder + "uninstall.ini"));
    EXPECT_FALSE(FolderExists(GroupFolder()));
    EXPECT_FALSE(FileExists(DesktopLink()));
    EXPECT_FALSE(MachineKeyExists(std::string("SOFTWARE\\") + expected::kProductName));
    EXPECT_FALSE(MachineKeyExists(UninstallKey()));
    EXPECT_FALSE(MachineKeyExists(kProductKeyPath));
    // Nor where a 64-bit tool looks for them.
    EXPECT_FALSE(MachineKeyExists(KeyFor64BitTools(UninstallKey()), KEY_WOW64_64KEY));
    EXPECT_FALSE(MachineKeyExists(KeyFor64BitTools(kProductKeyPath), KEY_WOW64_64KEY));
}
