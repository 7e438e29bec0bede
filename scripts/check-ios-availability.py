#!/usr/bin/env python3
"""Refuses the calls that an iOS app at our minimum iOS (13) cannot build or
run, in the sources of src/lumora that a build compiles (its compile_commands.json;
give the build folder of the ios configuration).

Usage: check-ios-availability.py BUILD_DIR

Each entry below is a clang-query matcher, so the check sees types: the
integer std::to_chars is fine, the floating-point one is not. Where an entry
comes from:

- Apple's libc++ availability markup (<__availability> in libc++ up to 18,
  <__configuration/availability.h> after it), which turns a use below the
  stated iOS into a compile error:
    _LIBCPP_AVAILABILITY_TO_CHARS_FLOATING_POINT   iOS 16.3
    from_chars of floating point (LLVM 20's dylib) iOS 26
    _LIBCPP_AVAILABILITY_SYNC (atomic wait and notify, latch, barrier,
      semaphores, jthread)                         iOS 14
  (_LIBCPP_AVAILABILITY_FILESYSTEM, iOS 13, is what sets our minimum.)
- libc++'s deprecation of the std::atomic_load/atomic_store family on
  std::shared_ptr (deprecated in C++20): a warning, an error under -Werror.
- Apple's libc: the GNU stdio *_unlocked extensions are not declared at all
  (only the POSIX getc/putc/getchar/putchar_unlocked are).

Prints FILE:LINE: CALL: REASON for each use and exits 1 if there is any.
"""
import concurrent.futures
import json
import pathlib
import re
import shutil
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
STD = r"^::std::(__1::)?"

# (name bound in the matcher, reason, matcher)
ENTRIES = [
    ("to_chars_floating",
     "std::to_chars of a floating-point value is unavailable below iOS 16.3 "
     "(Apple's libc++, _LIBCPP_AVAILABILITY_TO_CHARS_FLOATING_POINT)",
     'callExpr(callee(functionDecl(hasName("::std::to_chars"),'
     ' hasParameter(2, hasType(realFloatingPointType())))))'),
    ("from_chars_floating",
     "std::from_chars of a floating-point value is unavailable below iOS 26 "
     "(Apple's libc++, floating-point from_chars of LLVM 20's dylib)",
     'callExpr(callee(functionDecl(hasName("::std::from_chars"),'
     ' hasParameter(2, hasType(references(realFloatingPointType()))))))'),
    ("atomic_shared_ptr",
     "the std::atomic_load/atomic_store family on std::shared_ptr is deprecated "
     "in C++20 and libc++ marks it so (an error under -Werror)",
     'callExpr(callee(functionDecl(matchesName("' + STD +
     'atomic_(load|store|exchange|compare_exchange_weak|compare_exchange_strong)(_explicit)?$"),'
     ' hasParameter(0, hasType(pointsTo(qualType(hasDeclaration('
     'classTemplateSpecializationDecl(hasName("::std::shared_ptr"))))))))))'),
    ("sync_wait",
     "atomic wait and notify are unavailable below iOS 14 "
     "(Apple's libc++, _LIBCPP_AVAILABILITY_SYNC)",
     'callExpr(callee(functionDecl(anyOf('
     'cxxMethodDecl(matchesName("::(wait|notify_one|notify_all)$"),'
     ' ofClass(matchesName("' + STD + '(atomic|__atomic_base|atomic_flag|atomic_ref)"))),'
     ' matchesName("' + STD + 'atomic_(flag_)?(wait|notify_one|notify_all)(_explicit)?$")))))'),
    ("sync_types",
     "std::latch, std::barrier, the semaphores and std::jthread are unavailable "
     "below iOS 14 (Apple's libc++, _LIBCPP_AVAILABILITY_SYNC)",
     'cxxConstructExpr(hasDeclaration(cxxConstructorDecl(ofClass(matchesName("' + STD +
     '(latch|barrier|counting_semaphore|jthread)$")))))'),
    ("gnu_unlocked_stdio",
     "a GNU stdio extension: Apple's libc does not have it",
     'callExpr(callee(functionDecl(matchesName("^::(fwrite|fread|fputs|fgets|fflush|fputc|fgetc'
     '|feof|ferror|clearerr|fileno)_unlocked$"))))'),
]
REASON = {name: reason for name, reason, _ in ENTRIES}
BINDS = re.compile(r'^(.+?):(\d+):(\d+): note: "(\w+)" binds here$')
IDENTIFIER = re.compile(r"[A-Za-z_][\w:]*")


def query_file(build: pathlib.Path, source: str, script: pathlib.Path) -> set:
    run = subprocess.run(["clang-query", "-p", str(build), "-f", str(script), source],
                         capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f"check-ios-availability: clang-query failed on {source}:\n{run.stderr}")
    found = set()
    for line in run.stdout.splitlines():
        m = BINDS.match(line)
        if not m or m.group(4) == "root":
            continue
        path = pathlib.Path(m.group(1)).resolve()
        if ROOT / "src" in path.parents:
            found.add((path.relative_to(ROOT).as_posix(), int(m.group(2)), int(m.group(3)),
                       m.group(4)))
    return found


def call_text(path: str, line: int, column: int) -> str:
    text = (ROOT / path).read_text().splitlines()[line - 1]
    m = IDENTIFIER.match(text, column - 1)
    return m.group(0) if m else text.strip()


def main() -> int:
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    build = pathlib.Path(sys.argv[1]).resolve()
    commands = build / "compile_commands.json"
    if not commands.is_file():
        sys.exit(f"check-ios-availability: no {commands}; configure the build first")
    if shutil.which("clang-query") is None:
        sys.exit("check-ios-availability: clang-query is missing (Debian's clang-tools)")
    sources = sorted({entry["file"] for entry in json.loads(commands.read_text())
                      if ROOT / "src" in pathlib.Path(entry["file"]).resolve().parents})
    script = build / "ios-availability.query"
    script.write_text("set output diag\n" + "".join(
        f"match {matcher}.bind(\"{name}\")\n" for name, _, matcher in ENTRIES))

    found = set()
    with concurrent.futures.ThreadPoolExecutor(max_workers=6) as pool:
        for result in pool.map(lambda s: query_file(build, s, script), sources):
            found |= result
    for path, line, column, name in sorted(found):
        print(f"{path}:{line}: {call_text(path, line, column)}: {REASON[name]}")
    if found:
        print(f"check-ios-availability: {len(found)} call(s) an iOS 13 app cannot build",
              file=sys.stderr)
        return 1
    print(f"check-ios-availability: {len(sources)} sources, nothing unavailable at iOS 13")
    return 0


if __name__ == "__main__":
    sys.exit(main())
