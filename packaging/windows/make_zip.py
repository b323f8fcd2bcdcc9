#!/usr/bin/python3
"""Writes a zip that is the same byte for byte whenever it is made from the
same files: the entries in name order, each dated at the given time (the
commit's), as plain files of a Windows archive, without the extra fields that
would carry a file's owner or its access and change times.

Usage: make_zip.py ZIP FOLDER SECONDS_SINCE_1970
"""
import os
import sys
import time
import zipfile

EARLIEST_ZIP_TIME = 315532800  # 1980-01-01, where the zip format's dates begin


def main():
    archive, folder, seconds = sys.argv[1], sys.argv[2], int(sys.argv[3])
    date = time.gmtime(max(seconds, EARLIEST_ZIP_TIME))[:6]
    names = []
    for directory, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(directory, name)
            names.append(os.path.relpath(path, folder).replace(os.sep, "/"))
    with zipfile.ZipFile(archive, "w") as out:
        for name in sorted(names):
            entry = zipfile.ZipInfo(name, date_time=date)
            entry.create_system = 0  # made for Windows: no Unix mode or owner
            entry.external_attr = 0
            entry.compress_type = zipfile.ZIP_DEFLATED
            with open(os.path.join(folder, name), "rb") as source:
                out.writestr(entry, source.read(), compresslevel=9)


if __name__ == "__main__":
    main()
