"""Where things stand on the game's screen, computed the way the game lays them out: integer
arithmetic with truncating division, panels placed as fractions of the artwork as drawn. The
artwork's pixel sizes come from the pack, so these positions follow whatever art is shipped."""
import math


def nearest(x):
    return int(math.floor(x + 0.5))


def half_even(x):
    return int(round(x))  # Python rounds halves to even


RESOLUTIONS = [(1024, 576), (1280, 720), (1366, 768), (1920, 1080), (2048, 1152), (2560, 1440),
               (2880, 1620), (3200, 1800), (3840, 2160)]


class Rect:
    def __init__(self, left, top, right, bottom):
        self.left, self.top, self.right, self.bottom = left, top, right, bottom

    @property
    def centre(self):
        return ((self.left + self.right) // 2, (self.top + self.bottom) // 2)

    def box(self):
        return (self.left, self.top, self.right, self.bottom)

    def inner(self, margin):
        return (self.left + margin, self.top + margin, self.right - margin, self.bottom - margin)

    def __repr__(self):
        return "Rect(%d, %d, %d, %d)" % (self.left, self.top, self.right, self.bottom)


def button(x, y, w, h):
    return Rect(x, y, x + w, y + h)


class Layout:
    """art: {"logo.png": (w, h), "mainmenu.png": ..., "settings.png", "credits.png", "quit.png",
    "ingame_menu.png"}."""

    def __init__(self, width, height, art):
        W, H = width, height
        self.width, self.height = W, H
        # Bottom bar and its icons.
        self.bar_width = W * 1285 // 3840
        self.bar_height = self.bar_width * 75 // 1285
        self.icon_height = self.bar_height * 84 // 75
        self.icon_width = self.icon_height * 128 // 84
        iw, ih = self.icon_width, self.icon_height
        self.pause = button(W // 2 - iw // 2, H - ih, iw, ih)
        self.home = self.pause
        self.grid = button(W // 2 - iw // 2 - iw // 4 - iw, H - ih, iw, ih)
        self.preview = button(W // 2 + iw // 2 + iw // 4, H - ih, iw, ih)

        # Logo and the column and row the front-end panels are centred on.
        lw, lh = art["logo.png"]
        self.logo_height = nearest((lh / lw) * (W / 2.0))
        self.menu_centre_x = W - W // 4
        self.menu_centre_y = (H - self.logo_height) // 2 + self.logo_height
        cx, cy = self.menu_centre_x, self.menu_centre_y
        self.panel_w = W // 6
        self.button_w = self.panel_w * 520 // 640
        self.button_h = self.button_w * 140 // 520
        bw, bh = self.button_w, self.button_h

        mw, mh = art["mainmenu.png"]
        main_w = self.panel_w
        main_h = nearest((W / 6.0) * mh / mw)
        main_x, main_y = cx - main_w // 2, cy - main_h // 2
        self.main_panel = Rect(main_x, main_y, main_x + main_w, main_y + main_h)
        self.main_buttons = [button(cx - bw // 2, main_y + main_h * k // 1060, bw, bh)
                             for k in (160, 340, 520, 700, 880)]
        (self.start_button, self.settings_button, self.help_button, self.credits_button,
         self.quit_button) = self.main_buttons

        sw, sh = art["settings.png"]
        set_w = 2 * main_w
        set_h = main_w * 2 * sh // sw
        set_x, set_y = cx - set_w // 2, cy - set_h // 2
        self.row_w = (2 * main_w) * 1200 // 1280
        self.row_h = self.row_w * 60 // 1200
        self.settings_rows = []
        for k in (160, 240, 320, 400, 480):
            top = set_y + set_h * k // 860
            self.settings_rows.append(Rect(set_x + set_w * 40 // 1280, top,
                                           set_x + set_w * 1240 // 1280, top + self.row_h))
        (self.language_row, self.music_row, self.sounds_row, self.mode_row,
         self.resolution_row) = self.settings_rows
        ok_y = set_y + set_h * 680 // 860
        self.ok_button = button(set_x + set_w * 40 // 1280, ok_y, bw, bh)
        self.cancel_button = button(set_x + set_w - bw - set_w * 40 // 1280, ok_y, bw, bh)

        # The pages to read stand about the screen's centre, as tall as it leaves room for.
        crw, crh = art["credits.png"]
        menu_w = min(W, H * 16 // 9) if W * 9 > H * 16 + H // 10 else W
        page_h = H * 96 // 100
        if page_h * crw // crh > menu_w * 96 // 100:
            page_h = (menu_w * 96 // 100) * crh // crw
        page_w = page_h * crw // crh
        page_x, page_y = W // 2 - page_w // 2, H // 2 - page_h // 2
        self.page_panel = Rect(page_x, page_y, page_x + page_w, page_y + page_h)
        self.back_button = button(W // 2 - bw // 2, page_y + page_h * 1020 // 1200, bw, bh)

        qw, qh = art["quit.png"]
        quit_w = self.panel_w
        quit_h = self.panel_w * qh // qw
        qx, qy = cx - quit_w // 2, cy - quit_h // 2
        self.yes_button = button(qx + quit_w // 2 - bw // 2, qy + quit_h * 160 // 520, bw, bh)
        self.no_button = button(qx + quit_w // 2 - bw // 2, qy + quit_h * 340 // 520, bw, bh)
        gx, gy = W // 2 - quit_w // 2, H // 2 - quit_h // 2
        self.ingame_yes = button(gx + quit_w // 2 - bw // 2, gy + quit_h * 160 // 520, bw, bh)
        self.ingame_no = button(gx + quit_w // 2 - bw // 2, gy + quit_h * 340 // 520, bw, bh)

        pw, ph = art["ingame_menu.png"]
        pop_w = self.panel_w
        pop_h = self.panel_w * ph // pw
        px, py = W // 2 - pop_w // 2, H // 2 - pop_h // 2
        self.popup_panel = Rect(px, py, px + pop_w, py + pop_h)
        rows = [button(W // 2 - bw // 2, py + pop_h * k // 700, bw, bh) for k in (160, 340, 520)]
        self.resume_button, self.restart_button, self.ingame_quit_button = rows
        # The start popup: the same art drawn taller, the board's size above its BACK button.
        start_h = pop_h * 880 // 700
        sy = H // 2 - start_h // 2
        self.start_popup_panel = Rect(px, sy, px + pop_w, sy + start_h)
        rows = [button(W // 2 - bw // 2, sy + start_h * k // 880, bw, bh) for k in (160, 340, 520, 700)]
        self.continue_button, self.start_anew_button, self.grid_size_row, self.popup_back_button = rows

        # Picture selection grid.
        thumb_w = (W // 100) * 20
        thumb_h = (thumb_w // 16) * 9
        frame = thumb_h // 25
        self.frame_width = frame
        slot_w, slot_h = thumb_w + frame, thumb_h + frame
        gap_x, gap_y = thumb_w // 8, thumb_h // 6
        gcx, gcy = W // 2, (H - ih) // 2
        lefts = [gcx - 2 * slot_w - gap_x - gap_x // 2, gcx - slot_w - gap_x // 2, gcx + gap_x // 2,
                 gcx + slot_w + gap_x // 2 + gap_x]
        tops = [gcy - gap_y // 2 - gap_y - 2 * slot_h, gcy - gap_y // 2 - slot_h, gcy + gap_y // 2,
                gcy + gap_y // 2 + gap_y + slot_h]
        self.slots = [None] + [button(lefts[(n - 1) % 4], tops[(n - 1) // 4], slot_w, slot_h)
                               for n in range(1, 17)]

        # Board (16:9 screens: height-limited above the bottom bar).
        ratio = "%.2f" % (W / H)
        if ratio in ("1.77", "1.78"):
            self.tile = (H - ih) // 9
            centre = (H - ih) // 2
        elif ratio in ("1.50", "1.33", "1.25", "1.60"):
            self.tile = W // 16
            centre = H // 2
        else:
            self.tile = min(W // 16, (H - ih) // 9)
            centre = (H - ih) // 2
        t = self.tile
        self.board_left = W // 2 - t * 8
        self.board_top = half_even(centre - t * 4.5)
        self.preview_w, self.preview_h = t * 16 // 2, t * 9 // 2
        self.preview_left = W // 2 - self.preview_w // 2 - frame // 2
        self.preview_top = H // 2 - self.preview_h // 2 - frame // 2
        self.preview_rect = Rect(self.preview_left, self.preview_top,
                                 self.preview_left + self.preview_w + frame,
                                 self.preview_top + self.preview_h + frame)

    def cell(self, index):
        """Rectangle of board cell index = 9 x column + row."""
        x, y = divmod(index, 9)
        left = self.board_left + x * self.tile
        top = self.board_top + y * self.tile
        return Rect(left, top, left + self.tile, top + self.tile)

    @property
    def board(self):
        return Rect(self.board_left, self.board_top, self.board_left + 16 * self.tile,
                    self.board_top + 9 * self.tile)
