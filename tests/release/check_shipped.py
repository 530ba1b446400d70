#!/usr/bin/env python3
"""Checks what ships: the example's result, and the release zip itself.

  check_shipped.py example --source-dir DIR --ellfoci EXE --preview EXE
                   [--emulator CMD]
      runs the command on examples/JWC_TEMP.TXT in a fresh folder, as the
      host would: the result must be examples/expected/JWC_TEMP.TXT byte for
      byte, and the preview's picture of the two must be docs/example.svg

  check_shipped.py guides --source-dir DIR --version V
      checks the two user guides and the change history as the zip ships
      them, from their sources: what they must mention (each option with its
      default is tests/check_options_documented.py's, from the command's own
      table), lines of at most 80 columns, the Japanese line-break rules (no
      word split across a line end, a blank between kana or kanji and Latin
      letters or digits) and the Japanese guide's terms; the history's
      versions, newest first, the newest the one shipped

  check_shipped.py guide-rules
      feeds lines that break each of those rules, and lines that keep them,
      through the checks: each rule must catch what it is for

  check_shipped.py zip --source-dir DIR --version V --zip ZIP --sums SUMS
                   --exe EXE --preview-exe EXE --objdump OBJDUMP
                   [--emulator CMD]
      unpacks the zip into a fresh folder and checks its entries (all in
      one top folder ellfoci-V), the guides' and the change history's
      encoding, line ends and text as above, the licence, the checksum, that the executables are the ones built, their
      imports, version resources, application manifests, declared Windows
      version and fixed time stamps, that packing the same files again gives
      the same bytes, and then runs the unpacked executables (under the
      emulator) on the shipped example as above: the file a user downloads
      is the file that is tested
"""
import argparse
import calendar
import hashlib
import os
import re
import struct
import subprocess
import sys
import tempfile
import unicodedata
import xml.etree.ElementTree as ET
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "packaging"))
import make_release  # noqa: E402
import run_binary  # noqa: E402

read = make_release.read

# The entries inside the zip's one top folder.
ENTRIES = [
    "ellfoci.exe",
    "ellfoci-preview.exe",
    "README-ja.txt",
    "README-en.txt",
    "CHANGES.txt",
    "LICENSE.txt",
    "examples/JWC_TEMP.TXT",
    "examples/JWC_TEMP.svg",
]
SYSTEM_DLLS = {"kernel32.dll", "msvcrt.dll"}
AUTHORS = "the ellfoci authors"
# The oldest Windows the executables run on, as their PE headers must
# declare it: Vista, 6.0 (the C runtime imports GetTickCount64).
WINDOWS_VERSION = (6, 0)
# The manifest's supportedOS ids: Vista, 7, 8, 8.1, and 10 and 11.
SUPPORTED_OS = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}",
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",
}
RT_VERSION = 16
RT_MANIFEST = 24
ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPAT = "{urn:schemas-microsoft-com:compatibility.v1}"


class Checks:
    """Collects failures, so that one run shows all of them."""

    def __init__(self):
        self.failures = []

    def expect(self, ok, what):
        if not ok:
            self.failures.append(what)
        return ok

    def done(self, title):
        for f in self.failures:
            print("FAIL:", f)
        if not self.failures:
            print("ok:", title)
        return 1 if self.failures else 0


def first_difference(a, b):
    n = next((i for i in range(min(len(a), len(b))) if a[i] != b[i]), min(len(a), len(b)))
    return "first difference at byte %d: %r vs %r" % (n, a[n:n + 40], b[n:n + 40])


def check_run(checks, ellfoci, preview, emulator, example, expected, picture):
    """Runs ellfoci beside a copy of the example, then the preview on the
    two, each in a fresh folder."""
    with tempfile.TemporaryDirectory(prefix="ellfoci-shipped-") as scratch:
        run = os.path.join(scratch, "run")
        os.mkdir(run)
        with open(os.path.join(run, "JWC_TEMP.TXT"), "wb") as f:
            f.write(example)
        status, out, err = run_binary.run(ellfoci, emulator, [], run)
        checks.expect(status == 0 and out == b"" and err == b"",
                      "ellfoci: status %d, stdout %r, stderr %r" % (status, out, err))
        checks.expect(sorted(os.listdir(run)) == ["JWC_TEMP.TXT"],
                      "ellfoci left %s" % sorted(os.listdir(run)))
        result = read(os.path.join(run, "JWC_TEMP.TXT"))
        checks.expect(result == expected,
                      "the example's result differs from examples/expected/JWC_TEMP.TXT: "
                      + first_difference(result, expected))

        draw = os.path.join(scratch, "draw")
        os.mkdir(draw)
        with open(os.path.join(draw, "BEFORE.TXT"), "wb") as f:
            f.write(example)
        with open(os.path.join(draw, "AFTER.TXT"), "wb") as f:
            f.write(result)
        status, out, err = run_binary.run(preview, emulator, ["BEFORE.TXT", "AFTER.TXT", "out.svg"],
                                          draw)
        checks.expect(status == 0 and err == b"",
                      "ellfoci-preview: status %d, stderr %r" % (status, err))
        svg = os.path.join(draw, "out.svg")
        drawn = read(svg) if os.path.exists(svg) else b""
        checks.expect(drawn == picture,
                      "the preview's picture differs from the shipped one: "
                      + first_difference(drawn, picture))


# Where each guide's quick start begins and ends.
QUICK_START = {"README-ja.txt": ("■ 1. クイックスタート", "■ 2. "),
               "README-en.txt": ("1. Quick start", "2. What the command draws")}
# The files its step 3 copies into the test folder, from the unpacked folder.
QUICK_START_FILES = ["ellfoci.exe", "ellfoci-preview.exe", "examples/JWC_TEMP.TXT"]


def section_lines(text, first, last):
    """The lines of a guide's section: from the line that starts with its
    heading `first` (a heading stands at a line's start, the contents'
    entries are set in) up to the one that starts with `last`, or the end;
    None where there is no such heading."""
    lines = text.splitlines()
    start = next((n for n, line in enumerate(lines) if line.startswith(first)), None)
    if start is None:
        return None
    end = next((n for n in range(start + 1, len(lines)) if lines[n].startswith(last)), len(lines))
    return lines[start:end]


