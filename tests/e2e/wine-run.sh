#!/usr/bin/env bash
# Starts the Windows build (ZELMOR_EXE) under Wine in the current directory,
# in this process, so that the caller's process id is the program's.
exec wine "$ZELMOR_EXE" "$@"
