# Sourced by the tests written in bash. A test whose tool is missing on this
# machine is skipped with the reason, exit status 77 (these tests' CTest
# SKIP_RETURN_CODE), so that a plain ctest says what it could not run.
# scripts/test installs every tool and sets ZELMOR_TESTS_MUST_RUN=1: there a
# test that cannot run fails.

# skip REASON...
skip() {
  if [ "${ZELMOR_TESTS_MUST_RUN:-}" = 1 ]; then
    echo "FAIL: $* (ZELMOR_TESTS_MUST_RUN: every test must run)" >&2
    exit 1
  fi
  echo "SKIP: $*"
  exit 77
}

# needs COMMAND PACKAGE: skips the test unless COMMAND, from the Debian
# package PACKAGE, is on the path.
needs() {
  command -v "$1" >/dev/null 2>&1 || skip "no $1 (Debian's $2)"
}
