#!/usr/bin/python3
"""Off-Line Mode from the real Zephlin_AP window on the simulated writer.

Dump Target fills the buffer; Off-Line Mode with a max counter typed into its
dialog loads the writer ("Pass" in the Message panel); Read Info from the
dialog opened again shows that counter. Screenshots of both dialogs go to
the --shots folder.
"""

import argparse
import os
import signal
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from zephlin_window import Desktop, Session  # noqa: E402

WHOLE_TEST_SECONDS = 120


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def session(desktop, program, folder, shots):
    state = os.path.join(folder, "chip.state")
    with Session(desktop, program, folder, ["--writer=sim", "--sim-state", state]) as window:
        window.press("Dump Target")
        window.wait_for_log(lambda log: "Dump Target =>Pass" in log, "Dump Target")

        window.press("Off-Line Mode")
        dialog = window.dialog("Off-Line Mode setting")
        counter = window.wait_for("Max Counter", "text", root=dialog)
        window.key("3", over=counter)
        expect(window.text_of(counter) == "3", f"the counter shows {window.text_of(counter)!r}")
        window.screenshot(os.path.join(shots, "offline-mode-en.png"), dialog)
        window.press("OK", root=dialog)
        window.wait_for_log(lambda log: "001 - Off-Line Mode =>Pass" in log, "Off-Line Mode")

        window.press("Off-Line Mode")
        dialog = window.dialog("Off-Line Mode setting")
        window.press("Read Info", root=dialog)
        info = window.dialog("Read Info")
        shown = window.text_of(window.wait_for("Max Counter", "text", root=info))
        expect(shown == "3", f"Read Info shows the max counter {shown!r}")
        window.screenshot(os.path.join(shots, "read-info-en.png"), info)
        window.key("Escape")
        window.key("Escape")
        expect("002 - Read Info =>Pass" in window.log_text(), "Read Info did not pass")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--program", required=True, help="the Zephlin_AP executable")
    parser.add_argument("--shots", required=True, help="folder for the screenshots")
    arguments = parser.parse_args()
    os.makedirs(arguments.shots, exist_ok=True)

    def out_of_time(*_):
        raise TimeoutError(f"the test took longer than {WHOLE_TEST_SECONDS} s")

    signal.signal(signal.SIGALRM, out_of_time)
    signal.alarm(WHOLE_TEST_SECONDS)
    with tempfile.TemporaryDirectory(prefix="zephlin-e2e-") as folder, Desktop(folder) as desktop:
        session(desktop, arguments.program, folder, arguments.shots)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
