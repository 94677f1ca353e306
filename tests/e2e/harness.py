"""The desk the end-to-end tests play at: a private X server with a window manager, the game
started from a clean save folder, real pointer and key input through XTEST, screen captures,
and clean-up of every process by its id."""
import ctypes
import glob
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

import images
import layout

GAME_TITLE = "Frostkeld 1.0.0.0"
SAVE_SUBPATH = os.path.join("duskwane game studio", "Frostkeld")
DESKTOP = (1920, 1080)


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def run(args, env=None, timeout=20, check_rc=True):
    try:
        result = subprocess.run(args, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                timeout=timeout)
    except subprocess.TimeoutExpired:
        raise Failure("%s did not finish within %d s" % (" ".join(args)[:200], timeout))
    if check_rc and result.returncode != 0:
        raise Failure("%s failed (%d): %s" % (" ".join(args)[:200], result.returncode,
                                              result.stderr.decode(errors="replace").strip()))
    return result.stdout.decode(errors="replace")


def stop_process(process, grace=3.0):
    """Ends one process we started, by its id: TERM, then KILL after the grace time."""
    if process is None or process.poll() is not None:
        return
    try:
        os.kill(process.pid, signal.SIGTERM)
        process.wait(timeout=grace)
    except subprocess.TimeoutExpired:
        os.kill(process.pid, signal.SIGKILL)
        process.wait(timeout=grace)
    except ProcessLookupError:
        pass


class XSession:
    """Xvfb on a free display (chosen by the server itself) and openbox on it."""

    def __init__(self, workdir, size=DESKTOP):
        self.workdir = workdir
        self.size = size
        self.xvfb = None
        self.wm = None
        self.display = None

    def __enter__(self):
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "%dx%dx24" % self.size,
             "-nolisten", "tcp", "-noreset", "+extension", "XTEST"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(self.workdir, "xvfb.log"), "wb"))
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            number = pipe.readline().strip()
        check(number.isdigit(), "Xvfb did not report a display")
        self.display = ":" + number
        self.env = dict(os.environ, DISPLAY=self.display)
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                   stdout=subprocess.DEVNULL,
                                   stderr=open(os.path.join(self.workdir, "openbox.log"), "wb"))
        deadline = time.time() + 10
        while time.time() < deadline:
            out = run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env, check_rc=False)
            if "window id" in out:
                break
            time.sleep(0.05)
        else:
            raise Failure("openbox did not come up")
        return self

    def __exit__(self, *exc):
        stop_process(self.wm)
        stop_process(self.xvfb)

    # --- Looking ---
    def capture(self):
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=self.env,
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=20).stdout
        return images.parse_ppm(data)

    def windows(self, name):
        out = run(["xdotool", "search", "--onlyvisible", "--name", name], env=self.env,
                  check_rc=False)
        return [int(w) for w in out.split()]

    def named_windows(self, pattern):
        """Windows whose name matches, from the whole tree (SDL's message box has a name that
        xdotool's search does not see)."""
        out = run(["xwininfo", "-root", "-tree"], env=self.env, check_rc=False)
        found = []
        for line in out.splitlines():
            m = re.match(r'\s*(0x[0-9a-f]+) "(.*)":', line)
            if m and re.search(pattern, m.group(2)):
                found.append((int(m.group(1), 16), m.group(2)))
        return found

    def geometry(self, wid):
        """(x, y, width, height, map state) of a window's inside, from xwininfo."""
        out = run(["xwininfo", "-id", str(wid)], env=self.env)
        values = {}
        for line in out.splitlines():
            if ":" in line:
                key, _, value = line.strip().partition(":")
                values[key.strip()] = value.strip()
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                int(values["Width"]), int(values["Height"]), values.get("Map State", ""))

    def wm_state(self, wid):
        out = run(["xprop", "-id", str(wid), "WM_STATE", "_NET_WM_STATE"], env=self.env,
                  check_rc=False)
        return out

    def active_window(self):
        out = run(["xdotool", "getactivewindow"], env=self.env, check_rc=False).strip()
        return int(out) if out.isdigit() else None

    # --- Acting (XTEST: the game sees real device input) ---
    def xdotool(self, *args, timeout=20):
        run(["xdotool"] + [str(a) for a in args], env=self.env, timeout=timeout)

    def move(self, x, y):
        self.xdotool("mousemove", x, y)

    def key(self, name, hold=0.06):
        # Held over a few frames: the game reads the keyboard once a frame and acts on release.
        self.xdotool("keydown", name)
        time.sleep(hold)
        self.xdotool("keyup", name)