def run_batch(folder, lines, emulator):
    """Runs lines as a batch file in folder, in the Command Prompt of the
    system the executables are for (Wine's cmd under the emulator). Returns
    the lines it printed, each stripped, and its standard error."""
    with open(os.path.join(folder, "steps.bat"), "wb") as f:
        f.write(b"".join(line.encode("ascii") + b"\r\n" for line in ["@echo off"] + lines))
    proc = subprocess.run(run_binary.emulator_list(emulator) + ["cmd", "/c", "steps.bat"],
                          cwd=folder, stdin=subprocess.DEVNULL, capture_output=True, timeout=300)
    said = [line.strip() for line in proc.stdout.replace(b"\r\n", b"\n").split(b"\n")]
    return said, proc.stderr.replace(b"\r\n", b"\n").decode("ascii", "replace")


def quick_start_commands(text, name):
    """The command lines of the guide's quick start, as a user types them:
    the lines set in under its steps."""
    lines = section_lines(text, *QUICK_START[name]) or []
    return [line.strip() for line in lines if line.startswith(" " * 9) and line.strip()]


def check_quick_start(checks, name, text, folder, emulator, expected, picture):
    """Follows the guide's quick start in a Command Prompt of the system the
    executables are for (Wine's cmd under the emulator): its three files in a
    fresh test folder, then its command lines as a batch file. The run must
    print 0 for %ERRORLEVEL%, leave the example's result in JWC_TEMP.TXT, the
    original in BEFORE.TXT, and draw the shipped picture."""
    commands = quick_start_commands(text, name)
    checks.expect(any(c.startswith("ellfoci.exe") for c in commands) and
                  "echo %ERRORLEVEL%" in commands,
                  "%s: the quick start has no run and no echo %%ERRORLEVEL%%: %s" % (name, commands))
    with tempfile.TemporaryDirectory(prefix="ellfoci-quick-start-") as test:
        for rel in QUICK_START_FILES:
            with open(os.path.join(test, os.path.basename(rel)), "wb") as f:
                f.write(read(os.path.join(folder, rel)))
        said, _ = run_batch(test, commands, emulator)
        checks.expect(b"0" in said, "%s: the quick start's echo %%ERRORLEVEL%% printed %r"
                      % (name, said[-5:]))
        checks.expect(read(os.path.join(test, "JWC_TEMP.TXT")) == expected,
                      "%s: after the quick start JWC_TEMP.TXT is not the example's result" % name)
        checks.expect(read(os.path.join(test, "BEFORE.TXT")) ==
                      read(os.path.join(folder, "examples", "JWC_TEMP.TXT")),
                      "%s: after the quick start BEFORE.TXT is not the example" % name)
        drawn = os.path.join(test, "result.svg")
        checks.expect(os.path.exists(drawn) and read(drawn) == picture,
                      "%s: the quick start's result.svg is not the shipped picture" % name)


# What the messages section says to do about a message, acted out: the
# trouble made in a Command Prompt, the run that shows the message with its
# status, then what the guide says to do and a run that ends well. Each row:
# the message, the words of the fix in each guide's messages section, the
# commands that make the trouble, the status the run then ends with (as
# %ERRORLEVEL% shows it), and the commands of the fix.
WHAT_TO_DO = [
    ("Cannot open file: JWC_TEMP.$$$", "move that file or folder away", "別の場所へ移して",
     ["mkdir JWC_TEMP.$$$"], "-1", ["rmdir JWC_TEMP.$$$"]),
    ("Cannot open file: JWC_TEMP.TXT", "Clear the read-only attribute", "「読み取り専用」を外す",
     ["attrib +r JWC_TEMP.TXT"], "-1", ["attrib -r JWC_TEMP.TXT"]),
    ("Cannot open file: JWC_TEMP.TXT", "Run the command in the folder of JWC_TEMP.TXT",
     "JWC_TEMP.TXT のあるフォルダで実行", ["mkdir elsewhere", "cd elsewhere"], "-1", ["cd .."]),
    ("Too many lines: JWC_TEMP.TXT", "Hand the command fewer elements at a time",
     "一度に渡す要素を減らして", ["copy /y LONG.TXT JWC_TEMP.TXT"], "1",
     ["copy /y PART.TXT JWC_TEMP.TXT"]),
]


def check_what_to_do(checks, texts, folder, emulator):
    """Each row of WHAT_TO_DO in a fresh test folder beside the example, in
    the Command Prompt of the system the executable is for: the message and
    the status after the trouble, 0 after the fix; and the fix stated in the
    messages section of each guide in `texts` ({name: text})."""
    for message, english, japanese, trouble, status, fix in WHAT_TO_DO:
        for name, words in (("README-en.txt", english), ("README-ja.txt", japanese)):
            lines = section_lines(texts[name], *MESSAGES_SECTION[name])
            # A line end within a phrase is a blank in English, nothing in
            # Japanese.
            joint = "" if name.endswith("-ja.txt") else " "
            section = joint.join(line.strip() for line in lines or [])
            checks.expect(lines is not None and words in section,
                          "%s: its messages section does not say to %r" % (name, words))
        with tempfile.TemporaryDirectory(prefix="ellfoci-what-to-do-") as test:
            exe = os.path.join(folder, "ellfoci.exe")
            example = read(os.path.join(folder, "examples", "JWC_TEMP.TXT"))
            with open(os.path.join(test, "JWC_TEMP.TXT"), "wb") as f:
                f.write(example)
            with open(os.path.join(test, "LONG.TXT"), "wb") as f:
                f.write(b"#\r\n" * 50001)
            with open(os.path.join(test, "PART.TXT"), "wb") as f:
                f.write(b"#\r\n" * 50000)
            run = '"%s"' % ("Z:" + exe.replace("/", "\\") if emulator else exe)
            said, shown = run_batch(test, trouble + [run, "echo %ERRORLEVEL%"] + fix +
                                    [run, "echo %ERRORLEVEL%"], emulator)
            checks.expect(said[-3:-1] == [status.encode(), b"0"] and message in shown,
                          "%s then %s: printed %r and %r" % (trouble, fix, said, shown[-300:]))


