#pragma once
// A failed check ends the fuzzer's run as a crash, with the reason, so that
// libFuzzer keeps the input that broke a rule and not only one that crashed.
#include <cstdio>
#include <cstdlib>
#include <string>

// The note, when there is one, tells the state that broke the rule.
[[noreturn]] inline void FuzzCheckFailed(const char* file, int line, const char* condition,
                                         const std::string& note = {}) {
    std::fprintf(stderr, "%s:%d: check failed: %s%s%s\n", file, line, condition, note.empty() ? "" : "; ",
                 note.c_str());
    std::abort();
}

#define FUZZ_CHECK(condition)                                                  \
    do {                                                                       \
        if (!(condition)) FuzzCheckFailed(__FILE__, __LINE__, #condition);     \
    } while (false)

#define FUZZ_CHECK_NOTE(condition, note)                                       \
    do {                                                                       \
        if (!(condition)) FuzzCheckFailed(__FILE__, __LINE__, #condition, note); \
    } while (false)
