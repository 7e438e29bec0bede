#!/usr/bin/env python3
"""Checks that every public header marks what liblumora.so exports: its
declarations between LUMORA_API_BEGIN and LUMORA_API_END
(<lumora/platform/events/api.h>). The library is compiled with hidden
visibility, so an unmarked header's functions would be missing from it and a
game's library calling them would not load. The iOS road's headers stay
unmarked: nothing on Android calls them.

  check-api-marks.py ROOT LIST   (the include root, src/, and the build's
                                 list of public headers, one path from it a line)
"""
import pathlib
import sys


def main() -> int:
    root = pathlib.Path(sys.argv[1])
    listed = pathlib.Path(sys.argv[2]).read_text().split()
    faults = []
    headers = sorted(path for path in listed if path.endswith(".h"))
    for path in headers:
        header = root / path
        relative = path.removeprefix("lumora/")
        if relative.startswith("ios/") or relative == "platform/events/api.h":
            continue
        text = header.read_text()
        begin, end = text.find("LUMORA_API_BEGIN"), text.rfind("LUMORA_API_END")
        if begin < 0 or end < begin or "<lumora/platform/events/api.h>" not in text:
            faults.append(f"{relative}: declarations not between LUMORA_API_BEGIN and LUMORA_API_END")
    for fault in faults:
        print(fault, file=sys.stderr)
    print(f"{len(headers)} public headers checked")
    return 1 if faults or not headers else 0


if __name__ == "__main__":
    sys.exit(main())