def example(opts):
    checks = Checks()
    src = opts.source_dir
    check_run(checks, opts.ellfoci, opts.preview, opts.emulator,
              read(os.path.join(src, "examples", "JWC_TEMP.TXT")),
              read(os.path.join(src, "examples", "expected", "JWC_TEMP.TXT")),
              read(os.path.join(src, "docs", "example.svg")))
    return checks.done("the example's result and picture")


# The guides are read in Notepad and in a console 80 columns wide, where a
# wide, full-width or ambiguous character takes two columns.
GUIDE_COLUMNS = 80
# The usual Japanese line-break rules: no line starts with closing
# punctuation, the long-vowel mark or a small kana; none ends with an
# opening bracket.
NO_LINE_START = "、。，．）」』】〕〉》ー：；？！々ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ"
NO_LINE_END = "（「『【〔〈《"
# The Japanese guide's terms: what a translation would say, as a pattern,
# and what a Japanese CAD manual says instead.
JAPANESE_TERMS = [
    ("焦点半径", "焦半径"),
    ("知らないオプション", "無効なオプション"),
    ("標準エラー出力|標準出力", "コマンドプロンプトの画面に表示されます"),
    ("出力に書", "出力します、書き出します"),
    ("上書きで写", "上書きコピーします"),
    ("削除を許さず", "削除できない状態で"),
    ("傾き角と直角", "傾きの方向に直交する"),
    ("(?<!矢)印(?!刷)", "補助図形、焦点マーク"),
    ("焦点の記号", "焦点マーク"),
    # A swap reads as if the old file were kept somewhere.
    ("入れ替", "置き換えます（元の内容は残りません）"),
    ("道筋", "違うパスで同じフォルダを指定しても"),
    ("確かめる手段", "二重起動を確認できない環境でも"),
    ("別の名前も持つ", "ハードリンクされたファイル"),
    ("その名前にある", "JWC_TEMP.$$$ という名前のファイルやフォルダ"),
    ("綴り", "大文字・小文字の違う名前"),
    ("次の実行が", "次回の実行時に削除されます"),
    ("報告", "診断情報"),
    ("受け付けますが", "指定できますが、動作には影響しません"),
    # A focal length is a lens's.
    ("焦点距離", "中心から焦点までの距離"),
    ("扁平率の付いた", "扁平率を指定した"),
    ("通知の行", "次の 1 行"),
    ("分け目", "区切り位置"),
    ("つぶん", "1 個分の空き容量"),
    ("CAD ?プログラム", "CAD 本体"),
    # A message in brackets with its blank inside looks like a typo: it
    # stands on a line of its own, its blank named in words.
    ("「 | 」", "the message on a line of its own"),
    ("[A-Za-z]。", "no 。 after English"),
    ("起動されたフォルダ", "コマンドを実行するフォルダ"),
    ("自身の軸", "楕円の軸を基準にした座標"),
    ("空白が [0-9]+ つ付", "半角スペースが 2 つ入ります"),
    ("縮尺の値", "縮尺"),
    ("長さそのもの", "長さの数値は記入しません"),
    ("宣言し直す", "設定を元に戻すレコード"),
    ("ブロックが付", "ブロックされません"),
    ("途中の状態", "書きかけの状態になることはありません"),
    ("動ける実行", "同時に実行できるのは"),
    ("出力の全体", "出力結果のすべて"),
    # Counts in Arabic numerals with a counter word; kanji only in set
    # phrases (一度, 一部).
    ("[一二三四五六七八九]つ", "2 つ, 3 つ"),
]
# The Japanese guide's own words, none of which a line may end inside.
JAPANESE_WORDS = [
    "終了コード", "焦半径", "外部コマンド", "コマンドプロンプト", "エクスプローラー",
    "交換ファイル", "作業ファイル", "離心角", "扁平率", "補助図形", "読み取り専用",
    "上書きコピー", "長半径", "短半径", "長軸", "傾き角", "楕円弧", "真円",
    "診断情報", "診断レベル", "無効なオプション", "使い方", "レイヤグループ", "文字種", "焦点マーク",
    "線色", "空き容量", "大文字・小文字", "確認用のフォルダ", "CAD 本体",
    "コードページ", "チェックサム", "ダウンロード", "アンインストール", "変更履歴",
    "免責事項", "カレントフォルダ", "ハードリンク", "タスクマネージャー",
]
# The command's messages and texts, which no shipped text may cut across a
# line end: a user searches for them as they appear on the screen.
MESSAGES = [
    "Cannot open file: JWC_TEMP.TXT", "Cannot open file: JWC_TEMP.$$$",
    "Cannot read file: JWC_TEMP.TXT", "Cannot read file: JWC_TEMP.$$$",
    "Cannot write file: JWC_TEMP.TXT", "Cannot write file: JWC_TEMP.$$$",
    "Cannot open file: JWC_TEMP.JNL", "Cannot read file: JWC_TEMP.JNL",
    "Cannot write file: JWC_TEMP.JNL",
    "illegal Option.", "要素数オーバー    MAX=50000", "楕円ではありません not ellipse",
    "L1 + L2 =", "Windows によって PC が保護されました",
]
KATAKANA = re.compile("[ァ-ヺー]")
# Kana and kanji, beside which a Latin letter or a digit stands apart by a
# blank: レベル 0, 1 章, CAD 本体.
JAPANESE_LETTER = "[ぁ-ゖァ-ヺー一-龯々]"
SPACING = re.compile("%s[A-Za-z0-9]|[A-Za-z0-9]%s" % (JAPANESE_LETTER, JAPANESE_LETTER))
# What each guide must name, besides what both must.
GUIDE_MUSTS = {
    "README-ja.txt": ("焦半径", "扁平率", "無効なオプション", "補助図形", "免責事項", "アンインストール",
                      "はじめに", "付録", "離心角", "P = (r cos θ, k r sin θ)",
                      "診断情報", "完了"),
    "README-en.txt": ("focal radii", "flatness ratio", "Disclaimer", "Uninstalling",
                      "Quick start", "Appendix", "eccentric angle", "P = (r cos t, k r sin t)", "完了"),
}


