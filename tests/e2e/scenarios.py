"""The scenarios: what a player does and what they see and keep."""
import array
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

import audio
import harness
import images
import screens
from harness import Failure, check

SCENARIOS = {}
BEGAN = time.time()


def note(text):
    """A line of progress, shown when the scenario fails."""
    print("%6.1f s  %s" % (time.time() - BEGAN, text), flush=True)


def scenario(function):
    SCENARIOS[function.__name__] = function
    return function


WINDOWED_720 = {"Language": "en_GB", "Music": 1, "GameScreen": 1, "Resolution": 1, "Sounds": 1,
                "MusicVolume": 60}
FULL_SCREEN = dict(WINDOWED_720, GameScreen=0)


class Context:
    def __init__(self, game_dir, workdir, session, program=None, tool=None):
        self.game_dir = game_dir
        self.workdir = workdir
        self.session = session
        self.program = program
        self.tool = tool or os.path.join(game_dir, "frostkeld-pack")
        self.art = harness.art_sizes(game_dir, workdir, self.tool)
        self.games = []

    def game(self, **kw):
        game = harness.Game(self.session, self.game_dir, self.workdir, **kw)
        self.games.append(game)
        return game

    def stop_games(self):
        for game in self.games:
            game.stop()


def started(ctx, game, size=None):
    """Starts the game, waits for its window and the main menu; returns the layout."""
    game.start(ctx.program)
    game.wait_window()
    if size is not None:
        wait_size(game, size)
    L = game.layout(ctx.art)
    screens.wait_for(game, L, screens.main_menu, "main menu", timeout=15, stable=True)
    return L


def wait_size(game, size, timeout=8):
    deadline = time.time() + timeout
    while time.time() < deadline:
        found = game.session.windows("^" + harness.GAME_TITLE)
        if found:
            game.wid = found[0]
            _, _, w, h = game.client()
            if (w, h) == size:
                return
        time.sleep(0.05)
    raise Failure("the window is %dx%d, not %dx%d" % (w, h, size[0], size[1]))


def quit_by_escape(game):
    game.key("Escape")
    code = game.wait_exit(10)
    check(code == 0, "the game ended with code %d" % code)


def save_and_leave(game, L):
    """From the in-game menu as it opens: QUIT, then YES, which keeps the board and leaves for the main menu."""
    screens.wait_for(game, L, screens.in_game_menu, "in-game menu")
    game.click(L.ingame_quit_button.centre)
    screens.wait_for(game, L, screens.in_game_quit, "in-game quit question")
    game.click(L.ingame_yes.centre)
    screens.wait_for(game, L, screens.main_menu, "main menu after YES", stable=True)


def read_scores(game):
    path = game.path("Frostkeld.scores")
    check(os.path.exists(path), "no Frostkeld.scores after the run")
    with open(path, "rb") as f:
        data = f.read()
    check(len(data) == 2320, "Frostkeld.scores has %d bytes, not 2320" % len(data))
    return data


def record(scores, picture):
    start = (picture - 1) * 145
    return scores[start], list(scores[start + 1:start + 145])


def language_texts(game_dir, language):
    """Keys and values of a shipped language file (folder form), for the texts we expect."""
    path = os.path.join(game_dir, "Frostkeld.languages", language + ".language")
    texts = {}
    with open(path, "rb") as f:
        raw = f.read()
    text = raw[3:].decode("utf-8") if raw.startswith(b"\xef\xbb\xbf") else raw.decode("latin-1")
    for line in re.split(r"[\r\n]+", text):
        line = line.lstrip(" \t")
        if not line or line.startswith((";", "[")):
            continue
        key, _, value = line.partition("=")
        texts.setdefault(key.rstrip(" \t"), value.strip(" \t"))
    return texts


def shipped_languages(game_dir):
    folder = os.path.join(game_dir, "Frostkeld.languages")
    return sorted(n[:-len(".language")] for n in os.listdir(folder) if n.endswith(".language"))


def log_in_order(log, lines):
    """Each expected line appears, after the one before it."""
    position = 0
    for line in lines:
        found = log.find(line + "\r\n", position)
        check(found >= 0, "log line %r missing or out of order" % line)
        position = found + len(line)


def check_window_icon(ctx, game):
    """Task bars and window switchers show the window's own icon: the one installed with the
    data, pixel for pixel."""
    raw = harness.run(["xprop", "-id", str(game.wid), "-notype", "32c", "_NET_WM_ICON"],
                      env=game.session.env)
    values = [int(v) for v in re.findall(r"\d+", raw.partition("=")[2])]
    check(len(values) >= 2, "the window has no icon: %r" % raw[:200])
    width, height = values[0], values[1]
    path = os.path.join(ctx.game_dir, "Frostkeld.png")
    with open(path, "rb") as f:
        size = images.png_size(f.read())
    check((width, height) == size and len(values) >= 2 + width * height,
          "the window icon is %dx%d, not the shipped %dx%d" % ((width, height) + size))
    rgba = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], stdout=subprocess.PIPE,
                          check=True).stdout
    shipped = [rgba[i + 3] << 24 | rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]
               for i in range(0, len(rgba), 4)]
    differing = sum(1 for a, b in zip(values[2:2 + width * height], shipped) if a != b)
    check(len(shipped) == width * height and differing == 0,
          "the window icon differs from Frostkeld.png in %d pixels" % differing)


