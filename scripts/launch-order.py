#!/usr/bin/env python3
"""Writes cmake/LaunchOrder.txt, the functions of the program that its launches run up to their first frame, which
the linker places together at the start of the program's code (see docs/LAUNCH-TIMING.md, "The program's code at launch").

Runs under callgrind the three launches the launch bench measures, against a local content server: the very first
(the guide), a later one with nobody logged in, and a later one with the sample account logged in. Functions every
launch runs come first, then those of the logged-in launch, then the rest; the most instructions first in each
group. Usage: scripts/launch-order.py [build directory], after building `vorla` and `DevServer`."""
import os
import re
import socket
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'cmake', 'LaunchOrder.txt')
# The first frame is drawn and reported just before the program ends through this function.
END = '_ZN10ScreenTour14endApplicationEv'
# Callgrind names the deeper levels of a recursion "name'2".
RECURSION = re.compile(r"'[0-9]+$")
PHONE, PASSWORD = '13800138000', 'vorla123'


def free_port():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


def wait_for(port, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            socket.create_connection(('127.0.0.1', port), timeout=1).close()
            return
        except OSError:
            time.sleep(0.1)
    sys.exit('launch-order: the content server did not start')


def run(command, stdin=None):
    done = subprocess.run(command, input=stdin, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit('launch-order: %s failed:\n%s' % (' '.join(command), done.stderr[-2000:]))
    return done.stdout


def profile(program, arguments, out):
    """Instructions by function of the program's own object, up to the first frame."""
    run(['valgrind', '--tool=callgrind', '--callgrind-out-file=' + out, '--dump-before=' + END,
         '--compress-strings=no', '--compress-pos=no', '--demangle=no', program] + arguments)
    if not os.path.exists(out + '.1'):
        sys.exit('launch-order: %s reached no first frame' % ' '.join(arguments))
    return costs(out + '.1', os.path.realpath(program))


def costs(path, program):
    found, obj, fn, inclusive = {}, None, None, False
    with open(path) as f:
        for line in f:
            if inclusive:  # the cost line after calls= is the callee's, not this function's
                inclusive = False
            elif line.startswith('ob='):
                obj = os.path.realpath(line[3:].strip())
            elif line.startswith('fn='):
                fn = RECURSION.sub('', line[3:].strip())
            elif line.startswith('calls='):
                inclusive = True
            elif line[:1].isdigit() and obj == program and not fn.startswith(('0x', '(')):
                found[fn] = found.get(fn, 0) + int(line.split()[1])
    return found


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, '..', 'build'))
    program = os.path.join(build, 'Classes', 'vorla')
    port = free_port()
    server = subprocess.Popen([os.path.join(build, 'DevServer', 'DevServer'), '--port', str(port)],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.environ['QT_QPA_PLATFORM'] = 'offscreen'
    try:
        wait_for(port)
        with tempfile.TemporaryDirectory() as work:
            def launch(sandbox, *extra):
                return ['--sandbox', os.path.join(work, sandbox), '--server-root',
                        'http://127.0.0.1:%d' % port] + list(extra)
            first = profile(program, launch('nobody', '--first-frame'), os.path.join(work, 'first.callgrind'))
            nobody = profile(program, launch('nobody', '--first-frame'), os.path.join(work, 'nobody.callgrind'))
            run([program] + launch('member', '--first-frame'))
            run([program] + launch('member', '--first-frame'))
            run([program] + launch('member', '--sign-in', PHONE), stdin=PASSWORD + '\n')
            member = profile(program, launch('member', '--first-frame'), os.path.join(work, 'member.callgrind'))
    finally:
        server.terminate()
        server.wait()
    launches = [first, nobody, member]
    names = set().union(*launches)
    total = {name: sum(launch.get(name, 0) for launch in launches) for name in names}
    group = {name: (not all(name in launch for launch in launches), name not in member) for name in names}
    ordered = sorted(names, key=lambda name: (group[name], -total[name], name))
    with open(OUT, 'w') as f:
        f.write('# The functions the program runs up to its first frame (scripts/launch-order.py).\n')
        f.writelines(name + '\n' for name in ordered)
    print('launch-order: %d functions' % len(ordered))


if __name__ == '__main__':
    main()