def columns(line):
    return sum(2 if unicodedata.east_asian_width(ch) in "WFA" else 1 for ch in line)


def layout_faults(text, japanese):
    """Lines wider than the guides may be, messages, numbers and quotations
    cut across a line end, and, in Japanese, lines broken against the
    line-break rules, words split across a line end and Latin letters or
    digits with no blank beside kana or kanji: "line N: what" for each."""
    faults = []
    lines = text.splitlines()
    for n, line in enumerate(lines, 1):
        if columns(line) > GUIDE_COLUMNS:
            faults.append("line %d: %d columns" % (n, columns(line)))
        if n < len(lines):
            faults.extend("line %d: %s" % (n, cut) for cut in cuts(line, lines[n]))
        if not japanese:
            continue
        first = line.lstrip(" ")[:1]
        if first and first in NO_LINE_START:
            faults.append("line %d: starts with %s" % (n, first))
        last = line.rstrip(" ")[-1:]
        if last and last in NO_LINE_END:
            faults.append("line %d: ends with %s" % (n, last))
        for m in SPACING.finditer(line):
            faults.append("line %d: no blank in %s" % (n, m.group(0)))
        if n < len(lines):
            faults.extend("line %d: %s" % (n, split) for split in word_splits(line, lines[n]))
    return faults


def cuts(line, following):
    """What a line end cuts in two in any shipped text: one of the command's
    messages, a number, or a quotation (「...」, or "..." in English) whose
    closing mark is on a later line."""
    end = line.rstrip(" ")
    start = following.lstrip(" ")
    found = []
    if not end or not start:
        return found
    for message in MESSAGES:
        for k in range(1, len(message)):
            head, tail = message[:k].rstrip(" "), message[k:].lstrip(" ")
            if head and tail and end.endswith(head) and start.startswith(tail):
                found.append("cuts the message %s" % message)
                break
    # A number ends a line and its digits go on on the next, or its point
    # does; a sentence that ends with a number before a numbered step cuts
    # nothing.
    if (re.search(r"[0-9]$", end) and re.match(r"[.,]?[0-9]", start)) or \
            (re.search(r"[0-9][.,]$", end) and re.match(r"[0-9]", start) and
             not re.match(r"[0-9]+\. ", start)):
        found.append("cuts a number, %s/%s" % (end[-3:], start[:3]))
    if end.count("「") > end.count("」"):
        found.append("cuts a quotation in 「」")
    # In English, a quotation is cut where an odd number of double quotes
    # stand on the line and on the next; a record's lone quote
    # (ch ... 3 0 "L1) opens no quotation.
    record = re.compile(r'ch [-0-9. ]+"')
    if len(record.sub("", end).split('"')) % 2 == 0 and \
            len(record.sub("", start).split('"')) % 2 == 0:
        found.append('cuts a quotation in ""')
    return found


def word_splits(line, following):
    """The words that a line and the line after it split between them: a
    katakana word, or one of the guide's own words."""
    end = line.rstrip(" ")
    start = following.lstrip(" ")
    splits = []
    if end and start and KATAKANA.match(end[-1]) and KATAKANA.match(start[0]):
        splits.append("ends inside a katakana word, %s/%s" % (end[-1], start[0]))
    tail = end.replace(" ", "")
    head = start.replace(" ", "")
    for word in JAPANESE_WORDS:
        whole = word.replace(" ", "")
        for k in range(1, len(whole)):
            if tail.endswith(whole[:k]) and head.startswith(whole[k:]):
                splits.append("ends inside %s, %s/%s" % (word, whole[:k], whole[k:]))
                break
    return splits


def term_faults(text):
    """Words of the Japanese guide that a Japanese manual would not use."""
    faults = []
    for n, line in enumerate(text.splitlines(), 1):
        for pattern, term in JAPANESE_TERMS:
            m = re.search(pattern, line)
            if m:
                faults.append("line %d: %s, where the guide says %s" % (n, m.group(0), term))
    return faults


def shipped_text(checks, name, data):
    """The text of a file shipped for Notepad, UTF-8 with a byte-order mark
    and CR LF line ends, the version filled in; None where it does not
    decode."""
    if not checks.expect(data.startswith(make_release.BOM), name + ": no UTF-8 byte-order mark"):
        return None
    try:
        text = data[3:].decode("utf-8")
    except UnicodeDecodeError as e:
        checks.expect(False, "%s: not UTF-8: %s" % (name, e))
        return None
    checks.expect(text.endswith("\r\n"), name + ": does not end with CR LF")
    checks.expect(re.search(r"(?<!\r)\n", text) is None, name + ": a line ends with LF alone")
    checks.expect(re.search(r"\r(?!\n)", text) is None, name + ": a lone CR")
    checks.expect("@PROJECT_VERSION@" not in text, name + ": the version placeholder is left")
    return text


def japanese_count(text):
    return sum(1 for ch in text if "\u3040" <= ch <= "\u30ff" or "\u4e00" <= ch <= "\u9fff")


# The main part of a guide, before its first appendix, is what a user reads
# in about ten minutes; its messages section lists every message the
# command gives.
MAIN_PART_LINES = 300
FIRST_APPENDIX = {"README-ja.txt": "■ 付録 A.", "README-en.txt": "Appendix A."}
MESSAGES_SECTION = {"README-ja.txt": ("■ 6. メッセージと対処", "■ 7. "),
                    "README-en.txt": ("6. Messages and what to do", "7. Uninstalling")}
# A message as docs/exit-status.md names it, in a code span.
EXIT_STATUS_MESSAGE = re.compile(r"`((?:Cannot (?:open|read|write) file|Too many lines): [^`]*?) ?`")


def exit_status_messages(source_dir):
    """Every message docs/exit-status.md lists, without its trailing blank."""
    with open(os.path.join(source_dir, "docs", "exit-status.md"), encoding="utf-8") as f:
        return sorted(set(EXIT_STATUS_MESSAGE.findall(f.read())))


