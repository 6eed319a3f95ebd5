"""Content of the game services, the share, the score keeper and the rate-us prompt: their
settings, the pictures the prompt draws with, and their places in the main scene. Called by
make_content.py.

The ids below are values for the desktop stand-ins only; a phone build puts its own in
Assets/Settings/services.json.
"""
import os

from content_dialogs import CORAL, CREAM, DIM, GREEN, WHITE, _canvas, _label, _png
from content_screens import _polygon, _star_points

# Score that reaches an achievement -> its game-services id.
ACHIEVEMENTS = {str(score): "desktop_score_%d" % score for score in (5, 50, 75, 100, 200, 500, 1000)}

SETTINGS = {
    "gameServices": {"leaderboard": "desktop_best_score", "achievements": ACHIEVEMENTS},
    # The store page is this prefix followed by the application identifier.
    "store": {"linkPrefix": "market://details?id="},
}

STAND_INS = {
    # signIn: "success", "failure" (as without a network) or "failFirst"; seconds of real time.
    "gameServices": {"signIn": "success", "signInDelay": 0.5, "headlessCloseAfter": 3.0},
    # permission: "granted", "ask", "denyOnce" or "denyForever".
    "nativePlugin": {"permission": "granted", "replyDelay": 0.3},
    # analytics.jsonl past this many bytes becomes analytics.1.jsonl and a new one is begun.
    "callLog": {"maxBytes": 4 << 20},
}

# The game's dialog look (content_dialogs.py): a cream rounded box with slate text, a green
# button to go on and a coral one to back out, over a dim that takes every press. The prompt's
# stars are a deeper gold than the screens'.
GOLD = [0.98, 0.72, 0.16, 1]
# Above the message boxes and the reward box, below the question dialog and the fade.
SORT_RATE = 55


def add_settings(settings):
    """Adds the sections above to the services' settings (make_content writes them)."""
    settings.update(SETTINGS)
    settings["standIns"].update(STAND_INS)


# ---- pictures ---------------------------------------------------------------------------------

def _star_pixels(size):
    """How much of each pixel the star covers, counted over 4 x 4 samples; rows from the top."""
    star = _polygon(_star_points(size / 2, size * 0.46, size * 0.48, size * 0.2))
    samples = 4
    return [[(1, 1, 1, sum(star(px + (i + 0.5) / samples, size - py - (j + 0.5) / samples) < 0
                           for i in range(samples) for j in range(samples)) / samples ** 2)
             for px in range(size)] for py in range(size)]


def write_pictures(write, assets):
    """A white star (tinted by the image colour) and the prompt's dimmer: white at 62 % cover,
    so that the panel's colour fading to alpha 1 still lets the game show through."""
    folder = os.path.join(assets, "Textures", "Services")
    _png(os.path.join(folder, "Star.png"), 96, 96, _star_pixels(96))
    _png(os.path.join(folder, "Dim.png"), 4, 4, [[(1, 1, 1, 158 / 255)] * 4] * 4)
    for name, side in (("Star", 96), ("Dim", 4)):
        write("Resources/Textures/Services/%s.json" % name,
              {"width": side, "height": side, "file": "Textures/Services/%s.png" % name})
        write("Resources/Sprites/Services/%s.json" % name,
              {"texture": {"asset": "Textures/Services/" + name}, "rect": [0, 0, side, side]})


# ---- scene objects ----------------------------------------------------------------------------

# The prompt's own rect (no pivot) and sliced image (its keys in another order than
# content_dialogs' builders write them), so its scene data stays as it is.
def _rect(anchor_min, anchor_max=None, size=(0, 0), position=(0, 0)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min),
            "sizeDelta": list(size), "anchoredPosition": list(position)}


def _sliced(colour, sprite, raycast=False):
    return {"type": "Image", "color": colour, "sprite": {"asset": "Sprites/UI/" + sprite},
            "imageType": "Sliced", "raycastTarget": raycast}


def _button(name, label, colour, method, position):
    return {"name": name, "components": [
        _rect((0.5, 0), size=(190, 84), position=position), _sliced(colour, "Button", raycast=True),
        {"type": "Button", "onClick": [{"target": "rateService", "component": "RateService", "method": method}]}],
        "children": [_label("Label", label, 32, _rect((0, 0), (1, 1), (0, -6), (0, 3)), WHITE)]}


def rate_prompt(scaler):
    """The rate-us prompt: hidden until something opens it (no code does; a scene binding or a
    later caller). The level rule makes it due when "Level" is 4, the fourth level won."""
    w, h = 440, 420
    stars = [{"name": "Star %d" % i, "components": [
        _rect((0.5, 1), size=(56, 56), position=((i - 2) * 66, -124)),
        {"type": "Image", "sprite": {"asset": "Sprites/Services/Star"}, "color": GOLD, "raycastTarget": False}]}
        for i in range(5)]
    box = {"name": "Rate Box", "id": "rateBox", "components": [_rect((0.5, 0.5), size=(w, h), position=(0, 20))],
           "children": [
               {"name": "Shadow", "components": [_rect((0.5, 0.5), size=(w, h), position=(0, -8)),
                                                 _sliced([0, 0, 0, 0.28], "RoundedBox")]},
               {"name": "Panel", "components": [_rect((0.5, 0.5), size=(w, h)), _sliced(CREAM, "RoundedBox")]},
               _label("Title", "ENJOYING QUORVANE?", 30, _rect((0.5, 1), size=(w - 40, 44), position=(0, -52))),
               *stars,
               _label("Message", "A rating helps other players find the game. Thank you!", 24,
                      _rect((0.5, 0.5), size=(w - 80, 96), position=(0, -18)), bold=False, wrap=True),
               _button("Rate", "RATE", GREEN, "Rate", (-104, 70)),
               _button("Close", "LATER", CORAL, "Close", (104, 70))]}
    return {"name": "Rate Service", "id": "rateService", "components": [
        {"type": "RateService", "canvas": "rateCanvas", "panel": "rateCanvas/Panel", "popUpBox": "rateBox",
         "debug": False, "afterNumOFLevelShowRateUs": 3}],
        "children": [{"name": "Rate Canvas", "id": "rateCanvas", "active": False,
                      "components": _canvas(SORT_RATE, scaler), "children": [
                # Takes every press, so nothing behind the open prompt reacts.
                {"name": "Panel", "components": [
                    _rect((0, 0), (1, 1)),
                    {"type": "Image", "sprite": {"asset": "Sprites/Services/Dim"}, "color": DIM + [0],
                     "raycastTarget": True}]},
                box]}]}


def service_root_children():
    """Under the service root, so one of each lives for the whole run."""
    return [{"name": "Social Service", "components": [{"type": "SocialService", "isEnabled": True}]},
            {"name": "Achievement API", "components": [{"type": "Services.API.AchievementAPI"}]}]


def main_scene_objects(scaler):
    """The plug-in bridge keeps itself across loads (later copies destroy themselves); the score
    keeper (its gems counted up on the coin label) and the prompt live with the main scene."""
    return [{"name": "NativeActivity", "components": [{"type": "NativeActivity"}]},
            {"name": "Score Manager", "components": [{"type": "ScoreManager", "rubyParent": "hudCoins"}]},
            rate_prompt(scaler)]