class Game:
    """One run of the game with its own save folder. Either the per-user folder under a private
    XDG_DATA_HOME, or (program_copy) a copy of the game folder holding its own settings file."""

    def __init__(self, session, game_dir, workdir, prefs=None, program_copy=False, args=("--log",),
                 env=None, scores=None, skip=()):
        self.session = session
        self.workdir = workdir
        self.home = os.path.join(workdir, "home")
        self.xdg = os.path.join(workdir, "xdg")
        os.makedirs(self.home, exist_ok=True)
        if program_copy:
            self.game_dir = os.path.join(workdir, "game")
            if not os.path.isdir(self.game_dir):
                copy_game(game_dir, self.game_dir, skip)
            self.save_dir = self.game_dir
            self.shot_dir = self.save_dir
        else:
            self.game_dir = game_dir
            self.save_dir = os.path.join(self.xdg, SAVE_SUBPATH)
            self.shot_dir = os.path.join(self.home, "Pictures", "Frostkeld")
        if prefs is not None:
            os.makedirs(self.save_dir, exist_ok=True)
            with open(os.path.join(self.save_dir, "Frostkeld.prefs"), "wb") as f:
                f.write(prefs_bytes(prefs))
        if scores is not None:
            os.makedirs(self.save_dir, exist_ok=True)
            with open(os.path.join(self.save_dir, "Frostkeld.scores"), "wb") as f:
                f.write(scores)
        self.args = list(args)
        self.env = dict(session.env, HOME=self.home, XDG_DATA_HOME=self.xdg, LANG="C.UTF-8",
                        SDL_AUDIODRIVER="dummy")
        for name in ("LC_ALL", "LC_MESSAGES", "LANGUAGE", "SDL_VIDEODRIVER", "XDG_CONFIG_HOME"):
            self.env.pop(name, None)
        if env:
            self.env.update(env)
        self.process = None
        self.wid = None
        self.runs = 0

    def start(self, program=None):
        self.runs += 1
        program = program or os.path.join(self.game_dir, "frostkeld")
        self.stdout_path = os.path.join(self.workdir, "stdout-%d.txt" % self.runs)
        self.stderr_path = os.path.join(self.workdir, "stderr-%d.txt" % self.runs)
        self.process = subprocess.Popen([program] + self.args, env=self.env, cwd=self.home,
                                        stdout=open(self.stdout_path, "wb"),
                                        stderr=open(self.stderr_path, "wb"))
        self.wid = None
        return self

    def stderr(self):
        with open(self.stderr_path, "rb") as f:
            return f.read().decode(errors="replace")

    def wait_window(self, timeout=20):
        deadline = time.time() + timeout
        while time.time() < deadline:
            found = self.session.windows("^" + GAME_TITLE)
            if found:
                self.wid = found[0]
                return self.wid
            if self.process.poll() is not None:
                raise Failure("the game ended (code %d) before its window showed: %s"
                              % (self.process.returncode, self.stderr()[-2000:]))
            time.sleep(0.05)
        raise Failure("no game window within %d s" % timeout)

    def wait_exit(self, timeout=10):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the game did not end within %d s" % timeout)

    def stop(self):
        stop_process(self.process)

    # --- Where the game's pixels are on the X screen ---
    def client(self):
        x, y, w, h, _ = self.session.geometry(self.wid)
        return x, y, w, h

    def layout(self, art):
        _, _, w, h = self.client()
        return layout.Layout(w, h, art)

    def capture(self):
        """The game's inside as the X server shows it."""
        x, y, w, h = self.client()
        return self.session.capture().crop(x, y, w, h)

    def to_screen(self, point):
        x, y, _, _ = self.client()
        return x + point[0], y + point[1]

    def hover(self, point, settle=0.12):
        self.session.move(*self.to_screen(point))
        time.sleep(settle)

    def click(self, point, settle=0.12, after=0.12):
        """Pointer onto the point, a few frames for the hover pass, then a real click."""
        self.hover(point, settle)
        self.session.xdotool("mousedown", "1", "sleep", "0.03", "mouseup", "1")
        time.sleep(after)

    def click_sequence(self, points, gap=0.02, pause=0.02, pairs=True):
        """Many clicks in one xdotool run, each pair of clicks followed by a pause."""
        ox, oy, _, _ = self.client()
        args = []
        for i, (x, y) in enumerate(points):
            args += ["mousemove", ox + x, oy + y, "sleep", gap, "mousedown", "1", "sleep", 0.01,
                     "mouseup", "1", "sleep", gap]
            if pairs and i % 2 == 1:
                args += ["sleep", pause]
        self.session.xdotool(*args, timeout=20 + 0.5 * len(points))

    def key(self, name, hold=0.06):
        self.session.key(name, hold)

    def focus(self):
        self.session.xdotool("windowactivate", "--sync", self.wid)
        time.sleep(0.1)

    # --- The save folder ---
    def path(self, name):
        return os.path.join(self.save_dir, name)

    def screenshots(self):
        return sorted(glob.glob(os.path.join(glob.escape(self.shot_dir), "Frostkeld *.png")))

    def screenshot(self, timeout=5):
        """F2, then the new PNG the game wrote, decoded."""
        before = {p: os.path.getmtime(p) for p in self.screenshots()}
        self.key("F2")
        deadline = time.time() + timeout
        while time.time() < deadline:
            for p in self.screenshots():
                if p not in before or os.path.getmtime(p) != before[p]:
                    time.sleep(0.05)  # renamed into place whole, but let the writer finish
                    with open(p, "rb") as f:
                        data = f.read()
                    try:
                        image = images.parse_png(data)
                    except ValueError:
                        continue
                    os.rename(p, os.path.join(self.workdir, "shot-%d-%s" % (
                        int(time.time() * 1000), os.path.basename(p))))
                    return image
            time.sleep(0.05)
        raise Failure("F2 wrote no screenshot within %d s" % timeout)

    def log_text(self):
        logs = sorted(glob.glob(os.path.join(glob.escape(self.save_dir), "Log *.log")))
        check(logs, "no log file in the save folder")
        with open(logs[-1], "rb") as f:
            return f.read().decode("utf-8", errors="replace")