def part_faults(text, name, messages):
    """The main part longer than MAIN_PART_LINES, and each message that the
    messages section does not list on a line of its own."""
    faults = []
    lines = text.splitlines()
    heading = FIRST_APPENDIX.get(name)
    if heading is not None:
        first = next((n for n, line in enumerate(lines) if line.startswith(heading)), None)
        if first is None:
            faults.append("no %s" % heading)
        elif first > MAIN_PART_LINES:
            faults.append("the main part has %d lines, more than %d" % (first, MAIN_PART_LINES))
    section = MESSAGES_SECTION.get(name)
    if section is not None and messages:
        listed = section_lines(text, *section)
        if listed is None:
            faults.append("no messages section %s" % section[0])
        else:
            listed = {line.strip() for line in listed}
            faults.extend("the messages section does not list %s" % m for m in messages
                          if m not in listed)
    return faults


def check_guide(checks, name, data, version, messages=()):
    text = shipped_text(checks, name, data)
    if text is None:
        return
    for fault in part_faults(text, name, messages):
        checks.expect(False, "%s: %s" % (name, fault))
    checks.expect(version in text, "%s: does not name the version %s" % (name, version))
    for must in ("ellfoci.exe", "ellfoci-preview.exe", "JWC_TEMP.TXT", "JWC_TEMP.$$$",
                 "Cannot open file", "Cannot write file", "illegal Option", "-t1", "/?",
                 "--help", "50000", "L1 + L2 =", "LICENSE.txt", "Vista", "SmartScreen",
                 "ellfoci-%s\\" % version) + GUIDE_MUSTS.get(name, ()):
        checks.expect(must in text, "%s: does not mention %s" % (name, must))
    japanese = name.endswith("-ja.txt")
    for fault in layout_faults(text, japanese) + (term_faults(text) if japanese else []):
        checks.expect(False, "%s: %s" % (name, fault))
    if japanese:
        count = japanese_count(text)
        checks.expect(count > 1000, "%s: only %d Japanese characters" % (name, count))


# A version's heading in the change history: the version alone on its line.
VERSION_HEADING = re.compile(r"^(\d+)\.(\d+)\.(\d+)\r?$", re.M)


def check_changes(checks, data, version):
    """The change history: the version shipped on top, the others below it
    newest first, each version told in English and in Japanese, and the
    lines kept as in the Japanese guide (that it names every option is
    tests/check_options_documented.py's, from the command's own table)."""
    name = "CHANGES.txt"
    text = shipped_text(checks, name, data)
    if text is None:
        return
    headings = list(VERSION_HEADING.finditer(text))
    versions = [tuple(int(n) for n in m.groups()) for m in headings]
    if not checks.expect(versions, name + ": no version heading"):
        return
    newest = ".".join(str(n) for n in versions[0])
    checks.expect(newest == version, "%s: the newest entry is %s, not %s" % (name, newest, version))
    checks.expect(all(a > b for a, b in zip(versions, versions[1:])),
                  "%s: versions %s, not newest first" % (name, versions))
    ends = [m.start() for m in headings[1:]] + [len(text)]
    for m, end in zip(headings, ends):
        entry = text[m.end():end]
        checks.expect("English" in entry and "日本語" in entry and japanese_count(entry) > 20,
                      "%s: %s is not told in English and Japanese" % (name, m.group(0).strip()))
    for fault in layout_faults(text, True) + term_faults(text):
        checks.expect(False, "%s: %s" % (name, fault))


def guides(opts):
    checks = Checks()
    for name in ("README-ja.txt", "README-en.txt"):
        source = os.path.join(opts.source_dir, "packaging", name + ".in")
        check_guide(checks, name, make_release.guide(source, opts.version), opts.version,
                    exit_status_messages(opts.source_dir))
    check_changes(checks, make_release.guide(
        os.path.join(opts.source_dir, "packaging", "CHANGES.txt.in"), opts.version), opts.version)
    return checks.done("the user guides and the change history as shipped")


