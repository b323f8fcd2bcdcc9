#!/usr/bin/python3
"""Reads the Windows resources back from built files and checks them: the
version resource (product name, description, file and product version,
original file name) of each, and the application manifest of each program
(asInvoker, Windows 7 to 11, no activeCodePage).

Usage: check_resources.py VERSION FILE:DESCRIPTION...
"""
import os
import sys
import xml.etree.ElementTree as ElementTree

import pefile

MANIFEST_TYPE = 24  # RT_MANIFEST
PROGRAM_MANIFEST_ID = 1  # CREATEPROCESS_MANIFEST_RESOURCE_ID
SUPPORTED_OS = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  # Windows 7
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  # Windows 8
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  # Windows 8.1
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  # Windows 10 and 11
}


def strings_of(pe):
    found = {}
    for info in getattr(pe, "FileInfo", []):
        for entry in info:
            if getattr(entry, "Key", b"") == b"StringFileInfo":
                for table in entry.StringTable:
                    for key, value in table.entries.items():
                        found[key.decode()] = value.decode()
    return found


def manifest_of(pe):
    if not hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"):
        return None, None
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if kind.id != MANIFEST_TYPE:
            continue
        for name in kind.directory.entries:
            for language in name.directory.entries:
                data = language.data.struct
                return name.id, pe.get_data(data.OffsetToData, data.Size)
    return None, None


def check_manifest(path, problems):
    pe = pefile.PE(path)
    resource_id, text = manifest_of(pe)
    if text is None:
        problems.append(f"{path}: no application manifest")
        return
    if resource_id != PROGRAM_MANIFEST_ID:
        problems.append(f"{path}: the manifest is resource {resource_id}, not 1")
    root = ElementTree.fromstring(text)
    levels = [e.get("level") for e in root.iter() if e.tag.endswith("requestedExecutionLevel")]
    if levels != ["asInvoker"]:
        problems.append(f"{path}: execution level {levels}, not asInvoker")
    systems = {e.get("Id") for e in root.iter() if e.tag.endswith("supportedOS")}
    if systems != SUPPORTED_OS:
        problems.append(f"{path}: supportedOS {sorted(systems)}")
    if any(e.tag.endswith("activeCodePage") for e in root.iter()):
        problems.append(f"{path}: the manifest sets activeCodePage")


def check(path, description, version, problems):
    pe = pefile.PE(path)
    name = os.path.basename(path)
    expected = {
        "ProductName": "Telvix",
        "ProductVersion": version,
        "FileVersion": version,
        "FileDescription": description,
        "OriginalFilename": name,
    }
    found = strings_of(pe)
    for key, value in expected.items():
        if found.get(key) != value:
            problems.append(f"{name}: {key} is {found.get(key)!r}, not {value!r}")
    fixed = pe.VS_FIXEDFILEINFO[0]
    numbers = [int(part) for part in version.split(".")] + [0]
    packed = (numbers[0] << 16 | numbers[1], numbers[2] << 16 | numbers[3])
    if (fixed.FileVersionMS, fixed.FileVersionLS) != packed:
        problems.append(f"{name}: the numeric file version differs from {version}")
    if (fixed.ProductVersionMS, fixed.ProductVersionLS) != packed:
        problems.append(f"{name}: the numeric product version differs from {version}")
    if name.lower().endswith(".exe"):
        check_manifest(path, problems)
    print(f"{name}: {found.get('FileDescription')!r}, version {found.get('FileVersion')}")


def main():
    version = sys.argv[1]
    problems = []
    for argument in sys.argv[2:]:
        path, description = argument.split(":", 1)
        check(path, description, version, problems)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
