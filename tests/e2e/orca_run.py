#!/usr/bin/python3
"""Starts Debian's Orca for an end-to-end test, as /usr/bin/orca would, but:

- libatspi's time limit for a call to an application raised from 800 ms:
  on a busy machine a live application misses 800 ms, and Orca then takes
  its objects for dead and goes quiet;
- speech through silent_speech (beside this file), braille and sounds off;
- its settings in the given folder, never the user's;
- its debug log, with every "SPEECH OUTPUT" line, written to the given
  file a line at a time, so that a test can read it while Orca runs;
- no search for other Orca processes of the same user: each test has its
  own D-Bus session and X server, and another test's Orca is no concern.

Usage: orca_run.py PREFS_DIR LOG_FILE
Environment: ORCA_ATSPI_TIMEOUT_MS (default 10000).
"""

import os
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def main():
    if len(sys.argv) != 3:
        sys.stderr.write("usage: orca_run.py PREFS_DIR LOG_FILE\n")
        return 2
    prefs, log = sys.argv[1], sys.argv[2]

    # The second figure is the time an application has to answer its
    # first call; libatspi's own default is 15 s.
    timeout = int(os.environ.get("ORCA_ATSPI_TIMEOUT_MS", "10000"))
    Atspi.set_timeout(timeout, max(timeout, 15000))

    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

    from orca import debug

    debug.debugLevel = debug.LEVEL_INFO
    debug.eventDebugLevel = debug.LEVEL_OFF
    debug.debugFile = open(log, "w", buffering=1, encoding="utf-8")

    from orca import orca

    manager = orca.getSettingsManager()
    if not manager:
        sys.stderr.write("orca_run.py: Orca has no settings manager\n")
        return 1
    manager.activate(
        prefs,
        {
            "enableSpeech": True,
            "speechServerFactory": "silent_speech",
            "speechFactoryModules": ["silent_speech"],
            "speechServerInfo": None,
            "enableBraille": False,
            "enableSound": False,
        },
    )
    return orca.main()


if __name__ == "__main__":
    sys.exit(main())
