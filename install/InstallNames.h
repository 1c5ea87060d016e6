// Fixed names of the installation engine: registry key paths and the product's file names.
#pragma once

// Parent of the key that the script's first line names (SOFTWARE\ProductDisplayName).
inline constexpr char kSoftwareKeyPath[] = "SOFTWARE";
// Key of the "Language" value.
inline constexpr char kProductKeyPath[] = "SOFTWARE\\Vardello Server";
// Parent of the product's entry in the system's list of installed programs.
inline constexpr char kUninstallKeyPath[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// The mutex that one installation or removal of the product holds while it runs, in
// the global namespace so that other sessions see it too.
inline constexpr wchar_t kRunLockName[] = L"Global\\Vardello Server setup";

// Registry values.
inline constexpr char kLanguageValue[] = "Language";
inline constexpr char kDisplayNameValue[] = "DisplayName";
inline constexpr char kUninstallStringValue[] = "UninstallString";

// Files in the install folder.
inline constexpr char kMainProgramName[] = "Optimization.exe";
inline constexpr char kUninstallerName[] = "uninstall.exe";
inline constexpr char kUninstallScriptName[] = "uninstall.ini";
