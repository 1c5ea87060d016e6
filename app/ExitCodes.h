// The exit codes of setup.exe and uninstall.exe, for the wizard as for an unattended
// run; the README's table for administrators lists the same.
#pragma once

enum ExitCode {
    EXIT_CODE_INSTALLED = 0,     // the finish page was reached (or /?'s text was shown)
    EXIT_CODE_CANCELLED = 1,     // Cancel, then Yes
    EXIT_CODE_FAILED = 2,        // the run failed, or a switch was unknown or malformed
    EXIT_CODE_ANOTHER_RUN = 1618,  // another installation or removal of the product runs: retry later
};
