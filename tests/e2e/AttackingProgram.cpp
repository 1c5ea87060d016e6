#include "tests/e2e/AttackingProgram.h"

#include "tests/e2e/E2eOptions.h"
#include "tests/e2e/InstalledState.h"

AttackingProgram::~AttackingProgram()
{
    if (m_stop) ::CloseHandle(m_stop);
    if (m_ready) ::CloseHandle(m_ready);
}

::testing::AssertionResult AttackingProgram::Start(const std::string& program, const std::string& moreArguments)
{
    const std::string prefix = "vd-" + m_name + "-" + std::to_string(::GetCurrentProcessId());
    m_stop = ::CreateEventA(nullptr, TRUE, FALSE, (prefix + "-stop").c_str());
    m_ready = ::CreateEventA(nullptr, TRUE, FALSE, (prefix + "-ready").c_str());
    if (!m_stop || !m_ready) return ::testing::AssertionFailure() << "no events";
    ::ResetEvent(m_stop);
    ::ResetEvent(m_ready);
    m_report = theOptions.workDir + "\\" + m_name + "-report.txt";
    ::DeleteFileA(m_report.c_str());
    std::string arguments = prefix + " \"" + m_report + "\"";
    if (!moreArguments.empty()) arguments += " " + moreArguments;
    if (!m_process.Start(program, arguments)) return ::testing::AssertionFailure() << "cannot start " << program;
    if (::WaitForSingleObject(m_ready, kFirstWindowTimeoutMs) != WAIT_OBJECT_0)
        return ::testing::AssertionFailure() << "the " << m_name << " did not get ready";
    return ::testing::AssertionSuccess();
}

std::string AttackingProgram::Stop()
{
    ::SetEvent(m_stop);
    EXPECT_EQ(0u, m_process.WaitForExit(kStepTimeoutMs)) << "the " << m_name << " did not end";
    std::string text;
    EXPECT_TRUE(ReadFileBytes(m_report, &text));
    return text;
}
