"""Content of the game services, the share, the score keeper and the rate-us prompt: their
settings, the pictures the prompt draws with, and their places in the main scene. Called by
make_content.py.

The ids below are values for the desktop stand-ins only; a phone build puts its own in
Assets/Settings/services.json.
"""
import math
import os
import struct
import zlib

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
}

# The game's dialog look (as the dialogs of content_dialogs.py): a cream rounded box with slate
# text, a green button to go on and a coral one to back out, over a dim that takes every press.
CREAM = [1.0, 0.98, 0.94, 1]
SLATE = [0.106, 0.153, 0.2, 1]
GREEN = [0.27, 0.73, 0.42, 1]
CORAL = [0.95, 0.43, 0.37, 1]
GOLD = [0.98, 0.72, 0.16, 1]
DIM = [0.02, 0.05, 0.08]
WHITE = [1, 1, 1, 1]
BOLD = "DejaVuSans-Bold"
# Above the message boxes and the reward box, below the question dialog and the fade.
SORT_RATE = 55


def add_settings(settings):
    """Adds the sections above to the services' settings (make_content writes them)."""
    settings.update(SETTINGS)
    settings["standIns"].update(STAND_INS)


# ---- pictures ---------------------------------------------------------------------------------

def _png(path, width, height, pixel):
    """Writes an RGBA PNG; pixel(x, y) gives (r, g, b, a) bytes, y from the top."""
    rows = b"".join(b"\0" + bytes(c for x in range(width) for c in pixel(x, y)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        f.write(chunk(b"IEND", b""))


def _star_outline(cx, cy, outer, inner):
    points = []
    for i in range(10):
        angle = math.pi / 2 + i * math.pi / 5
        r = outer if i % 2 == 0 else inner
        points.append((cx + r * math.cos(angle), cy - r * math.sin(angle)))
    return points


def _inside(points, x, y):
    hit = False
    for i, (ax, ay) in enumerate(points):
        bx, by = points[i - 1]
        if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
            hit = not hit
    return hit


def _star_pixel(size):
    star = _star_outline(size / 2, size / 2 + size * 0.04, size * 0.48, size * 0.2)
    samples = 4

    def pixel(x, y):
        covered = sum(_inside(star, x + (i + 0.5) / samples, y + (j + 0.5) / samples)
                      for i in range(samples) for j in range(samples))
        return 255, 255, 255, round(255 * covered / samples ** 2)
    return pixel


def write_pictures(assets, write):
    """A white star (tinted by the image colour) and the prompt's dimmer: white at 62 % cover,
    so that the panel's colour fading to alpha 1 still lets the game show through."""
    folder = os.path.join(assets, "Textures", "Services")
    _png(os.path.join(folder, "Star.png"), 96, 96, _star_pixel(96))
    _png(os.path.join(folder, "Dim.png"), 4, 4, lambda x, y: (255, 255, 255, 158))
    for name, side in (("Star", 96), ("Dim", 4)):
        write("Resources/Textures/Services/%s.json" % name,
              {"width": side, "height": side, "file": "Textures/Services/%s.png" % name})
        write("Resources/Sprites/Services/%s.json" % name,
              {"texture": {"asset": "Textures/Services/" + name}, "rect": [0, 0, side, side]})


# ---- scene objects ----------------------------------------------------------------------------

def _rect(anchor_min, anchor_max=None, size=(0, 0), position=(0, 0)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min),
            "sizeDelta": list(size), "anchoredPosition": list(position)}


def _label(name, text, size, rect, colour=SLATE, bold=True, wrap=False):
    text_entry = {"type": "Text", "text": text, "fontSize": size, "alignment": "MiddleCenter",
                  "color": colour, "raycastTarget": False}
    if bold:
        text_entry["font"] = BOLD
    if wrap:
        text_entry["horizontalOverflow"] = "Wrap"
    return {"name": name, "components": [rect, text_entry]}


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
        "children": [{"name": "Rate Canvas", "id": "rateCanvas", "active": False, "components": [
            {"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": SORT_RATE}, scaler,
            {"type": "GraphicRaycaster"}],
            "children": [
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
    keeper and the prompt live with the main scene."""
    return [{"name": "NativeActivity", "components": [{"type": "NativeActivity"}]},
            {"name": "Score Manager", "components": [{"type": "ScoreManager"}]},
            rate_prompt(scaler)]
