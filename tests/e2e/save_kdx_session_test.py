#!/usr/bin/python3
"""Save KDX at the real Zephlin_AP window on the simulated writer.

In English and in Chinese: Load File of the sample through the real file
dialog (and Select Area) fills the buffer, Save KDX asks for the file
through the program's save dialog, the request-form question is answered
with a Part No, the form view opens and is closed. The saved file passes
zephlin kdx-info and names the sample as its code file. In English a second
Save KDX is cancelled in the save dialog and logs "Cancel". Screenshots of
the question and of the form view in both languages go to the --shots
folder.
"""

import argparse
import os
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from buffer_session_test import TEXTS as LOAD_TEXTS, load_sample  # noqa: E402
from zephlin_window import Desktop, Session, StepTimeout  # noqa: E402

WHOLE_TEST_SECONDS = 240

# Load File's texts, and those of Save KDX.
TEXTS = {
    "en": {**LOAD_TEXTS["en"], "save": "Save KDX", "part_no": "Part No",
           "form": "KDX Request Form", "saved": "001 - Save KDX =>Pass",
           "cancelled": "002 - Save KDX =>Cancel"},
    "zh": {**LOAD_TEXTS["zh"], "save": "保存项目*.KDX", "part_no": "下单料号",
           "form": "客户需求单", "saved": "001 - 保存项目*.KDX =>成功",
           "cancelled": "002 - 保存项目*.KDX =>取消"},
}


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def other_window(window, known, timeout=20):
    """A top-level window of the program that is none of the known ones."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for index in range(window.app.get_child_count()):
            child = window.app.get_child_at_index(index)
            if child is None or any(child == seen for seen in known):
                continue
            if window._showing(child):
                return child
        time.sleep(0.1)
    raise StepTimeout("no new window of the program")


def save_through_dialog(window, texts, path):
    window.press(texts["save"])
    chooser = other_window(window, [window.window])
    time.sleep(0.5)
    window.desktop.run(["xdotool", "type", "--delay", "20", path], window.timeout)
    window.key("Return")
    return chooser


def session(desktop, program, zephlin, sample, folder, shots, language):
    texts = TEXTS[language]
    settings = {"LoadFilePath": os.path.dirname(sample) + "/"}
    if language == "zh":
        settings["Language"] = 1
    with Session(desktop, program, folder, settings=settings) as window:
        load_sample(window, texts, sample, shots, language)
        project = os.path.join(folder, f"saved-{language}.kdx")
        save_through_dialog(window, texts, project)

        question = other_window(window, [window.window])
        edit = window.wait_for(texts["part_no"], "text", root=question)
        edit.get_editable_text_iface().insert_text(0, "NB4-0042", len("NB4-0042"))
        window.screenshot(os.path.join(shots, f"form-question-{language}.png"), question)
        window.press(texts["ok"], root=question)

        view = window.dialog(texts["form"])
        time.sleep(0.5)
        window.screenshot(os.path.join(shots, f"form-view-{language}.png"), view)
        window.key("Escape")
        window.wait_for_log(lambda log: texts["saved"] in log, "Save KDX passing")
        expect(os.path.exists(project), f"{project} was not saved")
        info = subprocess.run([zephlin, "kdx-info", project], capture_output=True, text=True,
                              timeout=60)
        expect(info.returncode == 0, f"kdx-info refuses the saved project:\n{info.stdout}")
        code_file = "code file name    " + os.path.basename(sample) + "\n"
        expect(code_file in info.stdout, f"the project names another code file:\n{info.stdout}")

        if language == "en":
            window.press(texts["save"])
            other_window(window, [window.window])
            time.sleep(0.5)
            window.key("Escape")
            window.wait_for_log(lambda log: texts["cancelled"] in log, "Save KDX cancelled")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--program", required=True, help="the Zephlin_AP executable")
    parser.add_argument("--zephlin", required=True, help="the zephlin executable")
    parser.add_argument("--sample", required=True, help="an Intel HEX image for part 0")
    parser.add_argument("--shots", required=True, help="folder for the screenshots")
    arguments = parser.parse_args()
    os.makedirs(arguments.shots, exist_ok=True)

    def out_of_time(*_):
        raise TimeoutError(f"the session took longer than {WHOLE_TEST_SECONDS} s")

    signal.signal(signal.SIGALRM, out_of_time)
    signal.alarm(WHOLE_TEST_SECONDS)
    with tempfile.TemporaryDirectory(prefix="zephlin-kdx-") as folder, Desktop(folder) as desktop:
        for language in ("en", "zh"):
            os.makedirs(os.path.join(folder, language))
            session(desktop, arguments.program, arguments.zephlin,
                    os.path.abspath(arguments.sample), os.path.join(folder, language),
                    arguments.shots, language)
            print(f"{language} session: passed")
    print("2 passed, 0 failed")


if __name__ == "__main__":
    main()
