"""Processor use of the real game standing still under a virtual X server: the main menu, then
the board of a started game, each for a number of seconds; processor seconds (user + system,
every thread) per wall second from /proc/PID/stat, and the peak resident memory at the end.
Usage: idle_xvfb.py GAME_DIR START_X,START_Y SLOT_X,SLOT_Y [SECONDS]
Prints one line: main_menu=... board=... peak_rss=... (fractions of one core, MiB)."""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SIZE = (1920, 1080)
TICKS = os.sysconf("SC_CLK_TCK")
BOARD_BACKGROUND = (168, 41, 68)


def stop(process):
    if process is None or process.poll() is not None:
        return
    os.kill(process.pid, signal.SIGTERM)
    try:
        process.wait(timeout=3)
    except subprocess.TimeoutExpired:
        os.kill(process.pid, signal.SIGKILL)
        process.wait(timeout=3)


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime, stime


def peak_rss_mib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    return -1.0


def share_of_core(pid, seconds):
    c0, t0 = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    return (cpu_seconds(pid) - c0) / (time.monotonic() - t0)


def pixel(env, x, y):
    """The colour at (x, y) of the X screen, as (r, g, b)."""
    out = subprocess.run(["import", "-window", "root", "-crop", "1x1+%d+%d" % (x, y), "-depth", "8",
                          "txt:-"], env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                         timeout=20).stdout.decode()
    digits = out.splitlines()[-1].split("(")[1].split(")")[0].split(",")
    return tuple(int(float(v)) for v in digits[:3])


def click(env, wid, x, y):
    subprocess.run(["xdotool", "mousemove", "--window", str(wid), str(x), str(y)], env=env, check=True)
    time.sleep(0.2)
    subprocess.run(["xdotool", "mousedown", "1"], env=env, check=True)
    time.sleep(0.05)
    subprocess.run(["xdotool", "mouseup", "1"], env=env, check=True)


def main():
    game_dir = os.path.abspath(sys.argv[1])
    start = [int(v) for v in sys.argv[2].split(",")]
    slot = [int(v) for v in sys.argv[3].split(",")]
    seconds = float(sys.argv[4]) if len(sys.argv) > 4 else 10.0
    work = tempfile.mkdtemp(prefix="frostkeld-idle-")
    xvfb = wm = game = None
    try:
        read_fd, write_fd = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
                                 "%dx%dx24" % SIZE, "-nolisten", "tcp", "+extension", "XTEST"],
                                pass_fds=(write_fd,), stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            display = ":" + pipe.readline().strip()
        env = dict(os.environ, DISPLAY=display, HOME=work, XDG_DATA_HOME=os.path.join(work, "data"),
                   SDL_AUDIODRIVER="dummy", LANG="C.UTF-8")
        env.pop("SDL_VIDEODRIVER", None)
        wm = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
        time.sleep(1.0)
        # No settings file: the game's own defaults, a borderless window over the desktop.
        game = subprocess.Popen([os.path.join(game_dir, "frostkeld")], env=env, cwd=work,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wid = None
        deadline = time.time() + 30
        while wid is None and time.time() < deadline:
            out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Frostkeld"],
                                 env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
            wid = int(out.split()[0]) if out.split() else None
            time.sleep(0.1)
        if wid is None:
            raise SystemExit("idle_xvfb: no game window")
        time.sleep(5.0)  # the splash and the intro slide, then the still menu
        subprocess.run(["xdotool", "mousemove", "--window", str(wid), "3", "3"], env=env, check=True)
        time.sleep(0.5)
        corner = (5, SIZE[1] - 5)  # plain board background once a game runs, artwork before
        if pixel(env, *corner) == BOARD_BACKGROUND:
            raise SystemExit("idle_xvfb: the main menu is not showing")
        menu = share_of_core(game.pid, seconds)
        click(env, wid, *start)
        time.sleep(1.0)
        click(env, wid, *slot)
        time.sleep(4.0)  # the reveal, then the whole picture shown
        click(env, wid, SIZE[0] // 2, SIZE[1] // 2)
        time.sleep(0.5)
        subprocess.run(["xdotool", "mousemove", "--window", str(wid), "3", "3"], env=env, check=True)
        time.sleep(0.5)
        if pixel(env, *corner) != BOARD_BACKGROUND:
            raise SystemExit("idle_xvfb: the board is not showing")
        board = share_of_core(game.pid, seconds)
        print("main_menu=%.4f board=%.4f peak_rss=%.1f" % (menu, board, peak_rss_mib(game.pid)))
    finally:
        stop(game)
        stop(wm)
        stop(xvfb)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
