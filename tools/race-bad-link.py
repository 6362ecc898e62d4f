#!/usr/bin/env python3
"""The two-player race over a bad link, in network namespaces of its own.

Three hosts on one bridge: kestrovan-roomd and two headless games. Each game's link loses 5 % of
its packets each way (nftables on the bridge) and is delayed by 100 ms +- 30 ms each way (a vde hub and
wirefilter between two taps). Two races are run:

  1. the race is finished: one winner, one loser, both back to their menus;
  2. game A's link dies mid-race: A sees the connection lost and its run goes on alone, while B
     is told that A left and wins.

Needs root and network namespaces (and nft, vde_switch, wirefilter: tools/install-deps.sh).
Without them it prints why and exits 77, which the test run counts as skipped. Every wait is
bounded; the whole script ends within about four minutes.

usage: tools/race-bad-link.py BUILD_DIR
"""

import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

SKIP = 77
TAG = str(os.getpid() % 100000)
HUB, SRV, GA, GB = f"kdh{TAG}", f"kds{TAG}", f"kda{TAG}", f"kdb{TAG}"
NET = "10.231.7"
SERVER_IP = f"{NET}.1"
PORT = 5056
DELAY = "100+30"
LOSS_PERCENT = 5
started = []  # processes to end, each the leader of its own process group
namespaces = []


def log(line):
    print(f"race-bad-link: {line}", flush=True)


def run(*args, ns=None, check=True):
    cmd = (["ip", "netns", "exec", ns] if ns else []) + list(args)
    r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=20)
    if check and r.returncode != 0:
        raise RuntimeError(f"{' '.join(cmd)}: {r.stdout.strip()}")
    return r


def spawn(args, ns, logfile, **kw):
    p = subprocess.Popen(["ip", "netns", "exec", ns] + args, stdout=kw.pop("stdout", open(logfile, "w")),
                         stderr=subprocess.STDOUT if "stdin" not in kw else open(logfile + ".err", "w"),
                         start_new_session=True, **kw)
    started.append(p)
    return p


