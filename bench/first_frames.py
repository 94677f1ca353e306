"""Screens of the first moments of a run as a player sees them: the game in full screen under a
virtual X server with openbox, the whole screen read every STEP milliseconds from the exec for
SECONDS, each saved as a PNG named by its time, and a line per shot of how much of the screen
is not black.
Usage: first_frames.py GAME_PROGRAM OUT_FOLDER [WIDTHxHEIGHT] [SECONDS] [STEP] [CPUS]"""
import ctypes
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import player_xvfb  # noqa: E402

SAVE_SUBPATH = "duskwane game studio/Frostkeld"


def full_screen_prefs(path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    lines = ["", "; Frostkeld Preferences", "[Settings]", "Language = en_GB", "Music = 1", "GameScreen = 0",
             "Resolution = 3", "Sounds = 1", "MusicVolume = 60"]
    with open(path, "wb") as f:
        f.write(b"\xef\xbb\xbf" + "\r\n".join(lines).encode() + b"\r\n")


def full_screen_desktop(work, width, height, *server_options):
    """Xvfb (with server_options) and openbox on a free display, the game's save folder under work
    holding full-screen settings; returns the server, the window manager, the display and the
    game's environment."""
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "%dx%dx24" % (width, height),
                             "-nolisten", "tcp", *server_options], pass_fds=(write_fd,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    with os.fdopen(read_fd) as pipe:
        display = ":" + pipe.readline().strip()
    env = dict(os.environ, DISPLAY=display, HOME=work, XDG_DATA_HOME=os.path.join(work, "data"),
               SDL_AUDIODRIVER="dummy", LANG="C.UTF-8")
    env.pop("SDL_VIDEODRIVER", None)
    wm = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL)
    full_screen_prefs(os.path.join(work, "data", SAVE_SUBPATH, "Frostkeld.prefs"))
    return xvfb, wm, display, env


def main():
    program, out = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    width, height = (int(v) for v in (sys.argv[3] if len(sys.argv) > 3 else "1920x1080").split("x"))
    seconds = float(sys.argv[4]) if len(sys.argv) > 4 else 0.5
    step = float(sys.argv[5]) / 1000 if len(sys.argv) > 5 else 0.05
    cpus = sys.argv[6] if len(sys.argv) > 6 else "2,3"
    os.makedirs(out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="frostkeld-frames-")
    xvfb = wm = game = None
    try:
        xvfb, wm, display, env = full_screen_desktop(work, width, height)
        time.sleep(1.0)
        screen = player_xvfb.Screen(display, width, height)
        shots = []
        t0 = time.monotonic()
        game = subprocess.Popen(["taskset", "-c", cpus, program], env=env, cwd=work, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        next_shot = t0
        while time.monotonic() - t0 <= seconds:
            now = time.monotonic()
            if now >= next_shot:
                image = screen.x.XGetImage(screen.d, screen.root, 0, 0, width, height, 0xFFFFFFFF, 2)
                data = ctypes.string_at(image.contents.data, width * height * 4)
                screen.x.XFree(image.contents.data)
                screen.x.XFree(image)
                shots.append((now - t0, data))
                next_shot += step
            time.sleep(0.001)
        for at, data in shots:
            pixels = memoryview(data).cast("I")
            lit = sum(1 for p in pixels[::97] if p & 0xFFFFFF) / len(pixels[::97])
            name = os.path.join(out, "t%04dms.png" % round(at * 1000))
            # BGRX from the server, written through ImageMagick.
            subprocess.run(["convert", "-size", "%dx%d" % (width, height), "-depth", "8", "bgra:-",
                            "-alpha", "off", name], input=data, check=True)
            print("%s %.0f%% not black" % (name, 100 * lit))
    finally:
        player_xvfb.stop(game)
        player_xvfb.stop(wm)
        player_xvfb.stop(xvfb)


if __name__ == "__main__":
    main()
