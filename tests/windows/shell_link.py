#!/usr/bin/env python3
"""Prints what a Windows shortcut (.lnk, the Shell Link binary format) starts:
one line each for its target, working folder, arguments and icon, read from
the file itself, so that the installer test sees what Windows would.

    target=C:\\Program Files\\paddleball\\paddleball.exe
    working_folder=C:\\Program Files\\paddleball
    arguments=
    icon=C:\\Program Files\\paddleball\\paddleball.exe,0

The target is the local path of the link's LinkInfo (the Unicode one where
there is one); a link without a local path is an error, as is a file that is
no shell link or ends early.

Usage: shell_link.py FILE.lnk
"""
import struct
import sys

HEADER_SIZE = 0x4C
LINK_CLSID = bytes.fromhex("0114020000000000c000000000000046")
# LinkFlags
HAS_TARGET_ID_LIST = 0x01
HAS_LINK_INFO = 0x02
HAS_NAME = 0x04
HAS_RELATIVE_PATH = 0x08
HAS_WORKING_DIR = 0x10
HAS_ARGUMENTS = 0x20
HAS_ICON_LOCATION = 0x40
IS_UNICODE = 0x80
# LinkInfoFlags
VOLUME_ID_AND_LOCAL_BASE_PATH = 0x01


class BadLink(Exception):
    pass


def unpack(data, offset, form):
    size = struct.calcsize(form)
    if offset < 0 or offset + size > len(data):
        raise BadLink(f"ends early: {size} bytes wanted at offset {offset}")
    return struct.unpack_from(form, data, offset)


def c_string(data, offset, unicode):
    """The NUL-ended string at OFFSET, ANSI (taken as Latin-1) or UTF-16LE."""
    if unicode:
        end = offset
        while True:
            if end + 2 > len(data):
                raise BadLink(f"unended string at offset {offset}")
            if data[end:end + 2] == b"\0\0":
                return data[offset:end].decode("utf-16-le")
            end += 2
    end = data.find(b"\0", offset)
    if end < 0:
        raise BadLink(f"unended string at offset {offset}")
    return data[offset:end].decode("latin-1")


def link_info_path(data, start):
    """The local path a LinkInfo structure at START names, or None."""
    size, header_size, flags = unpack(data, start, "<III")
    if not flags & VOLUME_ID_AND_LOCAL_BASE_PATH:
        return None
    (base, _, suffix) = unpack(data, start + 16, "<III")
    if header_size >= 0x24:
        base_unicode, suffix_unicode = unpack(data, start + 28, "<II")
        return (c_string(data, start + base_unicode, True) +
                c_string(data, start + suffix_unicode, True))
    return c_string(data, start + base, False) + c_string(data, start + suffix, False)


def read_link(data):
    header_size, = unpack(data, 0, "<I")
    if header_size != HEADER_SIZE or data[4:20] != LINK_CLSID:
        raise BadLink("not a shell link (wrong header size or class)")
    flags, = unpack(data, 0x14, "<I")
    icon_index, = unpack(data, 0x38, "<i")
    offset = HEADER_SIZE
    if flags & HAS_TARGET_ID_LIST:
        id_list_size, = unpack(data, offset, "<H")
        offset += 2 + id_list_size
    target = None
    if flags & HAS_LINK_INFO:
        target = link_info_path(data, offset)
        link_info_size, = unpack(data, offset, "<I")
        offset += link_info_size
    if target is None:
        raise BadLink("names no local target path")
    strings = {}
    for flag, name in ((HAS_NAME, "name"), (HAS_RELATIVE_PATH, "relative_path"),
                       (HAS_WORKING_DIR, "working_folder"), (HAS_ARGUMENTS, "arguments"),
                       (HAS_ICON_LOCATION, "icon")):
        if flags & flag:
            count, = unpack(data, offset, "<H")
            offset += 2
            length = count * 2 if flags & IS_UNICODE else count
            if offset + length > len(data):
                raise BadLink(f"the {name} string ends early")
            raw = data[offset:offset + length]
            # Wine counts the string's ending NUL too, Windows does not.
            text = raw.decode("utf-16-le" if flags & IS_UNICODE else "latin-1")
            strings[name] = text.rstrip("\0")
            offset += length
    return {
        "target": target,
        "working_folder": strings.get("working_folder", ""),
        "arguments": strings.get("arguments", ""),
        "icon": f"{strings.get('icon', '')},{icon_index}",
    }


def main():
    if len(sys.argv) != 2:
        print("usage: shell_link.py FILE.lnk", file=sys.stderr)
        return 2
    try:
        with open(sys.argv[1], "rb") as link_file:
            link = read_link(link_file.read())
    except (OSError, BadLink) as error:
        print(f"shell_link.py: {sys.argv[1]}: {error}", file=sys.stderr)
        return 1
    for name in ("target", "working_folder", "arguments", "icon"):
        print(f"{name}={link[name]}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