# Lines for the rules above: (Japanese?, text, the fault it must give, or
# None where it must give none).
RULE_CASES = [
    (False, "x" * 80, None),
    (False, "x" * 81, "81 columns"),
    (True, "あ" * 40, None),
    (True, "あ" * 40 + "x", "81 columns"),
    (True, "×" * 41, "82 columns"),  # an ambiguous character takes two
    (True, "  。で始まる行", "starts with 。"),
    (True, "、で始まる行", "starts with 、"),
    (True, "）で始まる行", "starts with ）"),
    (True, "」で始まる行", "starts with 」"),
    (True, "ーで始まる行", "starts with ー"),
    (True, "ょで始まる行", "starts with ょ"),
    (True, "ッで始まる行", "starts with ッ"),
    (True, "・で始まる箇条書き", None),
    (True, "「で終わる行「", "ends with 「"),
    (True, "（で終わる行（", "ends with （"),
    (False, "  ) in English", None),
    (True, "焦点半径を作図します", "焦点半径, where the guide says 焦半径"),
    (True, "知らないオプションです", "知らないオプション"),
    (True, "標準エラー出力に表示します", "標準エラー出力"),
    (True, "出力に書きます", "出力に書"),
    (True, "上書きで写します", "上書きで写"),
    (True, "削除を許さずに開いている", "削除を許さず"),
    (True, "傾き角と直角の方向の軸", "傾き角と直角"),
    (True, "焦点の印を作図します", "印, where"),
    (True, "焦点の記号を作図します", "焦点の記号, where the guide says 焦点マーク"),
    (True, "起動されたフォルダの JWC_TEMP.TXT", "起動されたフォルダ"),
    (True, "出力の全体が入っています", "出力の全体"),
    (True, "二つの焦点", "二つ, where the guide says 2 つ"),
    (True, "2 つの焦点を一度だけ", None),
    (True, "焦半径と補助図形を作図し、矢印を印刷します", None),
    (True, "JWC_TEMP.TXT と入れ替えます", "入れ替"),
    (True, "フォルダへの道筋が違っても", "道筋"),
    (True, "別の綴りで保存されているとき", "綴り"),
    (True, "中心から焦点距離 f だけ離れた点", "焦点距離"),
    (True, "円のレコードごとの報告", "報告"),
    (True, "受け付けますが、何もしません", "受け付けますが"),
    (True, "出力 1 つぶんの空き", "つぶん"),
    (True, "CAD プログラムの外部コマンド", "CAD プログラム"),
    (True, "「Cannot open file: JWC_TEMP.TXT 」と表示します", "the message on a line of its own"),
    (True, "「 illegal Option.」と表示します", "the message on a line of its own"),
    (True, "Copyright (c) 2026 the ellfoci authors。", "no 。 after English"),
    (True, "    Cannot open file: JWC_TEMP.TXT", None),
    # Latin letters and digits stand apart from kana and kanji.
    (True, "1章を見てください", "no blank in 1章"),
    (True, "CAD本体の説明書", "no blank in D本"),
    (True, "レベル0では", "no blank in ル0"),
    (True, "レベル 0 では、1 章と CAD 本体の説明書（11 章）を、-a17x で", None),
    # Words split across a line end: the guide's own, and any katakana word.
    (True, "終了コー\nド 1 で終了します", "ends inside 終了コード"),
    (True, "二つの焦半\n径を作図します", "ends inside 焦半径"),
    (True, "CAD 本体の外部コマン\nドです", "ends inside 外部コマンド"),
    (True, "コマンドプロン\nプトを開きます", "ends inside コマンドプロンプト"),
    (True, "長軸の長さを示す交換ファ\nイルです", "ends inside 交換ファイル"),
    (True, "離\n心角 60 度の点", "ends inside 離心角"),
    (True, "登録は CAD\n本体の説明書をご覧ください", "ends inside CAD 本体"),
    (True, "エクスプロー\nラーで開きます", "ends inside a katakana word"),
    (True, "テキストエディ\nタで開きます", "ends inside a katakana word, ィ/タ"),
    (True, "終了コードは、\n0 です", None),
    (True, "コマンドプロンプトを\n開きます。外部コマンドの\n登録を削除します", None),
    (True, "次のファイル\n  ・ellfoci.exe", None),
    (True, "JWC_TEMP.TXT を\nコピーします", None),
    (False, "an external com-\nmand", None),
    # No line end cuts a message, a number or a quotation, in either guide.
    (False, 'the run shows "Cannot\n  open file: JWC_TEMP.$$$" and ends', "cuts the message Cannot open"),
    (True, "次のメッセージ Cannot write\nfile: JWC_TEMP.TXT を", "cuts the message Cannot write"),
    (False, "hole A gets L1 + L2\n= 120.00", "cuts the message L1 + L2 ="),
    (False, "the sum 120.\n00 is", "cuts a number"),
    (False, "a radius of 4\n00 mm", "cuts a number"),
    (False, "ellfoci-1.1.0.\n  4. In the CAD program", None),
    (False, "lines 12 to 14\nof the file", None),
    (True, "「読み取り専用の\nJWC_TEMP.$$$」を", "cuts a quotation in 「」"),
    (True, "「読み取り専用の JWC_TEMP.$$$」を\n見てください", None),
    (False, 'see "A\n  read-only JWC_TEMP.$$$" above', 'cuts a quotation in ""'),
    (False, 'see "A read-only JWC_TEMP.$$$"\n  above', None),
    (False, '    ch 132.500000 62.990381 3 0 "L1\n    ch 92.500000 62.990381 3 0 "L2', None),
]


# Change histories for its checks, shipped as 1.1.0: (text, the fault it
# must give, or None where it must give none).
ENTRY = "\n\nEnglish\n\n  -a (), -b (), -c (), -p (), -t ().\n\n日本語\n\n  %s\n"
JA_ENTRY = "-a（）、-b（）、-c（）、-p（）、-t（）の既定値を変えました。\n  焦半径と文字の位置を、離心角に合わせて作図します。"
HISTORY_CASES = [
    ("1.1.0" + ENTRY % JA_ENTRY + "\n1.0.0" + ENTRY % JA_ENTRY, None),
    ("1.0.0" + ENTRY % JA_ENTRY, "the newest entry is 1.0.0, not 1.1.0"),
    ("1.1.0" + ENTRY % JA_ENTRY + "\n1.2.0" + ENTRY % JA_ENTRY, "not newest first"),
    ("1.1.0" + ENTRY % JA_ENTRY + "\n1.1.0" + ENTRY % JA_ENTRY, "not newest first"),
    ("1.1.0" + ENTRY % JA_ENTRY + "\n1.0.0\n\nEnglish\n\n  The first.\n",
     "1.0.0 is not told in English and Japanese"),
    ("1.1.0" + ENTRY % (JA_ENTRY + "\n  終了コー\n  ドです。"), "ends inside 終了コード"),
    ("Changes\n" + ENTRY % JA_ENTRY, "no version heading"),
]


def guide_rules(opts):
    checks = Checks()
    for japanese, line, fault in RULE_CASES:
        found = layout_faults(line, japanese) + (term_faults(line) if japanese else [])
        if fault is None:
            checks.expect(found == [], "%r gives %s" % (line, found))
        else:
            checks.expect(any(fault in f for f in found),
                          "%r gives %s, not %r" % (line, found, fault))
    # The main part's length and the messages section, on guides made up
    # for them.
    messages = ["Cannot open file: JWC_TEMP.TXT", "Too many lines: JWC_TEMP.TXT"]
    section = "6. Messages and what to do\n\n  Cannot open file: JWC_TEMP.TXT\n\n7. Uninstalling\n"
    part_cases = [
        ("x\n" * 10 + section + "  Too many lines: JWC_TEMP.TXT\nAppendix A. x\n",
         "does not list Too many lines"),
        ("x\n" * (MAIN_PART_LINES + 1) + "Appendix A. x\n", "more than %d" % MAIN_PART_LINES),
        ("x\n" * 10 + section.replace("JWC_TEMP.TXT\n\n7", "JWC_TEMP.TXT\n"
                                      "  Too many lines: JWC_TEMP.TXT\n\n7") + "Appendix A. x\n", None),
        ("x\n", "no Appendix A."),
    ]
    for text, fault in part_cases:
        found = part_faults(text, "README-en.txt", messages)
        if fault is None:
            checks.expect(found == [], "the guide %r gives %s" % (text[-60:], found))
        else:
            checks.expect(any(fault in f for f in found),
                          "the guide %r gives %s, not %r" % (text[-60:], found, fault))
    for text, fault in HISTORY_CASES:
        history = Checks()
        check_changes(history, make_release.BOM + text.replace("\n", "\r\n").encode("utf-8"),
                      "1.1.0")
        found = history.failures
        if fault is None:
            checks.expect(found == [], "the history %r gives %s" % (text[:40], found))
        else:
            checks.expect(any(fault in f for f in found),
                          "the history %r gives %s, not %r" % (text[:40], found, fault))
    return checks.done("the guides' rules catch each fault")


