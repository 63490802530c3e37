#!/usr/bin/python3
"""An operator's day at the real Zephlin_AP window, from Load File on.

In English: Load File of the sample through the real file dialog, Select
Area accepted as proposed, Auto with its default steps passing, Save Buffer
into a file that must equal the sample's image (as zephlin hex2bin makes
it), Insert ISP-code with the built-in code on top of it. In Chinese: the
same load, Insert ISP-code and Auto. Each step is checked in the Message
panel and on the page's information fields.

Screenshots of Load File's dialog, Select Area and Insert ISP-code, in both
languages, go to the --shots folder.
"""

import argparse
import os
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from operator_session_test import expect, without_times  # noqa: E402
from zephlin_window import Desktop, Session  # noqa: E402

WHOLE_TEST_SECONDS = 240

TEXTS = {
    "en": {"load": "Load File", "area": "Select Insert Area", "ok": "OK", "auto": "Auto",
           "run": "Run", "save": "Save Buffer", "isp": "Insert ISP-code", "pass": "Pass",
           "path": "File Path", "size": "Buffer Size", "end": "Auto ======>End",
           "erase": "WholeChip Erase", "blank": "Blank Check", "program": "Program",
           "verify": "Verify", "options": "Write Options"},
    "zh": {"load": "打开文件", "area": "选择插入区域", "ok": "确定", "auto": "自动", "run": "执行",
           "save": "保存数据", "isp": "插入ISP代码", "pass": "成功", "path": "文件路径",
           "size": "缓冲区大小", "end": "自动 ======>End", "erase": "整片擦除",
           "blank": "空检测", "program": "编程", "verify": "校验", "options": "写选项"},
}


def entries(window):
    return without_times(window.log_text())


def load_sample(window, texts, sample, shots, language):
    """Load File through its dialog and Select Area, both photographed."""
    window.press(texts["load"])
    dialog = window.dialog(texts["load"])
    window.screenshot(os.path.join(shots, f"load-file-{language}.png"), dialog)
    window.choose_file(texts["load"], sample, "Open")
    area = window.dialog(texts["area"])
    window.screenshot(os.path.join(shots, f"select-area-{language}.png"), area)
    window.press(texts["ok"], root=area)
    header = f"000 - {texts['load']} =>{texts['pass']}\n"
    window.wait_for_log(lambda log: without_times(log).startswith(header), "Load File")
    shown = window.text_of(window.find(texts["path"], "text"))
    expect(shown == sample, f"File Path shows {shown!r}, not the sample's path")


def auto_passes(window, texts, number):
    window.press(texts["auto"])
    dialog = window.dialog(texts["auto"])
    window.press(texts["run"], root=dialog)
    window.wait_for_log(lambda log: texts["end"] in log, "the end of the Auto sequence",
                        timeout=60)
    window.key("Escape")
    log = entries(window)
    steps = "".join(f"       {texts[step]} =>{texts['pass']}\n"
                    for step in ("erase", "blank", "program", "verify", "options"))
    expected = f"{number:03d} - {texts['auto']} ======>Start\n{steps}         {texts['end']}\n"
    expect(expected in log, f"the Auto run did not pass:\n{log}")


def insert_isp(window, texts, shots, language, number):
    window.press(texts["isp"])
    dialog = window.dialog(texts["isp"])
    window.screenshot(os.path.join(shots, f"insert-isp-{language}.png"), dialog)
    window.press(texts["ok"], root=dialog)
    entry = f"{number:03d} - {texts['isp']} =>{texts['pass']}\n"
    window.wait_for_log(lambda log: entry in without_times(log), "Insert ISP-code")
    shown = window.text_of(window.find(texts["path"], "text"))
    expect(shown == "Default ISP (Mixed file)", f"File Path shows {shown!r} after the insertion")


def english_session(desktop, program, sample, image, folder, shots):
    texts = TEXTS["en"]
    settings = {"LoadFilePath": os.path.dirname(sample) + "/"}
    with Session(desktop, program, folder, ["--writer=sim"], settings=settings) as window:
        load_sample(window, texts, sample, shots, "en")
        size = window.text_of(window.find(texts["size"], "text"))
        expect(size == str(len(image)), f"Buffer Size shows {size}, the image has {len(image)}")
        auto_passes(window, texts, 1)

        saved = os.path.join(folder, "saved.bin")
        window.press(texts["save"])
        window.choose_file(texts["save"], saved, "Save")
        window.wait_for_log(lambda log: f"002 - {texts['save']} =>Pass" in log, "Save Buffer")
        with open(saved, "rb") as written:
            expect(written.read() == image, "the saved file differs from the sample's image")

        insert_isp(window, texts, shots, "en", 3)
        window.key("Escape")
        status = window.wait_for_exit()
        expect(status == 0, f"Zephlin_AP ended with status {status}")


def chinese_session(desktop, program, sample, folder, shots):
    texts = TEXTS["zh"]
    settings = {"Language": 1, "LoadFilePath": os.path.dirname(sample) + "/"}
    with Session(desktop, program, folder, ["--writer=sim"], settings=settings) as window:
        load_sample(window, texts, sample, shots, "zh")
        insert_isp(window, texts, shots, "zh", 1)
        auto_passes(window, texts, 2)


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
    sample = os.path.abspath(arguments.sample)
    with tempfile.TemporaryDirectory(prefix="zephlin-e2e-") as folder, Desktop(folder) as desktop:
        image_path = os.path.join(folder, "expected.bin")
        subprocess.run([arguments.zephlin, "hex2bin", sample, image_path], check=True,
                       timeout=60, stdout=subprocess.DEVNULL)
        with open(image_path, "rb") as expected:
            image = expected.read()
        for language in ("en", "zh"):
            os.makedirs(os.path.join(folder, language))
        english_session(desktop, arguments.program, sample, image, os.path.join(folder, "en"),
                        arguments.shots)
        print("English session: passed")
        chinese_session(desktop, arguments.program, sample, os.path.join(folder, "zh"),
                        arguments.shots)
        print("Chinese session: passed")
    print("2 passed, 0 failed")


if __name__ == "__main__":
    main()
