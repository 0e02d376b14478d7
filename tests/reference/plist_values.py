#!/usr/bin/env python3
"""Independent reading of property lists by the standard library's plistlib, to compare with
sdkwire's own readers value for value.

Usage: plist_values.py FILE...

Prints one line per file: its root in a canonical JSON form, or "refused" when plistlib cannot read
it. The form: {"string": s}, {"bool": b}, {"int": "decimal"}, {"real": "16 hexadecimal digits of
the double's bits"}, {"date": "whole seconds since 1970, rounded down"}, {"data": "hex"},
{"array": [...]}, {"dict": {...}}; a UID is {"dict": {"CF$UID": {"int": n}}}, as it stands in XML.
"""

import datetime
import json
import plistlib
import struct
import sys

EPOCH = datetime.datetime(1970, 1, 1)


def canonical(value):
    if isinstance(value, bool):
        return {"bool": value}
    if isinstance(value, int):
        return {"int": str(value)}
    if isinstance(value, float):
        return {"real": struct.pack(">d", value).hex()}
    if isinstance(value, str):
        return {"string": value}
    if isinstance(value, (bytes, bytearray)):
        return {"data": bytes(value).hex()}
    if isinstance(value, datetime.datetime):
        if value.tzinfo is not None:
            value = value.astimezone(datetime.timezone.utc).replace(tzinfo=None)
        return {"date": str((value - EPOCH) // datetime.timedelta(seconds=1))}
    if isinstance(value, plistlib.UID):
        return {"dict": {"CF$UID": {"int": str(value.data)}}}
    if isinstance(value, list):
        return {"array": [canonical(item) for item in value]}
    if isinstance(value, dict):
        return {"dict": {key: canonical(item) for key, item in value.items()}}
    raise TypeError(type(value))


def main(paths):
    for path in paths:
        try:
            with open(path, "rb") as source:
                root = plistlib.loads(source.read())
            line = json.dumps(canonical(root), ensure_ascii=False, sort_keys=True, separators=(",", ":"))
        except Exception:  # plistlib raises several kinds for input it cannot read
            line = "refused"
        sys.stdout.write(line + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
