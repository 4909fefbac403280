#!/usr/bin/env python3
"""Runs COMMAND, which starts a program through the shell and returns, such as
`wine start FILE.lnk`, then waits for the process named NAME that it started
and ends as that process ended: with its exit status, or 128 plus the signal
that ended it. Wine's `start /wait` cannot wait for a shortcut's program (the
shell link starts it and hands back no process), so this process makes
itself the reaper of every process COMMAND leaves behind, and waits for them.
It starts from the root folder, away from the pictures the end-to-end runs
put in the current folder: the program must find its own through the
shortcut's working folder.

Usage: start_shortcut.py NAME COMMAND [ARGUMENT...]
"""
import ctypes
import os
import subprocess
import sys

PR_SET_CHILD_SUBREAPER = 36


def main():
    if len(sys.argv) < 3:
        print("usage: start_shortcut.py NAME COMMAND [ARGUMENT...]", file=sys.stderr)
        return 2
    name = sys.argv[1]
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        print(f"start_shortcut.py: prctl: {os.strerror(ctypes.get_errno())}", file=sys.stderr)
        return 1
    os.chdir("/")
    starter = subprocess.Popen(sys.argv[2:])
    while True:
        try:
            # Which process ended, left unreaped until its name has been read.
            ended = os.waitid(os.P_ALL, 0, os.WEXITED | os.WNOWAIT)
        except ChildProcessError:
            print(f"start_shortcut.py: no process named {name} was started", file=sys.stderr)
            return 1
        try:
            with open(f"/proc/{ended.si_pid}/comm", encoding="utf-8") as comm:
                ended_name = comm.read().strip()
        except OSError:
            ended_name = ""
        _, status = os.waitpid(ended.si_pid, 0)
        code = os.waitstatus_to_exitcode(status)
        if ended.si_pid == starter.pid and code != 0:
            print(f"start_shortcut.py: {sys.argv[2]} failed ({code})", file=sys.stderr)
            return 1
        if ended_name == name:
            return code if code >= 0 else 128 - code


if __name__ == "__main__":
    sys.exit(main())
