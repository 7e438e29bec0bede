#!/usr/bin/env python3
"""The inspector's HTML page in a real browser (headless Chromium).

Pages from the player (the walk-through live with --record, replayed with
--replay, and from its own log with --replay-log) and from html_pages (a
hostile session and 20,000 ad cycles) are each rendered with --dump-dom and
checked against the JSON report written beside them:

- one section.lane per slot of the report, with its data-format and
  data-slot; every .row's data-marks equals the lane's data-marks-KIND, and
  its drawn marks (g elements) or spans (rect.span data-count, summed) are
  as many;
- the marks agree with the report's counts (loads = load + retry + preload
  marks, shows, readiness queries, loaded, closes, rewards, clicks);
- every [data-figure] holds the report's value at its key path ("-" for null);
- no script, image, link, frame or object element, and no attribute or
  style naming anything outside the page;
- hostile texts come back as the text they were, and no secret's value;
- a screenshot at 360 and at 1280 px wide is not blank;
- a page the player cannot write (/dev/full) is an error (status 1).

The walk-through's live and replayed pages are the same but for their
generation time and for the measured times (a replayed payload comes at
the first frame after its recorded offset, so times differ by a frame).

usage: html_report_browser_test.py PLAYER HTML_PAGES WORK_FOLDER
Chromium is found on PATH (chromium, chromium-browser) or named by
LUMORA_CHROMIUM; without it the test is skipped (exit 77).
"""
import html.parser
import json
import os
import pathlib
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

SKIP = 77
HOSTILE_TEXTS = ["<script>document.title='pwned'</script>", "\"><img src=x onerror=alert(1)>",
                 "横幅 & <b>bold</b>"]
SECRET = "5f0c1e2d3b4a59687766554433221100"
# The marks of a lane that the report's counts give (not for banners, whose
# show is their load, nor interstitial load errors, which may be refused shows).
COUNTED = {
    "load_requests": ("load", "retry", "preload"),
    "show_requests": ("show",),
    "ready_queries": ("ready",),
    "loads_filled": ("loaded",),
    "closes": ("closed",),
    "rewards_granted": ("reward",),
    "clicks": ("click",),
}
failures = []


def fail(page, message):
    failures.append(f"{page}: {message}")


def find_chromium():
    named = os.environ.get("LUMORA_CHROMIUM")
    if named:
        return named
    for name in ("chromium", "chromium-browser"):
        found = shutil.which(name)
        if found:
            return found
    return None


class Browser:
    def __init__(self, binary, work):
        self.binary = binary
        self.work = work
        self.runs = 0

    def run(self, page, *args):
        # A fresh profile each time; nothing of the machine's own.
        self.runs += 1
        profile = tempfile.mkdtemp(prefix="profile-", dir=self.work)
        command = [self.binary, "--headless", "--disable-gpu", "--no-first-run",
                   "--disable-background-networking", "--disable-component-update",
                   "--disable-sync", "--hide-scrollbars", f"--user-data-dir={profile}"]
        if os.geteuid() == 0:
            command.append("--no-sandbox")
        command += list(args) + [pathlib.Path(page).resolve().as_uri()]
        started = time.monotonic()
        done = subprocess.run(command, capture_output=True, text=True, timeout=120)
        elapsed = time.monotonic() - started
        shutil.rmtree(profile, ignore_errors=True)
        if done.returncode != 0:
            raise RuntimeError(f"chromium failed on {page}: {done.stderr[-2000:]}")
        return done.stdout, elapsed

    def dom(self, page):
        return self.run(page, "--dump-dom")

    def screenshot(self, page, width, out):
        self.run(page, f"--screenshot={out}", f"--window-size={width},1200")
        return out


