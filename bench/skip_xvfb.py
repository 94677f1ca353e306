"""The time from the exec to the main menu taking clicks, with the splash and intro played in
full and with a key pressed from the first frame on (a skip), under a virtual X server with
openbox, the game in full screen pinned to given cores. The menu takes clicks at the screen's last
change before it stands still for a second (played in full, the first change a second or more
after the first frame is the slide). Prints one line per way with the runs' median.
Usage: skip_xvfb.py GAME_PROGRAM [WIDTHxHEIGHT] [RUNS] [CPUS]"""
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import first_frames  # noqa: E402
import player_xvfb  # noqa: E402


def one_run(program, width, height, cpus, skip):
    work = tempfile.mkdtemp(prefix="frostkeld-skip-")
    xvfb = wm = game = None
    try:
        xvfb, wm, display, env = first_frames.full_screen_desktop(work, width, height, "+extension", "XTEST")
        time.sleep(1.0)
        screen = player_xvfb.Screen(display, width, height)
        baseline = screen.sample()
        done = threading.Event()
        shown = threading.Event()

        def press_keys():
            shown.wait()
            while not done.is_set():
                subprocess.run(["xdotool", "key", "a"], env=env, check=False)
                time.sleep(0.02)

        presser = threading.Thread(target=press_keys)
        if skip:
            presser.start()
        t0 = time.monotonic()
        game = subprocess.Popen(["taskset", "-c", cpus, program], env=env, cwd=work, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        first = last_change = None
        slid = False  # the splash stands still for 101 frames: the slide comes a second on
        previous = baseline
        while time.monotonic() < t0 + 30:
            rows = screen.sample()
            now = time.monotonic()
            if first is None:
                if player_xvfb.shown_fraction(rows, baseline) >= 0.1:
                    first = last_change = now
                    previous = rows
                    shown.set()
            elif rows != previous:
                previous = rows
                last_change = now
                slid |= now > first + 1.0
            elif now - last_change >= 1.0 and (skip or slid):
                break
            time.sleep(0.001)
        done.set()
        shown.set()
        if skip:
            presser.join()
        if first is None:
            raise SystemExit("skip_xvfb: nothing was shown in 30 s")
        return first - t0, last_change - t0
    finally:
        for p in (game, wm, xvfb):
            player_xvfb.stop(p)


def main():
    program = os.path.abspath(sys.argv[1])
    width, height = (int(v) for v in (sys.argv[2] if len(sys.argv) > 2 else "1920x1080").split("x"))
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    cpus = sys.argv[4] if len(sys.argv) > 4 else "2,3"
    for skip in (False, True):
        figures = [one_run(program, width, height, cpus, skip) for _ in range(runs)]
        print("%s first_frame=%.3f menu=%.3f runs=%d" % (
            "skip" if skip else "full", statistics.median(f[0] for f in figures),
            statistics.median(f[1] for f in figures), runs), flush=True)


if __name__ == "__main__":
    main()
