#!/usr/bin/env python3
"""Types command lines with Tab into an interactive bash on a pseudo-terminal, with the tallix-cli
completion sourced, and checks the arguments the finished line hands to tallix-cli. This covers what
driving the completion function directly cannot: how readline inserts and quotes the replies.

    completion_readline.py COMPLETION_FILE BIN_DIR
"""
import os
import pty
import select
import sys
import time

# What is typed ("\t" is Tab), and the arguments the command receives. tallix-cli is replaced by a
# shell function that prints its arguments; the completion still asks the real one for the units.
CASES = [
    ("tallix-cli --conv\tfahr\tcel\t1", ["--convert", "Fahrenheit,Celsius", "1"]),
    ("tallix-cli -c miles\\ \\(n\tkil\t1", ["-c", "miles (naut),kilometers", "1"]),
    ("tallix-cli -c 'miles (n\tkil\t1", ["-c", "miles (naut),kilometers", "1"]),
    ("tallix-cli -c \"torr\tpasc\t 2", ["-c", "torrs (0\\C),pascals", "2"]),
    ("tallix-cli -c feet,\"miles (\t 3", ["-c", "feet,miles (naut)", "3"]),
    ("tallix-cli -c pounds,new\t4", ["-c", "pounds,newtons", "4"]),
    ("tallix-cli -f fr\t5", ["-f", "fraction", "5"]),
]


def read_until(fd, marker, timeout):
    out = b""
    end = time.time() + timeout
    while marker not in out and time.time() < end:
        ready, _, _ = select.select([fd], [], [], 0.1)
        if ready:
            try:
                chunk = os.read(fd, 4096)
            except OSError:
                break
            if not chunk:
                break
            out += chunk
    return out


def run(completion, bin_dir, keys):
    pid, fd = pty.fork()
    if pid == 0:
        os.environ.update(PATH=bin_dir + ":/usr/bin:/bin", PS1="$ ", INPUTRC="/dev/null", TERM="dumb")
        os.execvp("bash", ["bash", "--norc", "--noprofile", "-i"])
    try:
        setup = f"source '{completion}'; tallix-cli() {{ printf 'ARGS'; printf '<%s>' \"$@\"; echo; }}; echo READY\n"
        os.write(fd, setup.encode())
        read_until(fd, b"READY\r\n", 10)
        os.write(fd, keys.encode() + b"\n")
        out = read_until(fd, b">\r\n", 10).decode(errors="replace")
        os.write(fd, b"exit\n")
    finally:
        os.waitpid(pid, 0)
    for line in out.splitlines():
        if line.startswith("ARGS"):
            return line[4:]
    return "(no command ran) " + out


def main():
    completion, bin_dir = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    failures = 0
    for keys, args in CASES:
        got = run(completion, bin_dir, keys)
        want = "".join(f"<{a}>" for a in args)
        if got != want:
            print(f"FAIL: typing {keys!r} ran tallix-cli with {got!r}, not {want!r}", file=sys.stderr)
            failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
