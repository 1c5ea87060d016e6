// A second program beside a run, doing what an unelevated process of the same user
// could: started before the run with "<event prefix> <report file> [more]", it sets
// <prefix>-ready once it knows what was there before, and after <prefix>-stop it
// makes one more round and writes its counts into the report file.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/driver/UiDriver.h"

class AttackingProgram {
public:
    // name: what the events and the report file are called after.
    explicit AttackingProgram(const std::string& name) : m_name(name) {}
    ~AttackingProgram();
    AttackingProgram(const AttackingProgram&) = delete;
    AttackingProgram& operator=(const AttackingProgram&) = delete;

    ::testing::AssertionResult Start(const std::string& program, const std::string& moreArguments = std::string());
    // The report's text, once the program has ended.
    std::string Stop();

private:
    std::string m_name;
    SetupProcess m_process;
    HANDLE m_stop = nullptr;
    HANDLE m_ready = nullptr;
    std::string m_report;
};