def utf16(text):
    return text.encode("utf-16-le")


def pe_resources(data, pe):
    """{(type, id): bytes} of the PE file's resources with numeric type and
    id (the first language of each), read from its resource directory."""
    optional = pe + 24
    size_of_optional = struct.unpack_from("<H", data, pe + 20)[0]
    rva, size = struct.unpack_from("<II", data, optional + 96 + 2 * 8)
    sections = []
    for i in range(struct.unpack_from("<H", data, pe + 6)[0]):
        at = optional + size_of_optional + 40 * i
        vsize, vaddr, raw_size, raw_at = struct.unpack_from("<IIII", data, at + 8)
        sections.append((vaddr, max(vsize, raw_size), raw_at))

    def offset(addr):
        for vaddr, length, raw_at in sections:
            if vaddr <= addr < vaddr + length:
                return raw_at + addr - vaddr
        raise ValueError("address %#x in no section" % addr)

    if size == 0:
        return {}
    root = offset(rva)

    def entries(at):
        named, numbered = struct.unpack_from("<HH", data, root + at + 12)
        for i in range(named + numbered):
            key, target = struct.unpack_from("<II", data, root + at + 16 + 8 * i)
            yield (None if key & 0x80000000 else key), target

    found = {}
    for rtype, t in entries(0):
        for rid, i in entries(t & 0x7FFFFFFF):
            if rtype is None or rid is None or not i & 0x80000000:
                continue
            for _, leaf in entries(i & 0x7FFFFFFF):
                addr, length = struct.unpack_from("<II", data, root + leaf)
                found.setdefault((rtype, rid), data[offset(addr):offset(addr) + length])
    return found


def check_manifest(checks, name, text):
    """The manifest runs the program as the user who starts it, names the
    Windows versions from Vista on, and leaves the code page alone."""
    try:
        root = ET.fromstring(text)
    except ET.ParseError as e:
        checks.expect(False, "%s: its manifest is not well-formed XML: %s" % (name, e))
        return
    checks.expect(root.tag == ASM_V1 + "assembly", "%s: the manifest's root is %s" % (name, root.tag))
    levels = [(e.get("level"), e.get("uiAccess")) for e in root.iter(ASM_V3 + "requestedExecutionLevel")]
    checks.expect(levels == [("asInvoker", "false")],
                  "%s: requested execution levels %s, expected asInvoker alone" % (name, levels))
    ids = [e.get("Id") for e in root.iter(COMPAT + "supportedOS")]
    checks.expect(sorted(ids) == sorted(SUPPORTED_OS),
                  "%s: supportedOS %s, expected Vista to 11 once each" % (name, ids))
    # Any settings element (activeCodePage among them) would change how the
    # program runs; the system's code page must stay.
    extra = sorted({e.tag for e in root.iter() if "activeCodePage" in e.tag or "windowsSettings" in e.tag})
    checks.expect(not extra, "%s: its manifest sets %s" % (name, extra))


def check_exe(checks, name, data, version, objdump, path, copyright_line):
    # The PE header's time stamp: fixed, not the link's time.
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if not checks.expect(data[pe:pe + 4] == b"PE\0\0", name + ": not a PE file"):
        return
    stamp = struct.unpack_from("<I", data, pe + 8)[0]
    checks.expect(stamp == 0, "%s: time stamp %#x in its header" % (name, stamp))
    # The Windows version it declares it needs, and that it is a console
    # program.
    optional = pe + 24
    checks.expect(struct.unpack_from("<H", data, optional)[0] == 0x10B, name + ": not a 32-bit PE")
    os_version = struct.unpack_from("<HH", data, optional + 40)
    subsystem_version = struct.unpack_from("<HH", data, optional + 48)
    subsystem = struct.unpack_from("<H", data, optional + 68)[0]
    checks.expect(os_version == WINDOWS_VERSION and subsystem_version == WINDOWS_VERSION,
                  "%s: declares Windows %s, subsystem %s; expected %s for both"
                  % (name, os_version, subsystem_version, WINDOWS_VERSION))
    checks.expect(subsystem == 3, "%s: subsystem %d, not the console" % (name, subsystem))

    try:
        resources = pe_resources(data, pe)
    except (struct.error, ValueError) as e:
        checks.expect(False, "%s: its resources do not read: %s" % (name, e))
        return
    manifests = [rid for rtype, rid in resources if rtype == RT_MANIFEST]
    if checks.expect(manifests == [1], "%s: manifest resources %s, expected the one of id 1"
                     % (name, manifests)):
        check_manifest(checks, name, resources[(RT_MANIFEST, 1)])
    # The version resource, as Explorer's Properties show it: each key, NUL
    # padding, and its value, in UTF-16.
    info = resources.get((RT_VERSION, 1), b"")
    checks.expect(info != b"", name + ": no version resource")
    for key, value in (("FileVersion", version), ("ProductVersion", version),
                       ("ProductName", "ellfoci"), ("OriginalFilename", name),
                       ("CompanyName", AUTHORS), ("LegalCopyright", copyright_line),
                       ("FileDescription", None)):
        pattern = re.escape(utf16(key)) + b"(?:\0\0)+" + (re.escape(utf16(value) + b"\0\0")
                                                       if value else b"(?:[^\0]\0){8,}")
        checks.expect(re.search(pattern, info) is not None,
                      "%s: no %s %s in its version resource" % (name, key, value or "text"))
    dump = subprocess.run([objdump, "-p", path], capture_output=True, text=True).stdout
    dlls = [line.split(":", 1)[1].strip().lower() for line in dump.splitlines()
            if "DLL Name:" in line]
    checks.expect(dlls and set(dlls) <= SYSTEM_DLLS, "%s imports %s" % (name, dlls))


