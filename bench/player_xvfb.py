"""A program as a player sees it, under a virtual X server with openbox, pinned to given cores.

From the exec: the first frame that shows anything (a tenth of a row of sampled screen pixels
changed, black not counting), and for the game the main menu taking clicks (the last change of
the intro slide, which comes more than a second after the first frame, once the screen has stood
still for a second) with the processor time spent up
to it; then the processor share of a still screen, and the peak resident memory (VmHWM) at the
end, with the peak so far after each step of the game (rss_*) to show where it comes from, and
the memory held on the still board (rss_board_now). The game plays a whole scripted game first: START, the first picture (saved one swap from
whole), CONTINUE, the reveal, the board (idle measured there), the last swap, the snow.

Usage: player_xvfb.py WIDTHxHEIGHT CPUS IDLE_SECONDS game GAME_PROGRAM START SLOT CONTINUE CELL0 CELL1
       player_xvfb.py WIDTHxHEIGHT CPUS IDLE_SECONDS peer COMMAND...
Points are x,y. Prints one line of key=value figures (seconds, share of one core, MiB)."""
import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TICKS = os.sysconf("SC_CLK_TCK")
SAVE_SUBPATH = "duskwane game studio/Frostkeld"


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p)]


class Screen:
    """Rows of the X screen read straight from the server (a few hundred microseconds each)."""

    def __init__(self, display, width, height):
        self.x = ctypes.CDLL("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.POINTER(XImage)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                     ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XFree.argtypes = [ctypes.c_void_p]
        self.d = self.x.XOpenDisplay(display.encode())
        if not self.d:
            raise SystemExit("player_xvfb: cannot open the display")
        self.root = self.x.XDefaultRootWindow(self.d)
        self.width = width
        self.rows = [height * k // 8 for k in range(1, 8)] + [height - 2]

    def row(self, y):
        image = self.x.XGetImage(self.d, self.root, 0, y, self.width, 1, 0xFFFFFFFF, 2)
        data = ctypes.string_at(image.contents.data, self.width * 4)
        self.x.XFree(image.contents.data)
        self.x.XFree(image)
        return data

    def sample(self):
        return [self.row(y) for y in self.rows]


def shown_fraction(rows, baseline):
    """The largest share of a sampled row whose pixels changed from the baseline to non-black."""
    best = 0.0
    for now, before in zip(rows, baseline):
        if now == before:
            continue
        a, b = memoryview(now).cast("I"), memoryview(before).cast("I")
        changed = sum(1 for p, q in zip(a, b) if p != q and (p & 0xFFFFFF) != 0)
        best = max(best, changed / len(a))
    return best


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def peak_rss_mib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    return -1.0


def rss_mib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return -1.0


def thread_cpu_seconds(pid):
    """Processor time of each live thread, to the nanosecond (the scheduler's own count), or None."""
    times = {}
    try:
        for tid in os.listdir("/proc/%d/task" % pid):
            with open("/proc/%d/task/%s/schedstat" % (pid, tid)) as f:
                times[tid] = int(f.read().split()[0]) / 1e9
    except (OSError, ValueError, IndexError):
        return None
    return times


def share_of_core(pid, seconds):
    """The process's processor time per wall second. /proc/PID/stat counts in hundredths of a
    second, too coarse for a share of a few thousandths over seconds, so the threads' own counts
    are summed; if a thread came or went meanwhile, the whole process's coarse count is used."""
    c0, threads0, t0 = cpu_seconds(pid), thread_cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    c1, threads1, t1 = cpu_seconds(pid), thread_cpu_seconds(pid), time.monotonic()
    if threads0 is not None and threads1 is not None and threads0.keys() == threads1.keys():
        return sum(threads1[t] - threads0[t] for t in threads0) / (t1 - t0)
    return (c1 - c0) / (t1 - t0)


def stop(process):
    if process is None or process.poll() is not None:
        return
    os.kill(process.pid, signal.SIGTERM)
    try:
        process.wait(timeout=5)
    except subprocess.TimeoutExpired:
        os.kill(process.pid, signal.SIGKILL)
        process.wait(timeout=5)


def click(env, x, y):
    subprocess.run(["xdotool", "mousemove", str(x), str(y)], env=env, check=True)
    time.sleep(0.15)
    subprocess.run(["xdotool", "click", "1"], env=env, check=True)


def shot(env, name):
    """A screenshot of the step for a person checking the script (FROSTKELD_BENCH_SHOTS=folder)."""
    folder = os.environ.get("FROSTKELD_BENCH_SHOTS")
    if folder:
        subprocess.run(["import", "-window", "root", os.path.join(folder, name + ".png")], env=env)


def point(text):
    return [int(v) for v in text.split(",")]


def near_whole_progress(path):
    """Picture 1 saved with only the first two cells exchanged; the other pictures unplayed."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    board = list(range(144))
    board[0], board[1] = 1, 0
    with open(path, "wb") as f:
        f.write(bytes([1] + board) + bytes(145 * 15))


def main():
    width, height = (int(v) for v in sys.argv[1].split("x"))
    cpus, idle = sys.argv[2], float(sys.argv[3])
    kind = sys.argv[4]
    work = tempfile.mkdtemp(prefix="frostkeld-player-")
    xvfb = wm = program = bus = None
    try:
        read_fd, write_fd = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
                                 "%dx%dx24" % (width, height), "-nolisten", "tcp", "+extension", "XTEST"],
                                pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            display = ":" + pipe.readline().strip()
        env = dict(os.environ, DISPLAY=display, HOME=work, XDG_DATA_HOME=os.path.join(work, "data"),
                   XDG_CONFIG_HOME=os.path.join(work, "config"), XDG_CACHE_HOME=os.path.join(work, "cache"),
                   SDL_AUDIODRIVER="dummy", LANG="C.UTF-8", NO_AT_BRIDGE="1", GTK_A11Y="none")
        env.pop("SDL_VIDEODRIVER", None)
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        wm = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
        if kind == "peer":
            # A session bus started beforehand, as a desktop has one, so its start-up is not timed.
            bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"], env=env,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
            env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
            command = sys.argv[5:]
        else:
            command = [os.path.abspath(sys.argv[5])]
            start, slot, cont, cell0, cell1 = (point(v) for v in sys.argv[6:11])
            near_whole_progress(os.path.join(work, "data", SAVE_SUBPATH, "Frostkeld.scores"))
        time.sleep(1.0)
        screen = Screen(display, width, height)
        baseline = screen.sample()

        t0 = time.monotonic()
        program = subprocess.Popen(["taskset", "-c", cpus] + command, env=env, cwd=work,
                                   stdout=subprocess.DEVNULL, stderr=open(os.path.join(work, "stderr"), "w"))
        first = None
        last_change = None
        cpu_at_change = 0.0
        previous = baseline
        changes_after_first = 0
        deadline = t0 + 30
        while time.monotonic() < deadline:
            rows = screen.sample()
            now = time.monotonic()
            if first is None:
                if shown_fraction(rows, baseline) >= 0.1:
                    first = now - t0
                    last_change = now
                    previous = rows
                    if kind == "peer":
                        break
                continue
            if rows != previous:
                previous = rows
                last_change = now
                # The splash stands still for 101 frames, so the slide is what comes a second on.
                if now - t0 > first + 1.0:
                    changes_after_first += 1
                cpu_at_change = cpu_seconds(program.pid)
            elif changes_after_first > 0 and now - last_change >= 1.0:
                break
            time.sleep(0.001)
        if first is None:
            with open(os.path.join(work, "stderr")) as f:
                raise SystemExit("player_xvfb: nothing was shown in 30 s: " + f.read()[-400:])
        figures = {"first_frame": "%.3f" % first}
        if kind == "peer":
            time.sleep(3.0)
            figures["idle_menu"] = "%.5f" % share_of_core(program.pid, idle)
            figures["idle_board"] = "-"
            figures["menu"] = figures["cpu_menu"] = "-"
        else:
            if changes_after_first == 0:
                raise SystemExit("player_xvfb: the splash never gave way to the menu")
            figures["menu"] = "%.3f" % (last_change - t0)
            figures["cpu_menu"] = "%.3f" % cpu_at_change
            figures["idle_menu"] = "%.5f" % share_of_core(program.pid, idle)
            figures["rss_menu"] = "%.1f" % peak_rss_mib(program.pid)
            click(env, *start)
            time.sleep(1.0)
            shot(env, "1-pictures")
            figures["rss_pictures"] = "%.1f" % peak_rss_mib(program.pid)
            click(env, *slot)
            time.sleep(1.0)
            shot(env, "2-popup")
            figures["rss_chosen"] = "%.1f" % peak_rss_mib(program.pid)
            click(env, *cont)
            time.sleep(4.5)  # the reveal, then the whole picture shown
            figures["rss_board"] = "%.1f" % peak_rss_mib(program.pid)
            click(env, width // 2, height // 2)
            time.sleep(1.0)
            subprocess.run(["xdotool", "mousemove", "3", "3"], env=env, check=True)
            time.sleep(0.5)
            shot(env, "3-board")
            figures["idle_board"] = "%.5f" % share_of_core(program.pid, idle)
            figures["rss_board_now"] = "%.1f" % rss_mib(program.pid)
            click(env, *cell0)
            time.sleep(0.3)
            shot(env, "4-picked")
            click(env, *cell1)
            # The snow falls in from above the screen.
            still = screen.sample()
            until = time.monotonic() + 4.0
            while screen.sample() == still:
                if time.monotonic() > until:
                    raise SystemExit("player_xvfb: no snow: the picture was not completed")
                time.sleep(0.05)
            time.sleep(1.0)
            shot(env, "5-completed")
            time.sleep(1.0)
        figures["peak_rss"] = "%.1f" % peak_rss_mib(program.pid)
        print(" ".join("%s=%s" % kv for kv in figures.items()))
    finally:
        stop(program)
        stop(bus)
        stop(wm)
        stop(xvfb)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
