// What the user must see, as code page 936 bytes, stated independently of the program's tables.
#pragma once

namespace expected {
extern const char kTitle[];
extern const char kBack[];
extern const char kNext[];
extern const char kCancel[];
extern const char kFinish[];
extern const char kWelcome[];
extern const char kLicencePrompt[];
extern const char kAccept[];
extern const char kDecline[];
extern const char kMustAccept[];
extern const char kCancelQuestion[];
extern const char kDestinationTitle[];
extern const char kPathMissingQuestion[];
extern const char kInvalidPath[];
extern const char kSetupFailed[];
extern const char kCompleteTitle[];
extern const char kCompleteText[];
extern const char kProgressTitle[];
extern const char kCopyFile[];
extern const char kProductName[];
extern const char kSwitches[];
extern const char kUnknownSwitch[];
extern const char kAnotherRun[];
}  // namespace expected