def copy_game(source, target, skip=()):
    """A game folder of its own: the program copied (the game finds its folder from its real
    path), the data linked, since the game only reads it."""
    os.makedirs(target)
    for name in ("frostkeld", "Frostkeld.data", "Frostkeld.pointer", "Frostkeld.languages"):
        src = os.path.join(source, name)
        if name in skip or not os.path.exists(src):
            continue
        if name == "frostkeld":
            shutil.copy2(src, os.path.join(target, name))
        else:
            os.symlink(os.path.abspath(src), os.path.join(target, name))


def prefs_bytes(values):
    keys = ["Language", "Music", "GameScreen", "Resolution", "Sounds", "MusicVolume", "GridSize", "EffectsVolume",
            "ReducedMotion", "StrongMarks", "HomeCue", "LockHome", "ShowHome", "Hints", "InPlaceCount",
            "WindowMode", "TextSize"]
    lines = ["", "; Frostkeld Preferences", "[Settings]"]
    lines += ["%s = %s" % (k, values[k]) for k in keys if k in values]
    return b"\xef\xbb\xbf" + "\r\n".join(lines).encode() + b"\r\n"


def read_prefs(path):
    """Keys and values of a settings file as the game writes it."""
    with open(path, "rb") as f:
        data = f.read()
    text = data.decode("utf-8-sig")
    values = {}
    for line in text.split("\r\n"):
        if "=" in line and not line.startswith((";", "[")):
            key, _, value = line.partition("=")
            values[key.strip()] = value.strip()
    return data, values


def art_sizes(game_dir, workdir, tool):
    """Pixel sizes of the artwork the layout depends on, read from the shipped pack."""
    names = ["logo.png", "mainmenu.png", "settings.png", "credits.png", "quit.png",
             "ingame_menu.png"]
    sizes = {}
    for name in names:
        out = os.path.join(workdir, "art-" + name)
        run([tool, "extract", os.path.join(game_dir, "Frostkeld.data"), name, out])
        with open(out, "rb") as f:
            sizes[name] = images.png_size(f.read(32))
        os.remove(out)
    return sizes


def new_workdir(base, name):
    path = os.path.join(base, name)
    if os.path.exists(path):
        shutil.rmtree(path)
    os.makedirs(path)
    return path


def temporary_base():
    return tempfile.mkdtemp(prefix="frostkeld-e2e-")


class ScreenSaver:
    """The X server's own screensaver, set and watched through Xlib and the MIT-SCREEN-SAVER
    extension (the libraries SDL itself brings)."""

    class Info(ctypes.Structure):
        _fields_ = [("window", ctypes.c_ulong), ("state", ctypes.c_int), ("kind", ctypes.c_int),
                    ("til_or_since", ctypes.c_ulong), ("idle", ctypes.c_ulong),
                    ("event_mask", ctypes.c_ulong)]

    ON = 1

    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xss = ctypes.CDLL("libXss.so.1")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XSetScreenSaver.argtypes = [ctypes.c_void_p] + [ctypes.c_int] * 4
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xss.XScreenSaverQueryInfo.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                                   ctypes.POINTER(ScreenSaver.Info)]
        self.display = self.x11.XOpenDisplay(display.encode())
        check(self.display, "cannot open display %s" % display)

    def set_timeout(self, seconds):
        """Blanks after this many idle seconds."""
        self.x11.XSetScreenSaver(self.display, seconds, 0, 1, 0)
        self.x11.XFlush(self.display)

    def state(self):
        info = ScreenSaver.Info()
        check(self.xss.XScreenSaverQueryInfo(self.display, self.x11.XDefaultRootWindow(self.display),
                                             ctypes.byref(info)), "no MIT-SCREEN-SAVER extension")
        return info.state

    def close(self):
        self.x11.XCloseDisplay(self.display)