def cleanup():
    for p in reversed(started):
        try:
            os.killpg(p.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
    for p in started:
        try:
            p.wait(timeout=5)
        except subprocess.TimeoutExpired:
            os.killpg(p.pid, signal.SIGKILL)
    for ns in namespaces:
        run("ip", "netns", "del", ns, check=False)


def can_use_namespaces():
    if os.geteuid() != 0:
        return "not root"
    for tool in ("ip", "nft", "vde_switch", "wirefilter"):
        if not shutil.which(tool):
            return f"{tool} is missing (tools/install-deps.sh installs it)"
    probe = f"kdp{TAG}"
    r = run("ip", "netns", "add", probe, check=False)
    if r.returncode != 0:
        return "network namespaces are not allowed here: " + r.stdout.strip()
    run("ip", "netns", "del", probe, check=False)
    return None


def build_network(work):
    for ns in (HUB, SRV, GA, GB):
        run("ip", "netns", "add", ns)
        namespaces.append(ns)
        run("ip", "link", "set", "lo", "up", ns=ns)
    run("ip", "link", "add", "br0", "type", "bridge", ns=HUB)
    run("ip", "link", "set", "br0", "up", ns=HUB)
    # The server sits straight on the bridge.
    run("ip", "link", "add", "s0", "netns", SRV, "type", "veth", "peer", "name", "hs", "netns", HUB)
    run("ip", "addr", "add", f"{SERVER_IP}/24", "dev", "s0", ns=SRV)
    run("ip", "link", "set", "s0", "up", ns=SRV)
    run("ip", "link", "set", "hs", "master", "br0", "up", ns=HUB)
    # Each game: its link on a bridge of its own with tap 1; tap 2 on the main bridge; the vde hub
    # on tap 1 and wirefilter between the hub and tap 2 delay both directions.
    for index, (ns, x) in enumerate(((GA, "a"), (GB, "b")), start=2):
        run("ip", "link", "add", "g0", "netns", ns, "type", "veth", "peer", "name", f"h{x}", "netns", HUB)
        run("ip", "addr", "add", f"{NET}.{index}/24", "dev", "g0", ns=ns)
        run("ip", "link", "set", "g0", "up", ns=ns)
        run("ip", "link", "add", f"b{x}", "type", "bridge", ns=HUB)
        run("ip", "link", "set", f"b{x}", "up", ns=HUB)
        run("ip", "link", "set", f"h{x}", "master", f"b{x}", "up", ns=HUB)
        for tap, bridge in ((f"t{x}1", f"b{x}"), (f"t{x}2", "br0")):
            run("ip", "tuntap", "add", "dev", tap, "mode", "tap", ns=HUB)
            run("ip", "link", "set", tap, "master", bridge, "up", ns=HUB)
        sock = os.path.join(work, f"vde-{x}")
        # Both read commands from standard input and stop at its end: it is kept open.
        spawn(["sh", "-c", f"sleep infinity | vde_switch --hub --tap t{x}1 --sock {sock}"], HUB,
              os.path.join(work, f"vde-{x}.log"), stdin=subprocess.DEVNULL)
        for _ in range(50):
            if os.path.exists(os.path.join(sock, "ctl")):
                break
            time.sleep(0.1)
        spawn(["sh", "-c", f"sleep infinity | wirefilter -v {sock}:tap://t{x}2 -d {DELAY}"], HUB,
              os.path.join(work, f"wirefilter-{x}.log"), stdin=subprocess.DEVNULL)
        # Loss on the game's bridge in the hub, each way: dropped in flight, as on a real link (a
        # drop at the game's own output would be reported to it as a send error).
        rules = "\n".join([
            f"table bridge kdlink{x} {{",
            " chain forward { type filter hook forward priority 0; policy accept;",
            f"  iifname \"h{x}\" numgen random mod 100 < {LOSS_PERCENT} drop",
            f"  oifname \"h{x}\" numgen random mod 100 < {LOSS_PERCENT} drop",
            " }",
            "}",
        ])
        subprocess.run(["ip", "netns", "exec", HUB, "nft", "-f", "-"], input=rules, text=True, check=True, timeout=20)


def cut_link(x):
    run("nft", "insert", "rule", "bridge", f"kdlink{x}", "forward", "iifname", f"h{x}", "drop", ns=HUB)
    run("nft", "insert", "rule", "bridge", f"kdlink{x}", "forward", "oifname", f"h{x}", "drop", ns=HUB)


def measure_round_trip(work):
    """Median and spread of a UDP round trip from game A to the server host, in milliseconds."""
    echo = "import socket\ns=socket.socket(socket.AF_INET,socket.SOCK_DGRAM)\ns.bind(('%s',5999))\n" \
           "while True:\n d,a=s.recvfrom(64)\n s.sendto(d,a)\n" % SERVER_IP
    spawn([sys.executable, "-c", echo], SRV, os.path.join(work, "echo.log"), stdin=subprocess.DEVNULL)
    time.sleep(0.3)
    probe = ("import socket,time,statistics\ns=socket.socket(socket.AF_INET,socket.SOCK_DGRAM)\n"
             "s.settimeout(1)\nts=[]\nlost=0\n"
             "for i in range(40):\n t=time.monotonic()\n"
             " try:\n  s.sendto(b'x',('%s',5999)); s.recvfrom(64); ts.append((time.monotonic()-t)*1000)\n"
             " except OSError: lost+=1\n"
             "print('%%.0f %%.0f %%.0f %%d' %% (statistics.median(ts), min(ts), max(ts), lost))\n" % SERVER_IP)
    r = run(sys.executable, "-c", probe, ns=GA, check=False)
    return r.stdout.strip()


class Game:
    def __init__(self, build, ns, name, seed, work):
        data = os.path.join(work, "data-" + name)
        args = [os.path.join(build, "kestrovan-dash"), "--headless", "--console", "--data", data, "--seed",
                str(seed), "--device-id", f"badlink{name}000000", "--room-server", f"{SERVER_IP}:{PORT}"]
        self.p = spawn(args, ns, os.path.join(work, name + ".log"), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                       text=True)
        self.name = name

    def __call__(self, command):
        self.p.stdin.write(command + "\n")
        self.p.stdin.flush()
        line = self.p.stdout.readline()
        if not line:
            raise RuntimeError(f"game {self.name} ended")
        return line.strip()

    def int(self, field):
        return int(self("get " + field))


def step(games, game_seconds=0.05, wall_seconds=0.05):
    for g in games:
        g(f"wait {game_seconds}")
    time.sleep(wall_seconds)


def state(g):
    fields = ("statusGame", "startViewOnline", "winNow", "loseNow", "failNow", "listNamePlayer")
    return f"{g.name}: " + " ".join(f"{f}={g('get ' + f)}" for f in fields)


def wait_until(what, test, games, limit, **kw):
    end = time.monotonic() + limit
    while time.monotonic() < end:
        if test():
            return True
        step(games, **kw)
    raise RuntimeError(f"{what}: not within {limit} s; " + "; ".join(state(g) for g in games))


def head_start(a, b):
    """Unsteered heroes on the same world crash at the same moment of their runs; within the
    link's delay both would leave before hearing of the other. A gets three seconds' lead: over
    this link a lost packet's resends can hold the news of a crash back for more than a second."""
    for _ in range(60):
        a("wait 0.05")
        b("frames 1")
        time.sleep(0.05)


def start_race(a, b):
    assert a("click ButtonOnlineClick") == "ok"
    # A finds no open room and makes one. B asks only once the service has confirmed it (A's
    # list of players holds A): over this link a lost create can arrive after B's quick match,
    # and each would wait in a room of its own.
    wait_until("A made its room", lambda: a("get listNamePlayer") != "", [a, b], 20)
    assert b("click ButtonOnlineClick") == "ok"
    t = time.monotonic()
    wait_until("both runs started", lambda: a("get startViewOnline") == "true" and b("get startViewOnline") == "true",
               [a, b], 40)
    return time.monotonic() - t


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    build = os.path.abspath(sys.argv[1])
    why = can_use_namespaces()
    if why:
        log(f"skipped: {why}")
        return SKIP
    work = tempfile.mkdtemp(prefix="kd-badlink-")
    try:
        build_network(work)
        log(f"round trip game A -> server (ms, median min max, lost of 40): {measure_round_trip(work)}")
        spawn([os.path.join(build, "server/roomd/kestrovan-roomd"), "--bind", SERVER_IP, "--port", str(PORT),
               "--peer-timeout-ms", "3000", "--health-interval", "5"], SRV, os.path.join(work, "roomd.log"),
              stdin=subprocess.DEVNULL)
        time.sleep(0.3)
        a, b = Game(build, GA, "ann", 3, work), Game(build, GB, "bob", 8, work)
        for g, name in ((a, "Ann"), (b, "Bob")):
            assert g("wait 5") == "ok"
            assert g(f"set namePlayOnline {name}") == "ok"

        # 1. A whole race over the bad link.
        started_in = start_race(a, b)
        log(f"race 1: both runs started {started_in:.1f} s after the second player joined")
        head_start(a, b)
        t = time.monotonic()
        wait_until("one winner and one loser",
                   lambda: a.int("winNow") + b.int("winNow") == 1 and a.int("loseNow") + b.int("loseNow") == 1,
                   [a, b], 120)
        winner, loser = (a, b) if a.int("winNow") == 1 else (b, a)
        log(f"race 1: {winner.name} won, {loser.name} lost, {time.monotonic() - t:.1f} s into the race")
        for g in (winner, loser):
            wait_until(f"{g.name}'s result dialog", lambda g=g: g("find ContainMainGame/Dialogs/ResultOnlineBox") == "active",
                       [a, b], 15)
            assert g("click ButtonOkayClick") == "ok"
        wait_until("both menus", lambda: a("get statusGame") == "menu" and b("get statusGame") == "menu", [a, b], 15)

        # 2. A's link dies mid-race.
        start_race(a, b)
        wait_until("both heroes running", lambda: a("get statusGame") == "play" and b("get statusGame") == "play",
                   [a, b], 15)
        if a("get statusGame") != "play" or b("get statusGame") != "play":
            raise RuntimeError("race 2 ended before the link was cut (a crash in the first second); "
                               + state(a) + "; " + state(b))
        fail_before, win_before = a.int("failNow"), b.int("winNow")
        cut_link("a")
        t = time.monotonic()
        # Slow game time while the services notice: a few frames a wall second.
        wait_until("B is told that A left and wins", lambda: b.int("winNow") == win_before + 1, [a, b], 30,
                   game_seconds=0.016, wall_seconds=0.1)
        log(f"race 2: B won {time.monotonic() - t:.1f} s after A's link was cut")
        wait_until("A sees the connection lost", lambda: a.int("failNow") == fail_before + 1, [a], 40,
                   game_seconds=0.016, wall_seconds=0.2)
        log(f"race 2: A saw the connection lost {time.monotonic() - t:.1f} s after the cut")
        status = a("get statusGame")
        if status == "play" and a("get startViewOnline") != "false":
            raise RuntimeError("A still races after losing the link")
        if status == "play":
            score = float(a("get scorePlayer"))
            for _ in range(10):
                step([a], game_seconds=0.1)
            if float(a("get scorePlayer")) <= score:
                raise RuntimeError("A's run stopped with the link")
            log(f"race 2: A's run went on alone (score {score:.0f} -> {float(a('get scorePlayer')):.0f}, "
                f"status now {a('get statusGame')})")
        else:
            # A crashed while its link was dead: the loss takes the ordinary way to the result.
            wait_until("A's result dialog", lambda: a("find ContainMainGame/Dialogs/ResultOnlineBox") == "active",
                       [a], 15)
            log(f"race 2: A's run had already ended ({status}) when the loss was seen; its result came up")
        log("passed")
        for g in (a, b):
            g("quit")
        return 0
    except (RuntimeError, AssertionError, subprocess.SubprocessError) as e:
        log(f"FAILED: {e} (logs in {work})")
        return 1
    finally:
        cleanup()


if __name__ == "__main__":
    sys.exit(main())
