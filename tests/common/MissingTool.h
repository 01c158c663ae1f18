#pragma once
// A check that cannot run for want of something this machine lacks (Qt's
// translations) is skipped with the reason, and the program then ends with
// 77, which CTest reports as a skip (the test's SKIP_RETURN_CODE): a plain
// ctest says what it could not run. scripts/test installs everything and
// sets ZELMOR_TESTS_MUST_RUN=1: there the check fails instead.

#include <QTest>
#include <QtGlobal>

inline bool &toolWasMissing()
{
    static bool missing = false;
    return missing;
}

// Qt Test's exit code (the number of failures), or 77 when nothing failed
// but a check was skipped for a missing tool.
inline int exitCodeWithSkips(int failures)
{
    return failures == 0 && toolWasMissing() ? 77 : failures;
}

#define ZELMOR_SKIP_MISSING(reason)                                                                \
    do {                                                                                           \
        if (qEnvironmentVariableIntValue("ZELMOR_TESTS_MUST_RUN") == 1)                            \
            QFAIL(reason " (ZELMOR_TESTS_MUST_RUN: every test must run)");                         \
        toolWasMissing() = true;                                                                   \
        QSKIP(reason);                                                                             \
    } while (false)