def licence(opts):
    """LICENSE's text, and its copyright line."""
    text = read(os.path.join(opts.source_dir, "LICENSE")).decode("ascii")
    lines = [line for line in text.splitlines() if line.startswith("Copyright ")]
    return text, lines[0] if lines else ""


def check_licence(checks, data, text, copyright_line):
    checks.expect(data == text.replace("\n", "\r\n").encode("ascii"),
                  "LICENSE.txt is not LICENSE with CR LF line ends")
    checks.expect(text.startswith("MIT License\n"), "LICENSE is not the MIT licence")
    checks.expect(re.fullmatch(r"Copyright \(c\) \d{4} " + re.escape(AUTHORS), copyright_line)
                  is not None, "LICENSE's copyright line reads %r" % copyright_line)


def release(opts):
    checks = Checks()
    licence_text, copyright_line = licence(opts)
    data = read(opts.zip)
    name = os.path.basename(opts.zip)
    checks.expect(name == make_release.zip_name(opts.version), "zip named " + name)

    # The checksum file, as sha256sum -c reads it.
    sums = read(opts.sums).decode("ascii", "replace")
    digest = hashlib.sha256(data).hexdigest()
    checks.expect(sums == "%s  %s\n" % (digest, name),
                  "SHA256SUMS reads %r, expected the digest %s of %s" % (sums, digest, name))

    top = "ellfoci-" + opts.version
    with zipfile.ZipFile(opts.zip) as z:
        names = z.namelist()
        # Extracted anywhere, the zip makes the one folder and nothing else.
        expected = [top + "/" + n for n in ENTRIES]
        checks.expect(names == expected, "zip entries %s, expected %s" % (names, expected))
        checks.expect(not any(n.upper().split("/")[-1].startswith("JWC_TEMP.")
                              for n in names if n.count("/") <= 1),
                      "a JWC_TEMP file at the top of the zip or of its folder")
        checks.expect(z.testzip() is None, "a damaged zip entry")
        dates = {i.date_time for i in z.infolist()}
        checks.expect(len(dates) == 1, "entries with different dates: %s" % sorted(dates))
        with tempfile.TemporaryDirectory(prefix="ellfoci-unpacked-") as unpacked:
            z.extractall(unpacked)
            checks.expect(os.listdir(unpacked) == [top],
                          "extracting makes %s" % sorted(os.listdir(unpacked)))
            folder = os.path.join(unpacked, top)
            # What the folder holds, by name inside it.
            shipped = {n[len(top) + 1:]: read(os.path.join(unpacked, n)) for n in names
                       if n.startswith(top + "/") and not n.endswith("/")}
            for guide in ("README-ja.txt", "README-en.txt"):
                if guide in shipped:
                    check_guide(checks, guide, shipped[guide], opts.version,
                                exit_status_messages(opts.source_dir))
            if checks.expect("CHANGES.txt" in shipped, "no CHANGES.txt"):
                check_changes(checks, shipped["CHANGES.txt"], opts.version)
            if checks.expect("LICENSE.txt" in shipped, "no LICENSE.txt"):
                check_licence(checks, shipped["LICENSE.txt"], licence_text, copyright_line)
            for exe, built in (("ellfoci.exe", opts.exe), ("ellfoci-preview.exe", opts.preview_exe)):
                if exe in shipped:
                    checks.expect(shipped[exe] == read(built), exe + ": not the executable built")
                    check_exe(checks, exe, shipped[exe], opts.version, opts.objdump,
                              os.path.join(folder, exe), copyright_line)
            if set(ENTRIES) <= set(shipped) and opts.emulator:
                expected_result = read(os.path.join(opts.source_dir, "examples", "expected",
                                                    "JWC_TEMP.TXT"))
                texts = {}
                for guide in ("README-ja.txt", "README-en.txt"):
                    texts[guide] = shipped[guide][3:].decode("utf-8")
                    check_quick_start(checks, guide, texts[guide], folder, opts.emulator,
                                      expected_result, shipped["examples/JWC_TEMP.svg"])
                check_what_to_do(checks, texts, folder, opts.emulator)
            if set(ENTRIES) <= set(shipped):
                check_run(checks, os.path.join(folder, "ellfoci.exe"),
                          os.path.join(folder, "ellfoci-preview.exe"), opts.emulator,
                          shipped["examples/JWC_TEMP.TXT"],
                          read(os.path.join(opts.source_dir, "examples", "expected",
                                            "JWC_TEMP.TXT")),
                          shipped["examples/JWC_TEMP.svg"])

    # Packing the same files again, with the date the zip carries, gives the
    # same bytes.
    with tempfile.TemporaryDirectory(prefix="ellfoci-again-") as again:
        env = dict(os.environ)
        if len(dates) == 1:
            env["SOURCE_DATE_EPOCH"] = str(calendar.timegm(next(iter(dates)) + (0, 0, 0)))
        subprocess.run([sys.executable, make_release.__file__, "--source-dir", opts.source_dir,
                        "--version", opts.version, "--exe", opts.exe, "--preview-exe",
                        opts.preview_exe, "--out-dir", again],
                       check=True, capture_output=True, env=env)
        checks.expect(read(os.path.join(again, name)) == data,
                      "packing the same files again gives other bytes")
    return checks.done("the release zip " + name)


def main():
    ap = argparse.ArgumentParser()
    sub = ap.add_subparsers(dest="what", required=True)
    ex = sub.add_parser("example")
    for arg in ("--source-dir", "--ellfoci", "--preview"):
        ex.add_argument(arg, required=True)
    ex.add_argument("--emulator", default="")
    gd = sub.add_parser("guides")
    for arg in ("--source-dir", "--version"):
        gd.add_argument(arg, required=True)
    sub.add_parser("guide-rules")
    rel = sub.add_parser("zip")
    for arg in ("--source-dir", "--version", "--zip", "--sums", "--exe", "--preview-exe",
                "--objdump"):
        rel.add_argument(arg, required=True)
    rel.add_argument("--emulator", default="")
    opts = ap.parse_args()
    return {"example": example, "guides": guides, "guide-rules": guide_rules,
            "zip": release}[opts.what](opts)


if __name__ == "__main__":
    sys.exit(main())
