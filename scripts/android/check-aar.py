#!/usr/bin/env python3
"""Checks an AAR of the plugin (lumora-<version>.aar, or the fixture one):

- it holds exactly AndroidManifest.xml (minimum API 24), classes.jar,
  proguard.txt, R.txt, per ABI jni/<abi>/liblumora.so, and the prefab
  package: prefab/prefab.json, prefab/modules/lumora/module.json, the public
  headers under prefab/modules/lumora/include/ and, per ABI,
  prefab/modules/lumora/libs/android.<abi>/abi.json and liblumora.so;
- every prefab file is valid against its definition in prefab-schema.json
  (the prefab format, schema version 2), each abi.json names its folder's
  ABI, API 24, the shared C++ runtime and a shared library, and the prefab
  library is the one in jni/<abi>/;
- classes.jar holds the engine's Java side as Java 8 class files;
- proguard.txt is the shipped consumer rules file;
- each library is the ELF of its ABI.

  check-aar.py AAR --rules java/engine/proguard.txt --headers LIST --abi arm64-v8a --abi x86_64
  (LIST: the public headers, one path from the include root a line)
"""
import argparse
import io
import json
import pathlib
import re
import subprocess
import sys
import tempfile
import zipfile

import jsonschema

HERE = pathlib.Path(__file__).resolve().parent
MACHINES = {"arm64-v8a": "AArch64", "x86_64": "Advanced Micro Devices X86-64"}
CLASSES = ["plexa/engine/PlexaPlayer.class", "plexa/engine/NativeInvocationHandler.class"]
JAVA_8 = 52
MODULE = "prefab/modules/lumora"


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("aar", type=pathlib.Path)
    parser.add_argument("--rules", type=pathlib.Path, required=True)
    parser.add_argument("--headers", type=pathlib.Path, required=True)
    parser.add_argument("--abi", action="append", required=True, choices=sorted(MACHINES))
    args = parser.parse_args()
    schema = json.loads((HERE / "prefab-schema.json").read_text())
    headers = args.headers.read_text().split()
    faults = []
    with zipfile.ZipFile(args.aar) as aar:
        names = sorted(n for n in aar.namelist() if not n.endswith("/"))
        wanted = sorted(["AndroidManifest.xml", "classes.jar", "proguard.txt", "R.txt",
                         "prefab/prefab.json", f"{MODULE}/module.json"]
                        + [f"{MODULE}/include/{h}" for h in headers]
                        + [f"jni/{abi}/liblumora.so" for abi in args.abi]
                        + [f"{MODULE}/libs/android.{abi}/{name}" for abi in args.abi
                           for name in ("abi.json", "liblumora.so")])
        for name in sorted(set(wanted) - set(names)):
            faults.append(f"lacks {name}")
        for name in sorted(set(names) - set(wanted)):
            faults.append(f"holds {name}, which it should not")
        present = set(names)

        def prefab_file(name: str, definition: str) -> dict:
            if name not in present:
                return {}
            try:
                document = json.loads(aar.read(name))
                jsonschema.validate(document, {**schema["definitions"][definition],
                                               "definitions": schema["definitions"]})
                return document
            except (ValueError, jsonschema.ValidationError) as error:
                faults.append(f"{name} is not a valid prefab {definition}: "
                              f"{getattr(error, 'message', error)}")
                return {}

        if prefab_file("prefab/prefab.json", "prefab.json").get("name", "lumora") != "lumora":
            faults.append("prefab/prefab.json does not name the package lumora")
        prefab_file(f"{MODULE}/module.json", "module.json")
        for abi in args.abi:
            folder = f"{MODULE}/libs/android.{abi}"
            meta = prefab_file(f"{folder}/abi.json", "abi.json")
            expected = {"abi": abi, "api": 24, "stl": "c++_shared", "static": False}
            for key, value in expected.items():
                if meta and meta.get(key, False) != value:
                    faults.append(f"{folder}/abi.json gives {key} {meta.get(key)!r}, not {value!r}")
            jni, prebuilt = f"jni/{abi}/liblumora.so", f"{folder}/liblumora.so"
            if {jni, prebuilt} <= present and aar.read(jni) != aar.read(prebuilt):
                faults.append(f"{prebuilt} is not the library of {jni}")

        if "AndroidManifest.xml" in present:
            manifest = aar.read("AndroidManifest.xml").decode()
            if not re.search(r'android:minSdkVersion="24"', manifest):
                faults.append("the manifest does not name minimum API 24")
        if "classes.jar" in present:
            with zipfile.ZipFile(io.BytesIO(aar.read("classes.jar"))) as jar:
                for name in CLASSES:
                    if name not in jar.namelist():
                        faults.append(f"classes.jar lacks {name}")
                        continue
                    major = int.from_bytes(jar.read(name)[6:8], "big")
                    if major > JAVA_8:
                        faults.append(f"{name} is class version {major}, newer than Java 8")
        if "proguard.txt" in present and aar.read("proguard.txt") != args.rules.read_bytes():
            faults.append(f"proguard.txt is not {args.rules}")
        with tempfile.TemporaryDirectory() as scratch:
            for name in names:
                match = re.fullmatch(r"(?:jni/|prefab/.*/android\.)([^/]+)/[^/]+\.so", name)
                if not match or match.group(1) not in MACHINES:
                    continue
                path = pathlib.Path(aar.extract(name, scratch))
                header = subprocess.run(["readelf", "-h", str(path)], capture_output=True,
                                        text=True, check=True).stdout
                machine = re.search(r"Machine:\s+(.+)", header).group(1).strip()
                if machine != MACHINES[match.group(1)]:
                    faults.append(f"{name} is an ELF for {machine}")
    shown = [n for n in names if not n.startswith(f"{MODULE}/include/")]
    for name in shown:
        print(f"{args.aar.name}: {name}")
    print(f"{args.aar.name}: {MODULE}/include/: {len(names) - len(shown)} headers")
    for fault in faults:
        print(f"{args.aar}: {fault}", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
