#!/usr/bin/python3
"""Off-Line Mode from the real Zephlin_AP window on the simulated writer.

In English and in Chinese: Load File of the sample through the real file
dialog (and Select Area) fills the buffer; Off-Line Mode with a max counter
typed into its dialog loads the writer ("Pass" in the Message panel); Read
Info from the dialog opened again shows that counter. Screenshots of both
dialogs in both languages go to the --shots folder.
"""

import argparse
import os
import signal
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from buffer_session_test import TEXTS as LOAD_TEXTS, load_sample  # noqa: E402
from operator_session_test import expect  # noqa: E402
from zephlin_window import Desktop, Session  # noqa: E402

WHOLE_TEST_SECONDS = 240

# Load File's texts, and those of Off-Line Mode and Read Info.
TEXTS = {
    "en": {**LOAD_TEXTS["en"], "offline": "Off-Line Mode", "setting": "Off-Line Mode setting",
           "counter": "Max Counter", "read": "Read Info", "info": "Read Info"},
    "zh": {**LOAD_TEXTS["zh"], "offline": "脱机模式", "setting": "脱机模式设置",
           "counter": "最大次数", "read": "读取设置", "info": "读取设置"},
}


def session(desktop, program, sample, folder, shots, language):
    texts = TEXTS[language]
    state = os.path.join(folder, "chip.state")
    settings = {"LoadFilePath": os.path.dirname(sample) + "/"}
    if language == "zh":
        settings["Language"] = 1
    with Session(desktop, program, folder, ["--writer=sim", "--sim-state", state],
                 settings=settings) as window:
        load_sample(window, texts, sample, shots, language)

        window.press(texts["offline"])
        dialog = window.dialog(texts["setting"])
        counter = window.wait_for(texts["counter"], "text", root=dialog)
        window.key("3", over=counter)
        expect(window.text_of(counter) == "3", f"the counter shows {window.text_of(counter)!r}")
        window.screenshot(os.path.join(shots, f"offline-mode-{language}.png"), dialog)
        window.press(texts["ok"], root=dialog)
        loaded = f"001 - {texts['offline']} =>{texts['pass']}"
        window.wait_for_log(lambda log: loaded in log, "Off-Line Mode")

        window.press(texts["offline"])
        dialog = window.dialog(texts["setting"])
        window.press(texts["read"], root=dialog)
        info = window.dialog(texts["info"])
        shown = window.text_of(window.wait_for(texts["counter"], "text", root=info))
        expect(shown == "3", f"Read Info shows the max counter {shown!r}")
        window.screenshot(os.path.join(shots, f"read-info-{language}.png"), info)
        window.key("Escape")
        window.key("Escape")
        read = f"002 - {texts['read']} =>{texts['pass']}"
        expect(read in window.log_text(), "Read Info did not pass")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--program", required=True, help="the Zephlin_AP executable")
    parser.add_argument("--sample", required=True, help="an Intel HEX image for part 0")
    parser.add_argument("--shots", required=True, help="folder for the screenshots")
    arguments = parser.parse_args()
    os.makedirs(arguments.shots, exist_ok=True)

    def out_of_time(*_):
        raise TimeoutError(f"the test took longer than {WHOLE_TEST_SECONDS} s")

    signal.signal(signal.SIGALRM, out_of_time)
    signal.alarm(WHOLE_TEST_SECONDS)
    with tempfile.TemporaryDirectory(prefix="zephlin-e2e-") as folder, Desktop(folder) as desktop:
        for language in ("en", "zh"):
            os.makedirs(os.path.join(folder, language))
            session(desktop, arguments.program, os.path.abspath(arguments.sample),
                    os.path.join(folder, language), arguments.shots, language)
            print(f"{language} session: passed")
    print("2 passed, 0 failed")


if __name__ == "__main__":
    main()
