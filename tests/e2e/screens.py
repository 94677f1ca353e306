"""Recognising what the game shows from its pixels, by the fixed interface colours at the
positions the layout gives: button faces, the settings rows, the game screens' clear colour, the
white frame of the preview, and motion (the snow)."""
import time

from harness import Failure

RED = (255, 0, 0)          # button face and label box, normal look
BLUE = (0, 153, 204)       # button face and label box, active look
ROW = (191, 4, 0)          # settings rows and panel bodies
CLEAR = (168, 41, 68)      # background of the picture selection and the game
WHITE = (255, 255, 255)


def buttons_shown(image, rects, colour=None, share=0.03):
    """Each rectangle shows a button face: the given look, or either look (the pointer may
    rest on one)."""
    looks = [colour] if colour else [RED, BLUE]
    return all(max(image.share(r.box(), c, 10) for c in looks) > share for r in rects)


def buttons_absent(image, rects):
    return all(image.share(r.box(), RED, 10) < 0.01 and image.share(r.box(), BLUE, 10) < 0.01
               for r in rects)


def margin(L):
    """A strip of background left of the board and of the picture grid."""
    right = min(L.board_left, L.slots[1].left - 24) - 2
    return (2, 2, max(4, right), L.height - L.icon_height - 2)


def margin_clear(image, L):
    """Nothing laid over the background: the margin shows the clear colour."""
    return image.share(margin(L), CLEAR, 3) > 0.97


def popup(image, L, buttons):
    """A panel over the board or the grid: the shadow dims the margin, the panel's buttons show."""
    return image.share(margin(L), CLEAR, 3) < 0.5 and buttons_shown(image, buttons)


def main_menu(image, L):
    return buttons_shown(image, L.main_buttons)


def settings(image, L):
    return all(image.share(r.box(), ROW, 10) > 0.3 for r in L.settings_rows[:4]) and \
        buttons_shown(image, [L.ok_button, L.cancel_button])


def picture_select(image, L):
    return margin_clear(image, L)


def start_popup(image, L):
    return popup(image, L, [L.continue_button, L.start_anew_button, L.popup_back_button])


def preview_frame(image, L):
    r = L.preview_rect
    edge = max(1, L.frame_width // 2)
    top = (r.left + 2, r.top, r.right - 2, r.top + edge)
    left = (r.left, r.top + 2, r.left + edge, r.bottom - 2)
    return image.share(top, WHITE, 10) > 0.9 and image.share(left, WHITE, 10) > 0.9


def board_bare(image, L):
    """Playing or Completed: nothing laid over the board."""
    return margin_clear(image, L)


def in_game_menu(image, L):
    return popup(image, L, [L.resume_button, L.restart_button, L.ingame_quit_button])


def in_game_quit(image, L):
    return popup(image, L, [L.ingame_yes, L.ingame_no])


def wait_for(game, L, predicate, what, timeout=8.0, stable=False):
    """Captures until predicate holds (and, with stable, until two captures in a row agree)."""
    deadline = time.time() + timeout
    previous = None
    last = None
    while time.time() < deadline:
        image = game.capture()
        last = image
        if predicate(image, L):
            if not stable:
                return image
            if previous is not None and previous.rgb == image.rgb:
                return image
            previous = image
        else:
            previous = None
        time.sleep(0.05)
    if last is not None:
        last.save_ppm(game.workdir + "/failed-%s.ppm" % what.replace(" ", "-"))
    raise Failure("%s not shown within %.0f s" % (what, timeout))


def cell_regions(image, L):
    return [image.region(*L.cell(k).box()) for k in range(144)]