class Dom(html.parser.HTMLParser):
    """The elements of a page, each with its attributes, text and parent."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.elements = []
        self.stack = []
        self.texts = []

    def handle_starttag(self, tag, attrs):
        element = {"tag": tag, "attrs": dict(attrs), "text": "", "parent": self.stack[-1] if self.stack else None,
                   "index": len(self.elements)}
        self.elements.append(element)
        if tag not in ("meta", "br", "line", "rect", "path", "circle"):
            self.stack.append(element)

    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)
        if self.stack and self.stack[-1]["tag"] == tag:
            self.stack.pop()

    def handle_endtag(self, tag):
        for i in range(len(self.stack) - 1, -1, -1):
            if self.stack[i]["tag"] == tag:
                del self.stack[i:]
                return

    def handle_data(self, data):
        self.texts.append(data)
        for element in self.stack:
            element["text"] += data


def classes(element):
    return element["attrs"].get("class", "").split()


def inside(element, ancestor):
    while element is not None:
        if element is ancestor:
            return True
        element = element["parent"]
    return False


def json_at(slot, path):
    value = slot
    for key in path.split("."):
        if value is None:
            return None
        value = value[key]
    return value


def same_value(text, value):
    if value is None:
        return text == "-"
    if isinstance(value, str):
        # The page hides a secret setting's value that the report may carry.
        return text == value.replace(SECRET, "<secret>")
    try:
        return float(text) == float(value)
    except ValueError:
        return False


def check_page(name, page_path, report, dom_text, secret=None):
    dom = Dom()
    dom.feed(dom_text)
    for element in dom.elements:
        if element["tag"] in ("script", "img", "link", "iframe", "object", "embed", "base", "form"):
            fail(name, f"a <{element['tag']}> element")
        for key, value in element["attrs"].items():
            if key in ("src", "href", "action", "srcset", "xlink:href", "formaction") or key.startswith("on"):
                fail(name, f"attribute {key}={value!r}")
            if key == "style" and "url(" in value:
                fail(name, f"a style naming {value!r}")
    raw = pathlib.Path(page_path).read_text(encoding="utf-8")
    for style in re.findall(r"<style>(.*?)</style>", raw, re.S):
        if "url(" in style or "@import" in style:
            fail(name, "the style sheet names something outside the page")
    if secret and secret in raw:
        fail(name, "a secret setting's value is in the page")

    lanes = [e for e in dom.elements if e["tag"] == "section" and "lane" in classes(e)]
    slots = report["slots"]
    if len(lanes) != len(slots):
        fail(name, f"{len(lanes)} lanes for {len(slots)} slots")
    summary = []
    for lane, slot in zip(lanes, slots):
        attrs = lane["attrs"]
        label = f"{slot['format']} {slot['slot']!r}"
        if attrs.get("data-format") != slot["format"] or attrs.get("data-slot") != slot["slot"]:
            fail(name, f"lane {attrs.get('data-format')} {attrs.get('data-slot')!r} for {label}")
        marks = {k[len("data-marks-"):]: int(v) for k, v in attrs.items() if k.startswith("data-marks-")}
        members = [e for e in dom.elements[lane["index"] + 1:] if inside(e, lane)]
        for row in (e for e in members if "row" in classes(e)):
            kind = row["attrs"]["data-kind"]
            count = int(row["attrs"]["data-marks"])
            if count != marks.get(kind):
                fail(name, f"{label}: row {kind} has {count} marks, the lane says {marks.get(kind)}")
            in_row = [e for e in members if inside(e, row)]
            if row["attrs"]["data-drawn"] == "spans":
                drawn = sum(int(e["attrs"]["data-count"]) for e in in_row if "span" in classes(e))
            else:
                drawn = sum(1 for e in in_row if e["tag"] == "g")
            if drawn != count:
                fail(name, f"{label}: row {kind} draws {drawn} of its {count} marks")
        if report["timeline"]["dropped"] == 0:
            for key, kinds in COUNTED.items():
                if slot["format"] == "banner" and key in ("load_requests",):
                    continue
                if sum(marks.get(k, 0) for k in kinds) != slot["counts"][key]:
                    fail(name, f"{label}: marks {kinds} are not the report's {key} {slot['counts'][key]}")
        figures = [e for e in members if "data-figure" in e["attrs"]]
        if len(figures) < 20:
            fail(name, f"{label}: only {len(figures)} figures")
        for figure in figures:
            key = figure["attrs"]["data-figure"]
            if not same_value(figure["text"], json_at(slot, key)):
                fail(name, f"{label}: figure {key} reads {figure['text']!r}, the report {json_at(slot, key)!r}")
        summary.append((attrs.get("data-format"), attrs.get("data-slot"), slot["state"],
                        sorted(marks.items()), json.dumps(slot["counts"]), slot["fill_rate"]))
    return dom, summary


def png_pixels(path):
    """Width, height and rows of RGB(A) bytes of a non-interlaced 8-bit PNG."""
    data = pathlib.Path(path).read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        chunk = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", chunk)
        elif kind == b"IDAT":
            idat += chunk
        at += 12 + length
    width, height, depth, color, _, _, interlace = header
    assert depth == 8 and color in (2, 6) and interlace == 0, f"unexpected PNG {header}"
    channels = 3 if color == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = previous[x]
            c = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, channels, rows


def check_screenshot(name, path, width):
    w, h, channels, rows = png_pixels(path)
    if w != width:
        fail(name, f"screenshot {w} px wide, not {width}")
    colours, inked = set(), 0
    for row in rows[::4]:
        for x in range(0, len(row), channels * 4):
            pixel = row[x:x + 3]
            colours.add(pixel)
            if sum(pixel) < 600:
                inked += 1
    if len(colours) < 8 or inked < 200:
        fail(name, f"screenshot at {width} px looks blank ({len(colours)} colours, {inked} inked samples)")


def run_player(player, work, *args):
    done = subprocess.run([player, "--headless", *args], capture_output=True, text=True,
                          timeout=120, cwd=work)
    if done.returncode != 0:
        raise RuntimeError(f"lumora-player {' '.join(args)} failed: {done.stderr[-2000:]}")
    return done.stdout


def main():
    player, pages_tool, work = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3])
    chromium = find_chromium()
    if not chromium:
        print("chromium not found (scripts/install-deps.sh test installs it; LUMORA_CHROMIUM names one)")
        return SKIP
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    browser = Browser(chromium, work)

    def at(name):
        return str(work / name)

    # The walk-through live, recorded; replayed on a network that fills nothing; from its log.
    log = run_player(player, work, "--record", at("walk.jsonl"), "--inspect-json", at("live.json"),
                     "--inspect-html", at("live.html"))
    (work / "walk.log").write_text(log, encoding="utf-8")
    run_player(player, work, "--replay", at("walk.jsonl"), "--network", "fill=0", "--inspect-json",
               at("replay.json"), "--inspect-html", at("replay.html"))
    run_player(player, work, "--replay-log", at("walk.log"), "--network", "fill=0", "--inspect-json",
               at("log.json"), "--inspect-html", at("log.html"))
    subprocess.run([pages_tool, str(work)], check=True, timeout=120)
    # A page that cannot be written is an error, never reported as written.
    full = subprocess.run([player, "--headless", "--do", "quit", "--inspect-html", "/dev/full"],
                          capture_output=True, text=True, timeout=120, cwd=work)
    if full.returncode != 1 or "cannot write the inspector's HTML report" not in full.stderr:
        fail("/dev/full", f"status {full.returncode}: {full.stderr[-500:]}")

    summaries = {}
    for name in ("live", "replay", "log", "hostile", "dense"):
        page = at(name + ".html")
        report = json.loads(pathlib.Path(at(name + ".json")).read_text(encoding="utf-8"))
        dom_text, seconds = browser.dom(page)
        dom, summaries[name] = check_page(name, page, report, dom_text,
                                          SECRET if name == "hostile" else None)
        size = os.path.getsize(page)
        print(f"{name}: {size} bytes, {len(report['slots'])} slots, rendered in {seconds:.2f} s")
        if name == "hostile":
            text = "".join(dom.texts)
            for hostile in HOSTILE_TEXTS:
                if hostile not in text:
                    fail(name, f"{hostile!r} does not show as text")
        if name in ("live", "dense", "hostile"):
            for width in (360, 1280):
                check_screenshot(name, browser.screenshot(page, width, at(f"{name}-{width}.png")), width)

    if summaries["replay"] != summaries["live"]:
        fail("replay", f"differs from the live page:\n{summaries['replay']}\n{summaries['live']}")
    live_slots = [(s[0], s[1]) for s in summaries["live"]]
    if [(s[0], s[1]) for s in summaries["log"]] != live_slots:
        fail("log", "the plain log's page has other lanes than the live one")
    # The pages of one session differ only in their generation time and measured times.
    def masked(name):
        text = pathlib.Path(at(name + ".html")).read_text(encoding="utf-8")
        text = re.sub(r'<time class="generated">[^<]*</time>', "", text)
        return re.sub(r"[0-9]+(\.[0-9]+)?", "N", text)
    if masked("live") != masked("replay"):
        fail("replay", "the page differs from the live one in more than its times")

    for failure in failures:
        print("FAIL", failure)
    print(f"{browser.runs} chromium runs; {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