# ---------------------------------------------------------------------------------------------
@scenario
def first_start(ctx):
    """A player's first start: no settings anywhere, so borderless over the desktop. Splash,
    intro, menu; F2 matches what the X server shows; Escape ends the run and both files appear."""
    game = ctx.game()
    game.start(ctx.program)
    game.wait_window()
    wait_size(game, harness.DESKTOP)
    x, y, w, h = game.client()
    check((x, y) == (0, 0), "the borderless window stands at %d,%d, not over the desktop" % (x, y))
    # The desktop entry's StartupWMClass groups the running game with its launcher.
    wm_class = harness.run(["xprop", "-id", str(game.wid), "WM_CLASS"], env=game.session.env)
    check('"example.duskwane.Frostkeld", "example.duskwane.Frostkeld"' in wm_class,
          "window class %r is not the desktop entry's" % wm_class)
    check_window_icon(ctx, game)
    L = game.layout(ctx.art)
    # Frames as fast as the X server gives them, from the window's first drawing to the menu.
    frames = []
    deadline = time.time() + 15
    while time.time() < deadline:
        image = game.capture()
        if not frames and image.share((0, 0, w, h), image.pixel(w // 2, h // 2), 0) > 0.9:
            continue  # not drawn yet
        frames.append(image)
        if screens.main_menu(image, L) and len(frames) > 1 and frames[-2].rgb == image.rgb:
            break
    check(frames, "nothing drawn after the window showed")
    check(not screens.main_menu(frames[0], L), "the main menu showed before the splash")
    menu = screens.wait_for(game, L, screens.main_menu, "main menu", timeout=10, stable=True)
    # The intro: the menu comes into view from the top while the splash slides down and away.
    band = h // 12
    top, bottom = (0, 0, w, band), (0, h - band, w, h)
    sliding = [f for f in frames[1:] if f.region(*top) == menu.region(*top)
               and f.region(*bottom) != menu.region(*bottom)
               and f.region(*top) != frames[0].region(*top)]
    check(sliding, "no frame of the intro slide among %d captures" % len(frames))
    shot = game.screenshot()
    check((shot.width, shot.height) == (w, h), "screenshot is %dx%d" % (shot.width, shot.height))
    again = game.capture()
    differing = shot.differing(again)
    check(differing == 0 or menu.rgb != again.rgb,
          "the F2 screenshot differs from the screen in %d pixels" % differing)
    quit_by_escape(game)

    data, values = harness.read_prefs(game.path("Frostkeld.prefs"))
    expected = {"Language": "en_GB", "Music": 1, "GameScreen": 2, "Resolution": 1, "Sounds": 1,
                "MusicVolume": 60, "GridSize": 2, "EffectsVolume": 60, "ReducedMotion": 0, "StrongMarks": 0,
                "HomeCue": 1, "LockHome": 0, "ShowHome": 0, "Hints": 0, "InPlaceCount": 0,
                "WindowMode": 2, "TextSize": 0}
    check(data == harness.prefs_bytes(expected),
          "Frostkeld.prefs is not as expected: %r" % data[:300])
    check(read_scores(game) == bytes(2320), "a first run wrote saved games")
    shots = [n for n in os.listdir(game.workdir) if n.startswith("shot-")]
    check(shots and re.fullmatch(r"shot-\d+-Frostkeld \d\d-\d\d-\d{4} \d\d-\d\d-\d\d\.png",
                                 shots[0]), "screenshot name %r" % shots)
    logs = [n for n in os.listdir(game.save_dir) if n.startswith("Log ")]
    check(len(logs) == 1 and re.fullmatch(r"Log \d{4}-\d\d-\d\d--\d\d-\d\d-\d\d\.log", logs[0]),
          "log file name %r" % logs)
    log = game.log_text()
    check("\n" not in log.replace("\r\n", ""), "the log has line ends other than CR LF")
    log_in_order(log, [
        "Frostkeld", "[SYSTEM DETAILS]", "[GAME DETAILS]", "Title:\t\tFrostkeld",
        "Version:\t\t1.0.0.0", "[CODE SUBSYSTEMS]", "[PATHS]",
        "GameDir:\t\t" + os.path.dirname(os.path.realpath(
            ctx.program or os.path.join(ctx.game_dir, "frostkeld"))) + "/",
        "SaveTo:\t\t" + game.save_dir + "/", "[INITIAL SETTINGS]", "GameScreen:\t\tBorderless",
        "[AVAILABLE LANGUAGES]", "[STARTING GAME]", "Load language (en_GB):\t\tOK",
        "InitSprite:\t\tOK", "InitKeyboard:\t\tOK", "InitMouse:\t\tOK", "InitSound:\t\tOK",
        "Opening screen (Borderless):\t\tOK", "Screenwidth:\t\t1920", "Screenheight:\t\t1080",
        "AspectRatio:\t\t3", "TileSize: \t\t115", "Saving screenshot:\t\tOK"])


# ---------------------------------------------------------------------------------------------
@scenario
def settings_screen(ctx):
    """Language (the menu's texts change), windowed size (the window's size changes), borderless,
    full screen and back to windowed, each applied with OK."""
    languages = shipped_languages(ctx.game_dir)
    check(len(languages) >= 2, "only %r shipped: the language cannot change" % languages)
    game, out = listening(ctx, prefs=WINDOWED_720)
    L = started(ctx, game, (1280, 720))
    before = game.capture()
    game.hover(L.start_button.centre)
    hovered = screens.wait_for(game, L, lambda i, L: screens.buttons_shown(
        i, [L.start_button], screens.BLUE), "START highlighted")
    check(screens.buttons_shown(hovered, L.main_buttons[1:], screens.RED),
          "other buttons lost their look")

    def open_settings(L):
        game.click(L.settings_button.centre)
        return screens.wait_for(game, L, screens.settings, "settings screen", stable=True)

    shown = open_settings(L)
    language_row = shown.region(*L.language_row.box())
    game.click(L.language_row.centre)
    changed = game.capture()
    check(changed.region(*L.language_row.box()) != language_row, "the language row did not change")
    game.click(L.ok_button.centre)
    game.hover(park(L))
    after = screens.wait_for(game, L, screens.main_menu, "main menu after OK", stable=True)
    differing = sum(1 for r in L.main_buttons
                    if after.region(*r.box()) != before.region(*r.box()))
    check(differing >= 4, "only %d of 5 main-menu buttons changed with the language" % differing)

    # Windowed size: 1280x720 -> 1366x768.
    open_settings(L)
    game.click(L.resolution_row.centre)
    game.click(L.ok_button.centre)
    wait_size(game, (1366, 768))
    L = game.layout(ctx.art)
    screens.wait_for(game, L, screens.main_menu, "main menu at 1366x768", stable=True)
    check(loudness(out, 1.0) > 0.005, "the menu music stopped when the screen was reopened")

    # Borderless: over the whole desktop, without a frame.
    open_settings(L)
    game.click(L.mode_row.centre)
    game.click(L.ok_button.centre)
    wait_size(game, harness.DESKTOP)
    x, y, _, _ = game.client()
    check((x, y) == (0, 0), "borderless window at %d,%d" % (x, y))
    L = game.layout(ctx.art)
    screens.wait_for(game, L, screens.main_menu, "main menu borderless", stable=True)

    # Full screen.
    open_settings(L)
    game.click(L.mode_row.centre)
    game.click(L.ok_button.centre)
    time.sleep(0.5)
    wait_size(game, harness.DESKTOP)
    check("_NET_WM_STATE_FULLSCREEN" in game.session.wm_state(game.wid),
          "the full-screen window is not marked full screen: %s" % game.session.wm_state(game.wid))
    L = game.layout(ctx.art)
    screens.wait_for(game, L, screens.main_menu, "main menu full screen", stable=True)

    # And back to a window, at the size chosen before.
    open_settings(L)
    game.click(L.mode_row.centre)
    game.click(L.ok_button.centre)
    wait_size(game, (1366, 768))
    L = game.layout(ctx.art)
    screens.wait_for(game, L, screens.main_menu, "main menu windowed again", stable=True)
    quit_by_escape(game)

    _, values = harness.read_prefs(game.path("Frostkeld.prefs"))
    check(values.get("GameScreen") == "1" and values.get("Resolution") == "2",
          "settings file records %r" % values)
    check(values.get("Language") in languages and values.get("Language") != "en_GB",
          "settings file records language %r" % values.get("Language"))
    log_in_order(game.log_text(), ["Load language (%s):\t\tOK" % values["Language"],
                                   "Opening screen (Windowed):\t\tOK", "Screenwidth:\t\t1366",
                                   "Opening screen (Borderless):\t\tOK",
                                   "Opening screen (Fullscreen):\t\tOK",
                                   "Opening screen (Windowed):\t\tOK"])


def page(image, L):
    """Help or credits: the page panel's body colour and its BACK button."""
    r = L.page_panel
    body = (r.left + 20, (r.top + r.bottom) // 2, r.right - 20, (r.top + r.bottom) // 2 + 20)
    return image.share(body, screens.ROW, 10) > 0.2 and screens.buttons_shown(
        image, [L.back_button])


def quit_question(image, L):
    return screens.buttons_shown(image, [L.yes_button, L.no_button]) and not screens.main_menu(
        image, L)


@scenario
def menu_buttons_and_keys(ctx):
    """HELP and CREDITS with BACK, QUIT with NO, settings changed and CANCELled, the music,
    sound and volume keys; QUIT with YES ends the run and the keys' changes are kept."""
    game = ctx.game(prefs=WINDOWED_720)
    L = started(ctx, game, (1280, 720))
    menu = game.capture()
    for button, what in ((L.help_button, "help"), (L.credits_button, "credits")):
        game.click(button.centre)
        shown = screens.wait_for(game, L, page, what + " page", stable=True)
        game.click(L.back_button.centre)
        game.hover(park(L))
        screens.wait_for(game, L, screens.main_menu, "main menu after " + what, stable=True)
        check(shown.region(*L.page_panel.box()) != menu.region(*L.page_panel.box()),
              "the %s page looks like the menu" % what)
    game.click(L.help_button.centre)
    helped = screens.wait_for(game, L, page, "help page", stable=True)
    game.click(L.back_button.centre)
    game.click(L.credits_button.centre)
    credited = screens.wait_for(game, L, page, "credits page", stable=True)
    check(helped.region(*L.page_panel.box()) != credited.region(*L.page_panel.box()),
          "help and credits show the same page")
    game.click(L.back_button.centre)
    game.click(L.quit_button.centre)
    screens.wait_for(game, L, quit_question, "quit question", stable=True)
    game.click(L.no_button.centre)
    game.hover(park(L))
    screens.wait_for(game, L, screens.main_menu, "main menu after NO", stable=True)

    # Settings changed, then CANCEL: nothing of it is kept.
    game.click(L.settings_button.centre)
    screens.wait_for(game, L, screens.settings, "settings screen", stable=True)
    for row in (L.music_row, L.sounds_row, L.resolution_row, L.language_row):
        game.click(row.centre)
    game.click(L.cancel_button.centre)
    game.hover(park(L))
    after = screens.wait_for(game, L, screens.main_menu, "main menu after CANCEL", stable=True)
    check(all(after.region(*r.box()) == menu.region(*r.box()) for r in L.main_buttons),
          "CANCEL changed the menu")
    _, _, w, h = game.client()
    check((w, h) == (1280, 720), "CANCEL changed the window to %dx%d" % (w, h))

    # Keys: M and N switch music and sound effects, keypad plus held raises the volume.
    game.key("m")
    game.key("n")
    game.key("KP_Add", hold=0.5)
    game.click(L.quit_button.centre)
    screens.wait_for(game, L, quit_question, "quit question", stable=True)
    game.click(L.yes_button.centre)
    code = game.wait_exit(10)
    check(code == 0, "YES ended the game with code %d" % code)
    _, values = harness.read_prefs(game.path("Frostkeld.prefs"))
    check(values.get("Music") == "0" and values.get("Sounds") == "0",
          "M and N are not kept: %r" % values)
    check(values.get("Resolution") == "1" and values.get("Language") == "en_GB",
          "CANCEL kept a change: %r" % values)
    volume = int(values.get("MusicVolume", "0"))
    check(60 < volume <= 100, "holding keypad plus left the volume at %d" % volume)
    check(read_scores(game) == bytes(2320), "the progress file holds games nobody played")


# ---------------------------------------------------------------------------------------------
def swapped(before, after, a, b):
    """Cells a and b exchanged their pictures; every other cell kept its own."""
    for k in range(144):
        want = before[b] if k == a else before[a] if k == b else before[k]
        if after[k] != want:
            return False
    return True


def wait_cells(game, L, predicate, what, timeout=3.0):
    deadline = time.time() + timeout
    while time.time() < deadline:
        shot = game.screenshot()
        cells = screens.cell_regions(shot, L)
        if predicate(cells):
            return shot, cells
        time.sleep(0.05)
    raise Failure(what)


def park(L):
    """Where the pointer rests between actions: over nothing, and in full screen (where the game
    draws the pointer itself) almost entirely off the screen."""
    return (L.width - 2, L.height - 2)


def swap(game, L, before, a, b):
    game.click_sequence([L.cell(a).centre, L.cell(b).centre], gap=0.05)
    game.hover(park(L), settle=0.05)
    return wait_cells(game, L, lambda c: swapped(before, c, a, b),
                      "clicking cells %d and %d did not swap exactly those two" % (a, b))[1]


def start_new(game, L, slot):
    """A picture with nothing kept: its start popup, then START (in place of START ANEW)."""
    game.click(L.slots[slot].centre)
    screens.wait_for(game, L, screens.start_popup, "start popup of picture %d" % slot, stable=True)
    game.click(L.start_anew_button.centre)


def to_playing(game, L):
    """From the picture click: the reveal, then the preview (with its frame, stable); a click
    on it goes to the board."""
    screens.wait_for(game, L, screens.preview_frame, "preview after the reveal", timeout=8,
                     stable=True)
    game.click((L.width // 2, L.height // 2))
    game.hover(park(L))
    screens.wait_for(game, L, screens.board_bare, "board after the preview", stable=True)


def solve_plan(arrangement):
    tiles = list(arrangement)
    where = {t: k for k, t in enumerate(tiles)}
    plan = []
    for k in range(144):
        if tiles[k] != k:
            j = where[k]
            plan.append((k, j))
            tiles[j], tiles[k] = tiles[k], tiles[j]
            where[tiles[j]], where[k] = j, k
    return plan


def whole_game(ctx, prefs, size):
    fullscreen = prefs["GameScreen"] == 0
    game = ctx.game(prefs=prefs)
    L = started(ctx, game, size)
    if fullscreen:
        # Full screen acts on the press: the pictures show while the button is still down.
        game.hover(L.start_button.centre)
        game.session.xdotool("mousedown", "1")
        screens.wait_for(game, L, screens.picture_select, "pictures on the press")
        game.session.xdotool("mouseup", "1")
    else:
        game.click(L.start_button.centre)
    screens.wait_for(game, L, screens.picture_select, "picture selection", stable=True)
    note("picture 1")
    start_new(game, L, 1)
    revealing = game.capture()
    time.sleep(0.3)
    check(revealing.differing(game.capture(), L.board.box()) > 0, "no reveal after START")
    to_playing(game, L)

    note("playing")
    # Swaps with the grid on, then off (button), on (key), a swap with it off.
    cells = screens.cell_regions(game.screenshot(), L)
    cells = swap(game, L, cells, 0, 1)
    game.click(L.grid.centre)
    game.hover(park(L))
    off = wait_cells(game, L, lambda c: sum(a != b for a, b in zip(c, cells)) > 100,
                     "the grid button did not take the grid away")[1]
    off = swap(game, L, off, 2, 30)
    game.key("g")
    on = wait_cells(game, L, lambda c: sum(a != b for a, b in zip(c, off)) > 100,
                    "the grid key did not bring the grid back")[1]

    note("swaps done")
    # The preview by its button and by H, the in-game menu left by RESUME and by NO.
    game.click(L.preview.centre)
    screens.wait_for(game, L, screens.preview_frame, "preview from its button")
    game.key("h")
    game.hover(park(L))
    screens.wait_for(game, L, screens.board_bare, "board after H", stable=True)
    game.click(L.pause.centre)
    screens.wait_for(game, L, screens.in_game_menu, "in-game menu")
    game.click(L.resume_button.centre)
    game.hover(park(L))
    screens.wait_for(game, L, screens.board_bare, "board after RESUME", stable=True)
    game.click(L.pause.centre)
    game.click(L.ingame_quit_button.centre)
    screens.wait_for(game, L, screens.in_game_quit, "in-game quit question")
    game.click(L.ingame_no.centre)
    screens.wait_for(game, L, screens.in_game_menu, "in-game menu after NO")
    game.key("Escape")
    game.hover(park(L))
    screens.wait_for(game, L, screens.board_bare, "board after Escape", stable=True)
    check(screens.cell_regions(game.screenshot(), L) == on,
          "the board changed on the way through preview and menus")

    # In-game menu, RESTART deals anew with the grid off.
    game.click(L.pause.centre)
    screens.wait_for(game, L, screens.in_game_menu, "in-game menu")
    game.click(L.restart_button.centre)
    game.hover(park(L))
    screens.wait_for(game, L, screens.board_bare, "board after RESTART", stable=True)
    restarted = screens.cell_regions(game.screenshot(), L)
    check(sum(a != b for a, b in zip(restarted, on)) > 100, "RESTART did not deal a new board")
    game.key("g")
    stored = wait_cells(game, L, lambda c: sum(a != b for a, b in zip(c, restarted)) > 100,
                        "the grid key did not show the grid after RESTART")[1]
    stored = swap(game, L, stored, 5, 100)

    note("restarted")
    # QUIT with YES keeps the board and returns to the main menu.
    game.click(L.pause.centre)
    save_and_leave(game, L)
    quit_by_escape(game)
    saved, arrangement = record(read_scores(game), 1)
    check(saved == 1, "picture 1 has saved-game byte %d after YES" % saved)
    check(sorted(arrangement) == list(range(144)), "the stored board is not a deal of 144 tiles")

    note("first run ended")
    # Next run: the picture opens the start popup, CONTINUE shows the same board.
    L = started(ctx, game, size)
    note("second run")
    game.click(L.start_button.centre)
    screens.wait_for(game, L, screens.picture_select, "picture selection", stable=True)
    game.click(L.slots[1].centre)
    screens.wait_for(game, L, screens.start_popup, "start popup", stable=True)
    game.click(L.popup_back_button.centre)
    game.hover(park(L))
    screens.wait_for(game, L, screens.picture_select, "pictures after BACK", stable=True)
    game.click(L.slots[1].centre)
    screens.wait_for(game, L, screens.start_popup, "start popup again", stable=True)
    game.click(L.continue_button.centre)
    to_playing(game, L)
    continued = screens.cell_regions(game.screenshot(), L)
    differing = [k for k in range(144) if continued[k] != stored[k]]
    check(not differing, "CONTINUE shows a board that differs in cells %s" % differing[:12])

    # Solve it by clicks computed from the progress file, the grid off so that the tiles look
    # as they will in the finished picture.
    game.key("g")
    plain_shot, plain = wait_cells(game, L, lambda c: sum(a != b for a, b in zip(c, continued)) > 100,
                                   "the grid key did not take the grid away")
    tile_of = {plain[k]: arrangement[k] for k in range(144)}
    check(len(tile_of) == 144, "two cells look alike: the board cannot be read from pixels")
    current = list(arrangement)
    note("solving")
    for attempt in range(4):
        plan = solve_plan(current)
        if plan:
            points = []
            for a, b in plan:
                points += [L.cell(a).centre, L.cell(b).centre]
            # Slower each round, in case a slow machine took clicks into one frame.
            game.click_sequence(points, gap=(0.03 if fullscreen else 0.02) * (attempt + 1),
                                pause=0.02 * (attempt + 1))
        game.hover(park(L), settle=0.3)
        image = game.capture()
        time.sleep(0.15)
        if image.differing(game.capture(), L.board.box()) > 0:
            break  # snow falls over the finished picture; a board in play stands still
        # Clicks merged into one frame: drop a pick left alone (right button), read the board
        # back from its pixels and go on.
        note("not complete after round %d" % (attempt + 1))
        game.session.xdotool("click", "3")
        time.sleep(0.1)
        shot = screens.cell_regions(game.screenshot(), L)
        unknown = [k for k in range(144) if shot[k] not in tile_of]
        check(not unknown, "after %d rounds cells %s show no known tile" % (attempt + 1,
                                                                           unknown[:10]))
        current = [tile_of[c] for c in shot]
    else:
        raise Failure("the picture was not completed by the planned swaps")

    note("completed")
    # The finished picture: every tile home, compared with the same tile where it lay before
    # the first swap. Snow hides part of a cell in any one frame, so a pixel counts as seen when
    # one of a few shots taken apart shows it clear: the flakes have moved on between them.
    shots = []
    for n in range(3):
        if n:
            time.sleep(0.4)
        shots.append(game.screenshot())
    wrong = []
    for k in range(144):
        r, ref = L.cell(k), L.cell(arrangement.index(k))
        views = [shot.region(*r.box()) for shot in shots]
        b = plain_shot.region(*ref.box())
        same = sum(1 for i in range(0, len(b), 3)
                   if any(a[i:i + 3] == b[i:i + 3] for a in views)) / (len(b) // 3)
        if same < 0.6:
            wrong.append(k)
    check(not wrong, "finished picture: cells %s do not show their home tile" % wrong[:10])
    game.click((L.width // 2, L.height // 2))
    screens.wait_for(game, L, screens.main_menu, "main menu after the snow", stable=True)
    quit_by_escape(game)
    saved, _ = record(read_scores(game), 1)
    check(saved == 0, "a completed picture keeps saved-game byte %d" % saved)



@scenario
def whole_game_windowed(ctx):
    """START, a picture, the reveal, the preview, swaps with the grid on and off, the in-game
    menu, RESTART, QUIT with YES; CONTINUE in the next run shows the same board; solved by
    clicks from the progress file; the snow; back to the menu."""
    whole_game(ctx, WINDOWED_720, (1280, 720))


@scenario
def whole_game_full_screen(ctx):
    """The same game in full-screen mode, where clicks act on the press."""
    whole_game(ctx, FULL_SCREEN, harness.DESKTOP)


# ---------------------------------------------------------------------------------------------
def iconic(game):
    return "Iconic" in game.session.wm_state(game.wid)


def wait_state(game, want_iconic, what, timeout=5):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if iconic(game) == want_iconic:
            return
        time.sleep(0.05)
    raise Failure(what)


def still_playable(game, L):
    game.click(L.start_button.centre)
    screens.wait_for(game, L, screens.picture_select, "pictures after restoring", stable=True)
    game.key("Escape")
    screens.wait_for(game, L, screens.main_menu, "main menu after Escape", stable=True)


def listening(ctx, **kw):
    """A game whose sound goes to a file through SDL's disk audio driver."""
    path = os.path.join(ctx.workdir, "audio.raw")
    env = dict(kw.pop("env", {}), SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=path)
    return ctx.game(env=env, **kw), audio.Output(path)


def loudness(out, seconds):
    start = out.size()
    time.sleep(seconds + 0.2)
    return audio.rms(out.mono(start, start + out.seconds(seconds)))


@scenario
def minimise_and_restore(ctx):
    """Windowed: minimised by the window manager the music pauses; restored, it plays again
    and the game goes on."""
    game, out = listening(ctx, prefs=WINDOWED_720)
    L = started(ctx, game, (1280, 720))
    check(loudness(out, 0.5) > 0.005, "no menu music before minimising")
    game.session.xdotool("windowminimize", "--sync", game.wid)
    wait_state(game, True, "the window did not minimise")
    time.sleep(0.3)
    check(loudness(out, 1.0) < 0.001, "the music goes on while the game is minimised")
    check(game.process.poll() is None, "the game ended while minimised")
    game.session.xdotool("windowactivate", "--sync", game.wid)
    wait_state(game, False, "the window did not come back")
    screens.wait_for(game, L, screens.main_menu, "main menu after restoring", stable=True)
    check(loudness(out, 1.0) > 0.005, "the music did not come back after restoring")
    still_playable(game, L)
    quit_by_escape(game)


@scenario
def borderless_switch_away(ctx):
    """Borderless over the desktop: switching to another program pauses the game's music and
    leaves the game where it is, not minimised."""
    game, out = listening(ctx)
    L = started(ctx, game, harness.DESKTOP)
    other = subprocess.Popen(["xmessage", "-name", "other", "-geometry", "+40+40",
                              "another program"], env=game.session.env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = time.time() + 5
        while time.time() < deadline and not game.session.windows("^other$|xmessage"):
            time.sleep(0.05)
        others = game.session.windows("^other$|xmessage")
        check(others, "the other program's window did not show")
        game.session.xdotool("windowactivate", "--sync", others[0])
        time.sleep(0.3)
        check(loudness(out, 1.0) < 0.001, "the music goes on while the game is in the background")
        check(not iconic(game), "the borderless game minimised when switched away from")
        game.session.xdotool("windowactivate", "--sync", game.wid)
        wait_state(game, False, "the game did not come back")
        screens.wait_for(game, L, screens.main_menu, "main menu after switching back",
                         stable=True)
        still_playable(game, L)
    finally:
        harness.stop_process(other)
    quit_by_escape(game)


@scenario
def close_box_during_game(ctx):
    """A fixed-size window (no maximise, no resize); its close box in the middle of a game ends
    the run in order: code 0, both files written, and the game on the board is kept: the next
    run continues it cell for cell."""
    game = ctx.game(prefs=WINDOWED_720)
    L = started(ctx, game, (1280, 720))
    actions = harness.run(["xprop", "-id", str(game.wid), "_NET_WM_ALLOWED_ACTIONS"],
                          env=game.session.env)
    for action in ("_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                   "_NET_WM_ACTION_MAXIMIZE_VERT"):
        check(action not in actions, "the window manager may %s the window" % action)
    check("_NET_WM_ACTION_CLOSE" in actions and "_NET_WM_ACTION_MINIMIZE" in actions,
          "no close or minimise box: %s" % actions)
    game.click(L.start_button.centre)
    screens.wait_for(game, L, screens.picture_select, "picture selection", stable=True)
    start_new(game, L, 2)
    to_playing(game, L)
    cells = screens.cell_regions(game.screenshot(), L)
    cells = swap(game, L, cells, 0, 143)
    # The close box is the last of the title bar's buttons, at its right end.
    extents = harness.run(["xprop", "-id", str(game.wid), "_NET_FRAME_EXTENTS"],
                          env=game.session.env)
    left, right, top, bottom = [int(v) for v in extents.split("=")[1].split(",")]
    x, y, w, h = game.client()
    game.session.move(x + w + right - top // 2, y - top // 2)
    time.sleep(0.1)
    game.session.xdotool("click", "1")
    code = game.wait_exit(10)
    check(code == 0, "closing ended the game with code %d" % code)
    check(os.path.exists(game.path("Frostkeld.prefs")), "no settings file after closing")
    saved, arrangement = record(read_scores(game), 2)
    check(saved == 1 and sorted(arrangement) == list(range(144)),
          "the board on screen was not kept by the close box (saved-game byte %d)" % saved)
    L = started(ctx, game, (1280, 720))
    game.click(L.start_button.centre)
    screens.wait_for(game, L, screens.picture_select, "picture selection", stable=True)
    game.click(L.slots[2].centre)
    screens.wait_for(game, L, screens.start_popup, "start popup for the kept game", stable=True)
    game.click(L.continue_button.centre)
    to_playing(game, L)
    continued = screens.cell_regions(game.screenshot(), L)
    differing = [k for k in range(144) if continued[k] != cells[k]]
    check(not differing, "CONTINUE after the close box differs in cells %s" % differing[:12])
    game.key("Escape")
    save_and_leave(game, L)
    quit_by_escape(game)


def cell_insides(image, L):
    """Each cell without its rim, where the tile cursor and the pick mark are drawn."""
    margin = L.tile // 6
    return [image.region(*L.cell(k).inner(margin)) for k in range(144)]


def wait_insides(game, L, predicate, what, timeout=3.0):
    deadline = time.time() + timeout
    while time.time() < deadline:
        cells = cell_insides(game.capture(), L)
        if predicate(cells):
            return cells
        time.sleep(0.05)
    raise Failure(what)


@scenario
def keys_only(ctx):
    """The keyboard alone, the pointer never moved: START, a picture, the board; swaps by the tile
    cursor, undone and redone by held chords and by chords sent at once; Alt+F4 closes the window
    and keeps the board; the next run continues it cell for cell and QUIT with YES keeps the same
    bytes."""
    game = ctx.game(prefs=WINDOWED_720)
    L = started(ctx, game, (1280, 720))
    game.focus()
    for name in ("Down", "Return"):
        game.key(name)
    screens.wait_for(game, L, screens.picture_select, "pictures by Down and Return", stable=True)
    for name in ("Down", "Right", "Return"):  # picture 1, then picture 2
        game.key(name)
    screens.wait_for(game, L, screens.start_popup, "start popup by Return", stable=True)
    for name in ("Down", "Return"):  # past CONTINUE, with nothing to continue, to START
        game.key(name)
    screens.wait_for(game, L, screens.preview_frame, "preview of picture 2", timeout=8, stable=True)
    game.key("Return")
    screens.wait_for(game, L, screens.board_bare, "board after Return", stable=True)
    dealt = cell_insides(game.capture(), L)

    note("swaps by the cursor")
    for name in ("Return", "Right", "Return"):  # cell 0 with cell 9 (one column on)
        game.key(name)
    one = wait_insides(game, L, lambda c: swapped(dealt, c, 0, 9), "cells 0 and 9 did not swap")
    for name in ("Down", "Return", "Right", "Right", "Return"):  # cell 10 with cell 28
        game.key(name)
    two = wait_insides(game, L, lambda c: swapped(one, c, 10, 28), "cells 10 and 28 did not swap")
    game.key("ctrl+z")
    wait_insides(game, L, lambda c: c == one, "Ctrl+Z did not take the second swap back")
    game.key("ctrl+z")
    wait_insides(game, L, lambda c: c == dealt, "Ctrl+Z did not take the first swap back")
    game.key("ctrl+y")
    wait_insides(game, L, lambda c: c == one, "Ctrl+Y did not make the first swap again")
    game.key("ctrl+shift+z")
    wait_insides(game, L, lambda c: c == two, "Ctrl+Shift+Z did not make the second swap again")
    note("chords sent at once, as key tools and on-screen keyboards send them")
    for chord, board in (("ctrl+z", one), ("ctrl+z", dealt), ("ctrl+y", one), ("ctrl+shift+z", two)):
        game.session.xdotool("key", chord)
        wait_insides(game, L, lambda c: c == board, "%s sent at once did nothing" % chord)

    note("closed by Alt+F4")
    game.key("alt+F4")
    code = game.wait_exit(10)
    check(code == 0, "Alt+F4 ended the game with code %d" % code)
    scores = read_scores(game)
    saved, arrangement = record(scores, 2)
    check(saved == 1 and sorted(arrangement) == list(range(144)),
          "the board was not kept when the window was closed (saved-game byte %d)" % saved)

    L = started(ctx, game, (1280, 720))
    game.focus()
    for name in ("Down", "Return"):
        game.key(name)
    screens.wait_for(game, L, screens.picture_select, "pictures in the next run", stable=True)
    for name in ("Down", "Right", "Return"):
        game.key(name)
    screens.wait_for(game, L, screens.start_popup, "start popup for the kept board", stable=True)
    for name in ("Down", "Return"):  # CONTINUE
        game.key(name)
    screens.wait_for(game, L, screens.preview_frame, "preview of the kept board", timeout=8,
                     stable=True)
    game.key("Return")
    screens.wait_for(game, L, screens.board_bare, "continued board", stable=True)
    continued = cell_insides(game.capture(), L)
    differing = [k for k in range(144) if continued[k] != two[k]]
    check(not differing, "the continued board differs in cells %s" % differing[:12])
    # Escape, QUIT, YES by the keys, then Escape ends the run; nothing was swapped, so the kept
    # board is the same bytes.
    for name in ("Escape", "Up", "Return"):  # Up from no focus: the last button, QUIT
        game.key(name)
    screens.wait_for(game, L, screens.in_game_quit, "quit question by the keys")
    for name in ("Down", "Down", "Return"):  # the first step lights NO, the next YES
        game.key(name)
    screens.wait_for(game, L, screens.main_menu, "main menu after YES", stable=True)
    quit_by_escape(game)
    check(read_scores(game) == scores, "QUIT and YES of the continued board changed the kept bytes")


@scenario
def kept_at_once_then_hang_up(ctx):
    """YES writes the kept board at once, before the run ends; a hang-up signal afterwards ends
    the run in order (code 0) with both files whole and the board still kept."""
    game = ctx.game(prefs=WINDOWED_720)
    L = started(ctx, game, (1280, 720))
    game.click(L.start_button.centre)
    screens.wait_for(game, L, screens.picture_select, "picture selection", stable=True)
    start_new(game, L, 4)
    to_playing(game, L)
    cells = screens.cell_regions(game.screenshot(), L)
    swap(game, L, cells, 0, 143)
    game.key("Escape")
    save_and_leave(game, L)
    check(game.process.poll() is None, "the game ended after YES")
    saved, arrangement = record(read_scores(game), 4)
    check(saved == 1, "YES did not write the kept board while the game runs")
    os.kill(game.process.pid, signal.SIGHUP)
    code = game.wait_exit(10)
    check(code == 0, "a hang-up ended the game with code %d" % code)
    saved_after, arrangement_after = record(read_scores(game), 4)
    check(saved_after == 1 and arrangement_after == arrangement, "the kept board changed at the end")
    _, values = harness.read_prefs(game.path("Frostkeld.prefs"))
    check(values.get("Resolution") == "1", "the settings file is not whole: %r" % values)


@scenario
def message_box_keeps_the_game_in_view(ctx):
    """A borderless game (the default) showing its own message box: the box takes the focus, and
    after OK the game's window is neither minimised nor hidden, and it has the focus again."""
    game = ctx.game()
    os.makedirs(game.save_dir, exist_ok=True)
    with open(game.path("Frostkeld.prefs"), "wb") as f:
        f.write(b";" * ((1 << 20) + 1))  # too large to read: a notice at start
    game.start(ctx.program)
    game.wait_window()
    deadline = time.time() + 20
    box = []
    while time.time() < deadline and not box:
        box = game.session.named_windows("^Frostkeld$")
        time.sleep(0.05)
    check(box, "no message box")
    time.sleep(0.5)
    game.session.xdotool("windowactivate", box[0][0])
    time.sleep(0.2)
    game.session.key("Return")
    time.sleep(1.5)
    check(game.process.poll() is None, "the game ended after OK")
    check(not game.session.named_windows("^Frostkeld$"), "the box is still up after OK")
    state = game.session.wm_state(game.wid)
    check("Iconic" not in state and "_NET_WM_STATE_HIDDEN" not in state,
          "the game was minimised behind its box: %s" % state.replace("\n", " "))
    check(game.session.geometry(game.wid)[4] == "IsViewable", "the game's window is not shown")
    check(game.session.active_window() == game.wid, "the game did not get the focus back")
    game.stop()


@scenario
def lost_display(ctx):
    """The X server going away ends the run in order: code 0, the log says why, the files are
    whole. (Last in its session: the display is gone afterwards.)"""
    game = ctx.game(prefs=WINDOWED_720)
    started(ctx, game, (1280, 720))
    harness.stop_process(ctx.session.wm)
    harness.stop_process(ctx.session.xvfb)
    code = game.wait_exit(10)
    check(code == 0, "losing the display ended the game with code %d" % code)
    check("Display:\t\tconnection lost" in game.log_text(), "the log does not say the display was lost")
    check(len(read_scores(game)) == 2320, "no whole progress file")
    _, values = harness.read_prefs(game.path("Frostkeld.prefs"))
    check(values.get("GameScreen") == "1", "the settings file is not whole: %r" % values)


@scenario
def damaged_saves(ctx):
    """Hand-edited settings out of range and a progress file with impossible tiles: the game
    starts anyway, mends the settings, and a damaged saved game does not break the picture."""
    scores = bytearray(2320)
    scores[2 * 145] = 1                                   # picture 3: a saved game...
    scores[2 * 145 + 1:3 * 145] = bytes([255]) * 144      # ...of tiles that do not exist
    prefs = {"Language": "xx_XX", "Music": 1, "GameScreen": 7, "Resolution": 99, "Sounds": 1,
             "MusicVolume": 500}
    game = ctx.game(prefs=prefs, scores=bytes(scores))
    L = started(ctx, game, harness.DESKTOP)
    game.click(L.start_button.centre)
    screens.wait_for(game, L, screens.picture_select, "picture selection", stable=True)
    game.click(L.slots[3].centre)
    screens.wait_for(game, L, screens.start_popup, "start popup of the damaged game", stable=True)
    game.click(L.continue_button.centre)
    time.sleep(0.3)
    if screens.start_popup(game.capture(), L):  # nothing the game could continue: START
        game.click(L.start_anew_button.centre)
    screens.wait_for(game, L, screens.preview_frame, "preview of the damaged game", timeout=8,
                     stable=True)
    game.click((L.width // 2, L.height // 2))
    game.hover(park(L))
    board = screens.wait_for(game, L, screens.board_bare, "board", stable=True)
    cells = screens.cell_regions(board, L)
    check(len(set(cells)) > 100, "the damaged saved game dealt a board of %d different tiles"
          % len(set(cells)))
    game.key("Escape")
    save_and_leave(game, L)
    quit_by_escape(game)
    _, values = harness.read_prefs(game.path("Frostkeld.prefs"))
    check(values.get("GameScreen") == "2" and values.get("Resolution") == "1"
          and values.get("MusicVolume") == "100" and values.get("Language") == "en_GB",
          "settings not mended: %r" % values)
    saved, arrangement = record(read_scores(game), 3)
    check(saved == 1 and sorted(arrangement) == list(range(144)),
          "the game quit with YES was not stored as a deal of 144 tiles")


# ---------------------------------------------------------------------------------------------
def fatal_start(ctx, game, expected_text):
    """The run stops with one message box: its text goes to stderr; under X it is a dialog,
    captured and answered with OK; the code is 1 and neither file is written."""
    prefs_path = game.path("Frostkeld.prefs")
    with open(prefs_path, "rb") as f:
        prefs_before = f.read()
    game.start(ctx.program)
    deadline = time.time() + 20
    box = []
    while time.time() < deadline and game.process.poll() is None:
        box = game.session.named_windows("^Frostkeld::")
        if box:
            break
        time.sleep(0.05)
    check(box, "no message box (the game %s)" % ("ended with %s" % game.process.returncode
                                                 if game.process.poll() is not None
                                                 else "is still running"))
    time.sleep(0.3)
    wid, title = box[0]
    x, y, w, h, _ = game.session.geometry(wid)
    shown = game.session.capture().crop(x, y, w, h)
    shown.save_ppm(os.path.join(game.workdir, "message.ppm"))
    check(shown.share((0, 0, w, h), shown.pixel(w // 2, h // 2), 0) < 0.98,
          "the message box shows nothing")
    game.session.xdotool("windowactivate", wid)
    time.sleep(0.2)
    game.session.key("Return")
    try:
        code = game.process.wait(timeout=5)
    except subprocess.TimeoutExpired:
        raise Failure("Return on the message box did not end the game")
    check(code == 1, "a fatal stop ended with code %d" % code)
    err = game.stderr()
    check(expected_text in err, "message text %r not printed; stderr: %r" % (expected_text,
                                                                            err[-500:]))
    with open(prefs_path, "rb") as f:
        check(f.read() == prefs_before, "the settings file was rewritten by a fatal stop")
    check(not os.path.exists(game.path("Frostkeld.scores")), "a fatal stop wrote the progress file")
    check(not os.path.exists(os.path.join(game.xdg, harness.SAVE_SUBPATH)),
          "the per-user folder was made although the settings lie next to the program")
    return title, game.log_text()


def english(ctx):
    return language_texts(ctx.game_dir, "en_GB")


@scenario
def missing_pack(ctx):
    game = ctx.game(prefs=WINDOWED_720, program_copy=True, skip=("Frostkeld.data",))
    texts = english(ctx)
    title, log = fatal_start(ctx, game, texts["tErrorASSET"])
    check(title == "Frostkeld::" + texts["tErrorERROR"], "message box title %r" % title)
    check("Load asset (font):\t\tFAILED\r\n" in log, "the log does not name the font")


@scenario
def damaged_pack(ctx):
    """A download cut short: the pack ends half way through."""
    game = ctx.game(prefs=WINDOWED_720, program_copy=True, skip=("Frostkeld.data",))
    source = os.path.join(ctx.game_dir, "Frostkeld.data")
    with open(source, "rb") as f:
        data = f.read()
    with open(os.path.join(game.game_dir, "Frostkeld.data"), "wb") as f:
        f.write(data[:len(data) // 2])
    _, log = fatal_start(ctx, game, english(ctx)["tErrorASSET"])
    check(re.search(r"Load asset \([^)]*\):\t\tFAILED\r\n", log), "no failed asset in the log")


@scenario
def undecodable_sound(ctx):
    """A pack whose menu music is not Vorbis at all."""
    game = ctx.game(prefs=WINDOWED_720, program_copy=True, skip=("Frostkeld.data",))
    tool = ctx.tool
    entries = os.path.join(ctx.workdir, "entries")
    harness.run([tool, "extract-all", os.path.join(ctx.game_dir, "Frostkeld.data"), entries])
    with open(os.path.join(entries, "music_menu.ogg"), "wb") as f:
        f.write(b"OggS" + bytes(range(256)) * 64)
    names = harness.run([tool, "list", os.path.join(ctx.game_dir, "Frostkeld.data")])
    pairs = ["%s=%s" % (line.split("\t")[0], os.path.join(entries, line.split("\t")[0]))
             for line in names.splitlines() if line.strip()]
    harness.run([tool, "create", os.path.join(game.game_dir, "Frostkeld.data")] + pairs)
    _, log = fatal_start(ctx, game, english(ctx)["tErrorASSET"])
    check("Load asset (music_menu.ogg):\t\tFAILED\r\n" in log, "the log does not name the sound")


@scenario
def missing_languages(ctx):
    """No languages folder: the game still runs, every text empty, and ends normally."""
    game = ctx.game(prefs=WINDOWED_720, program_copy=True, skip=("Frostkeld.languages",))
    game.start(ctx.program)
    game.wait_window()
    wait_size(game, (1280, 720))
    # The splash stands until everything behind it has loaded; Escape acts from the menu on.
    screens.wait_for(game, game.layout(ctx.art), screens.main_menu, "main menu", timeout=15, stable=True)
    check(game.process.poll() is None, "the game ended without its languages")
    quit_by_escape(game)
    log = game.log_text()
    check("Load language (en_GB):\t\tFAILED\r\n" in log, "the failed language load is not logged")
    _, values = harness.read_prefs(game.path("Frostkeld.prefs"))
    check(values.get("Language") == "en_GB", "settings record language %r" % values)
    # Settings next to the program make its folder the save folder, for everything.
    check(len(read_scores(game)) == 2320, "no progress file next to the program")
    check(not os.path.exists(os.path.join(game.xdg, harness.SAVE_SUBPATH)),
          "the per-user folder was made although the settings lie next to the program")


@scenario
def language_from_locale(ctx):
    """No settings yet and an Austrian desktop: the game speaks the shipped German and keeps
    that choice; a Nynorsk one, the shipped Bokmål."""
    check("de_DE" in shipped_languages(ctx.game_dir), "no German language shipped")
    game = ctx.game(env={"LANG": "de_AT.UTF-8"})
    started(ctx, game, harness.DESKTOP)
    quit_by_escape(game)
    _, values = harness.read_prefs(game.path("Frostkeld.prefs"))
    check(values.get("Language") == "de_DE", "settings record language %r" % values)
    log_in_order(game.log_text(), ["Language:\t\tde_AT", "Load language (de_DE):\t\tOK"])

    # A Nynorsk desktop reads the shipped Bokmål.
    if "nb_NO" in shipped_languages(ctx.game_dir):
        os.remove(game.path("Frostkeld.prefs"))  # no settings again
        game = ctx.game(env={"LANG": "nn_NO.UTF-8"})
        started(ctx, game, harness.DESKTOP)
        quit_by_escape(game)
        _, values = harness.read_prefs(game.path("Frostkeld.prefs"))
        check(values.get("Language") == "nb_NO", "settings record language %r" % values)


@scenario
def no_display(ctx):
    """Started where there is no display at all: the message is printed, nothing is written."""
    game = ctx.game(prefs=WINDOWED_720, program_copy=True)
    game.env.pop("DISPLAY", None)
    game.env.pop("WAYLAND_DISPLAY", None)
    with open(game.path("Frostkeld.prefs"), "rb") as f:
        prefs_before = f.read()
    game.start(ctx.program)
    code = game.wait_exit(15)
    check(code == 1, "ended with code %d" % code)
    texts = english(ctx)
    err = game.stderr()
    check(texts["tErrorSUBSYSTEM"] in err and "Frostkeld::" + texts["tErrorERROR"] in err,
          "message not printed: %r" % err[-500:])
    check(texts["tErrorPARTGRAPHICS"] + ": " + texts["tErrorNODISPLAY"] in err
          and "DISPLAY unset, WAYLAND_DISPLAY unset" in err and ": Sprite" not in err,
          "the message does not say what failed and why: %r" % err[-500:])
    with open(game.path("Frostkeld.prefs"), "rb") as f:
        check(f.read() == prefs_before, "the settings file was rewritten")
    check(not os.path.exists(game.path("Frostkeld.scores")), "the progress file was written")
    check("InitSprite:\t\tFAILED\r\n" in game.log_text(), "the failed subsystem is not logged")


def weston_session(ctx, name, size=(1600, 900)):
    """A Wayland compositor nested in the test's X server; returns it, its X window and the
    environment a client needs to reach it."""
    # A socket's path is limited to 108 bytes: the work folder may be deeper than that allows.
    runtime = tempfile.mkdtemp(prefix="fk-wl-")
    env = dict(ctx.session.env, XDG_RUNTIME_DIR=runtime)
    weston = subprocess.Popen(
        ["weston", "--backend=x11-backend.so", "--socket=" + name, "--idle-time=0",
         "--width=%d" % size[0], "--height=%d" % size[1]], env=env,
        stdout=subprocess.DEVNULL, stderr=open(os.path.join(ctx.workdir, name + ".log"), "wb"))
    deadline = time.time() + 15
    while time.time() < deadline:
        found = [wid for wid, _ in ctx.session.named_windows("^Weston Compositor")]
        if found and os.path.exists(os.path.join(runtime, name)):
            break
        check(weston.poll() is None, "weston ended at start")
        time.sleep(0.1)
    else:
        harness.stop_process(weston)
        shutil.rmtree(runtime, ignore_errors=True)
        raise Failure("weston did not come up")
    client = dict(XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY=name, SDL_VIDEODRIVER="wayland",
                  WAYLAND_DEBUG="client")
    return weston, found[0], client


def stop_weston(weston, client):
    harness.stop_process(weston)
    shutil.rmtree(client["XDG_RUNTIME_DIR"], ignore_errors=True)


@scenario
def wayland_under_weston(ctx):
    """On SDL's Wayland driver, in each mode: the main menu appears inside the compositor (its
    red buttons, seen in a capture of the X screen weston draws into), the log says the screen
    opened, and the window carries the desktop entry's id. Borderless covers the area weston's
    panel leaves, not the whole output under the panel."""
    weston, wid, client = weston_session(ctx, "wl-0")
    try:
        x, y, w, h, _ = ctx.session.geometry(wid)
        box = (x, y, x + w, y + h)
        empty = ctx.session.capture()
        for mode, name in ((1, "Windowed"), (2, "Borderless"), (0, "Fullscreen")):
            note("GameScreen %d under weston" % mode)
            game = ctx.game(prefs=dict(WINDOWED_720, GameScreen=mode), env=client)
            game.env.pop("DISPLAY", None)
            game.xdg = game.xdg + "-%d" % mode
            game.save_dir = os.path.join(game.xdg, harness.SAVE_SUBPATH)
            game.env["XDG_DATA_HOME"] = game.xdg
            os.makedirs(game.save_dir, exist_ok=True)
            with open(os.path.join(game.save_dir, "Frostkeld.prefs"), "wb") as f:
                f.write(harness.prefs_bytes(dict(WINDOWED_720, GameScreen=mode)))
            game.start(ctx.program)
            red, deadline = 0.0, time.time() + 25
            while time.time() < deadline and red < 0.004:
                check(game.process.poll() is None, "%s: the game ended (code %s): %s"
                      % (name, game.process.returncode, game.stderr()[-1500:]))
                time.sleep(0.5)
                shot = ctx.session.capture()
                red = shot.share(box, (255, 0, 0), tolerance=40)
            if red < 0.004:
                shot.save_ppm(os.path.join(ctx.workdir, "weston-%s.ppm" % name))
            check(red >= 0.004, "%s: no main menu inside weston (%.4f red)" % (name, red))
            check(shot.differing(empty, box, tolerance=8) > w * h // 3,
                  "%s: weston's output hardly changed" % name)
            game.stop()
            log = game.log_text()
            check("Opening screen (%s):\t\tOK" % name in log, "%s: not logged as opened" % name)
            check('set_app_id("example.duskwane.Frostkeld")' in game.stderr(),
                  "%s: the window has another app id" % name)
            if mode == 2:
                size = re.search(r"Screenwidth:\t\t(\d+)\r\nScreenheight:\t\t(\d+)", log)
                check(size is not None, "Borderless: no screen size in the log")
                width, height = int(size.group(1)), int(size.group(2))
                check(width == w and 0 < height < h - 16,
                      "Borderless: %dx%d, not the %dx%d output less its panel" % (width, height, w, h))
    finally:
        stop_weston(weston, client)


@scenario
def wayland_without_a_surface_stops(ctx):
    """A display that cannot give the window a surface is a fatal stop that says so, never a
    run that shows nothing."""
    weston, _, client = weston_session(ctx, "wl-1")
    try:
        # With SDL's framebuffer path forced off, its Wayland driver has no surface to give.
        game = ctx.game(prefs=WINDOWED_720, env=dict(client, SDL_FRAMEBUFFER_ACCELERATION="0"))
        game.env.pop("DISPLAY", None)
        game.start(ctx.program)
        code = game.wait_exit(20)
        check(code == 1, "ended with code %d" % code)
        texts = english(ctx)
        err = game.stderr()
        check(texts["tErrorSCREEN"] in err and texts["tErrorPARTSCREEN"] + ": " in err
              and "no surface" in err, "the stop does not say why: %r" % err[-800:])
        check("Opening screen (Windowed):\t\tFAILED" in game.log_text(), "not logged as failed")
    finally:
        stop_weston(weston, client)


@scenario
def screensaver(ctx):
    """Left alone on the menu, the game lets the desktop's screensaver start, as other games do."""
    game = ctx.game()
    started(ctx, game, harness.DESKTOP)
    saver = harness.ScreenSaver(game.session.env["DISPLAY"])
    try:
        saver.set_timeout(1)
        deadline = time.time() + 6
        while time.time() < deadline and saver.state() != saver.ON:
            time.sleep(0.1)
        check(saver.state() == saver.ON, "the screensaver did not start within 6 s of idling")
        check(game.process.poll() is None, "the game ended while the screensaver ran")
    finally:
        saver.set_timeout(0)
        saver.close()
    quit_by_escape(game)


def files_under(*folders):
    return sorted(os.path.join(root, name) for folder in folders
                  for root, _, names in os.walk(folder) for name in names)


def write_photo(path, width, height):
    """A PNG photo whose every part differs: a gradient across, another down, checks over both."""
    import struct
    import zlib
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows += bytes((x * 255 // width, y * 255 // height, 90 + 80 * ((x // 40 + y // 40) % 2)))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b""))


@scenario
def photo_from_the_command_line(ctx):
    """"Open With" as the file manager does it: a 4:3 photo given on the command line is framed
    in the crop step after the splash (Enter keeps the frame), kept in the save folder's Pictures
    folder and dealt; swaps play as on the sixteen, and QUIT and YES keep the game in the
    own-games file."""
    photo = os.path.join(ctx.workdir, "holiday photo.png")
    write_photo(photo, 1600, 1200)
    game = ctx.game(prefs=WINDOWED_720, args=["--log", photo])
    game.start(ctx.program)
    game.wait_window()
    wait_size(game, (1280, 720))
    L = game.layout(ctx.art)

    def crop_step(image, L):
        # The picture dimmed about its frame, on the game's background, no menu in sight.
        return image.share((0, L.height // 3, L.width // 8, 2 * L.height // 3), screens.CLEAR, 3) > 0.97 and \
            not screens.main_menu(image, L)
    screens.wait_for(game, L, crop_step, "the crop step for the photo", timeout=15, stable=True)
    game.key("Return")
    to_playing(game, L)
    pictures = os.path.join(game.save_dir, "Pictures")
    kept = [n for n in os.listdir(pictures) if n.endswith(".jpg") and not n.endswith(".thumb.jpg")]
    check(len(kept) == 1, "the Pictures folder holds %s" % sorted(os.listdir(pictures)))
    cells = screens.cell_regions(game.screenshot(), L)
    check(len(set(cells)) > 140, "the photo's tiles do not differ: %d distinct" % len(set(cells)))
    for a, b in ((0, 143), (5, 77), (20, 21)):
        cells = swap(game, L, cells, a, b)
    game.key("Escape")
    save_and_leave(game, L)
    check(os.path.getsize(game.path("Frostkeld.owngames")) > 144 * 2,
          "the kept game is not in the own-games file")
    quit_by_escape(game)


@scenario
def command_line(ctx):
    """What people type first. Help and version print, end with 0 and touch nothing: run where
    there is no display, a game would have stopped with its error; no file appears anywhere.
    Anything else is refused with the usage on stderr and code 2, also touching nothing; the
    log option starts the game as before."""
    usage = "Usage: frostkeld [--log | /LOG] [PICTURE...]\n"
    version = "Frostkeld 1.0.0.0\n"
    refused = "frostkeld: unknown option '--colour'\n" + usage
    cases = [  # arguments, what is printed (None: the game starts), a log is written
        (["--help"], usage, False),
        (["-h"], usage, False),
        (["--log", "--help"], usage, False),
        (["--version"], version, False),
        (["-V"], version, False),
        (["-V", "--help"], version, False),
        (["/LOG"], None, True),
        (["--log"], None, True),
        (["--colour"], refused, False),
        (["/log", "--colour", "--help"], refused, False),
    ]
    for number, (args, printed, logged) in enumerate(cases):
        note("frostkeld %s" % " ".join(args))
        game = ctx.game(args=args)
        game.xdg = game.xdg + "-%d" % number
        game.save_dir = os.path.join(game.xdg, harness.SAVE_SUBPATH)
        game.env["XDG_DATA_HOME"] = game.xdg
        if printed is not None:
            game.env.pop("DISPLAY", None)
            before = files_under(game.home)
            game.start(ctx.program)
            code = game.wait_exit(5)
            wrong = printed == refused
            check(code == (2 if wrong else 0), "%s ended with code %d" % (args, code))
            with open(game.stdout_path) as f:
                out = f.read()
            if wrong:
                out, other = game.stderr(), out
            else:
                other = game.stderr()
            check(out.startswith(printed), "%s printed %r" % (args, out[:200]))
            check(other == "", "%s wrote to the other stream: %r" % (args, other[:300]))
            if printed in (usage, refused):
                check(game.save_dir + "/" in out, "the help does not name the save folder %s: %r"
                      % (game.save_dir, out))
                check("-V, --version" in out and "--log, /LOG" in out, "help lacks an option")
            check(files_under(game.home) == before and not os.path.exists(game.xdg),
                  "%s left files: %s" % (args, files_under(game.home, game.xdg)))
            continue
        started(ctx, game, harness.DESKTOP)
        quit_by_escape(game)
        logs = [n for n in os.listdir(game.save_dir) if n.startswith("Log ")]
        check(len(logs) == (1 if logged else 0), "%s wrote the logs %s" % (args, logs))


# ---------------------------------------------------------------------------------------------
@scenario
def sound(ctx):
    """Through SDL's disk audio driver: the menu music on the menu, the in-game music instead of
    it in the game, silence when music is switched off, a click and a swap each make a sound."""
    path = os.path.join(ctx.workdir, "audio.raw")
    game = ctx.game(prefs=WINDOWED_720, env={"SDL_AUDIODRIVER": "disk",
                                             "SDL_DISKAUDIOFILE": path})
    out = audio.Output(path)
    L = started(ctx, game, (1280, 720))
    s0, t0 = out.size(), time.time()
    time.sleep(2.0)
    rate = out.guess_format((out.size() - s0) / (time.time() - t0))
    check(out.size() > s0, "no sound output from the disk audio driver")

    def stretch(seconds):
        start = out.size()
        time.sleep(seconds + 0.2)
        return out.mono(start, start + out.seconds(seconds))

    references = {}
    for name in ("music_menu.ogg", "music_ingame.ogg"):
        ogg = os.path.join(ctx.workdir, name)
        raw = ogg + ".raw"
        harness.run([ctx.tool, "extract", os.path.join(ctx.game_dir, "Frostkeld.data"), name, ogg])
        harness.run(["sox", ogg, "-t", "raw", "-r", str(out.rate), "-e", "signed", "-b", "16",
                     "-c", "1", raw], timeout=60)
        samples = array_from(raw)
        references[name] = audio.envelope(samples, out.rate)

    def which(samples):
        env = audio.envelope(samples, out.rate)
        return {name: audio.best_match(env, ref) for name, ref in references.items()}

    menu = stretch(3.0)
    check(audio.rms(menu) > 0.005, "the main menu is silent (rms %.4f)" % audio.rms(menu))
    scores = which(menu)
    check(scores["music_menu.ogg"] > 0.8 and scores["music_menu.ogg"] > scores["music_ingame.ogg"],
          "the main menu does not play the menu music: %r" % scores)

    game.click(L.start_button.centre)
    screens.wait_for(game, L, screens.picture_select, "picture selection", stable=True)
    start_new(game, L, 1)
    screens.wait_for(game, L, screens.preview_frame, "preview", timeout=8, stable=True)
    ingame = stretch(3.0)
    scores = which(ingame)
    check(scores["music_ingame.ogg"] > 0.8 and scores["music_ingame.ogg"] > scores["music_menu.ogg"],
          "the game does not play the in-game music alone: %r" % scores)

    game.key("m")  # music off: now only effects sound
    time.sleep(0.4)
    quiet = stretch(1.0)
    check(audio.rms(quiet) < 0.001, "music switched off but the output is not silent (rms %.4f)"
          % audio.rms(quiet))
    game.click((L.width // 2, L.height // 2))  # leaving the preview makes no sound
    game.hover(park(L))
    screens.wait_for(game, L, screens.board_bare, "board", stable=True)

    def sound_of(action, what):
        start = out.size()
        action()
        time.sleep(0.8)
        samples = out.mono(start, out.size())
        check(audio.rms(samples) > 0.002, "%s made no sound" % what)

    def silent(action, what):
        start = out.size()
        action()
        time.sleep(0.6)
        samples = out.mono(start, out.size())
        check(audio.rms(samples) < 0.001, "%s made a sound" % what)

    sound_of(lambda: game.click(L.grid.centre), "the grid button")
    silent(lambda: game.click(L.cell(0).centre), "picking a tile")
    sound_of(lambda: game.click(L.cell(1).centre), "the swap")
    game.key("Escape")
    save_and_leave(game, L)
    quit_by_escape(game)


def array_from(raw):
    samples = array.array("h")
    with open(raw, "rb") as f:
        samples.frombytes(f.read())
    return [s / 32768.0 for s in samples]
