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

SLATE = [0.106, 0.153, 0.2, 1]
SLATE_LIGHT = [0.16, 0.22, 0.28, 1]
TEAL = [0.13, 0.62, 0.62, 1]
MUTED = [0.72, 0.78, 0.82, 1]
WHITE = [1, 1, 1, 1]
GOLD = [0.98, 0.78, 0.26, 1]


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
    _png(os.path.join(assets, "Textures", "star.png"), 96, 96, _star_pixel(96))
    _png(os.path.join(assets, "Textures", "dim.png"), 4, 4, lambda x, y: (255, 255, 255, 158))
    for name, file, side in (("Star", "star.png", 96), ("Dim", "dim.png", 4)):
        write("Resources/Textures/%s.json" % name, {"width": side, "height": side, "file": "Textures/" + file})
        write("Resources/Sprites/%s.json" % name, {"texture": {"asset": "Textures/" + name},
                                                   "rect": [0, 0, side, side]})


# ---- scene objects ----------------------------------------------------------------------------

def _rect(anchor_min, anchor_max, size=(0, 0), position=(0, 0)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "sizeDelta": list(size), "anchoredPosition": list(position)}


def _text(name, text, size, y, colour, bold=False, height=None):
    return {"name": name, "components": [
        _rect((0, 0.5), (1, 0.5), (-40, height or size * 1.5), (0, y)),
        {"type": "Text", "text": text, "fontSize": size, "alignment": "MiddleCenter", "color": colour,
         "font": "DejaVuSans-Bold" if bold else "DejaVuSans", "raycastTarget": False}]}


def _button(name, label, size, y, colour, label_colour, method, label_size):
    return {"name": name, "components": [
        _rect((0.5, 0.5), (0.5, 0.5), size, (0, y)),
        {"type": "Image", "color": colour},
        {"type": "Button", "onClick": [{"target": "rateService", "component": "RateService", "method": method}]}],
        "children": [{"name": "Label", "components": [
            _rect((0, 0), (1, 1)),
            {"type": "Text", "text": label, "fontSize": label_size, "alignment": "MiddleCenter",
             "color": label_colour, "font": "DejaVuSans-Bold", "raycastTarget": False}]}]}


def rate_prompt(scaler):
    """The rate-us prompt: hidden until something opens it (no code does; a scene binding or a
    later caller). The level rule makes it due when "Level" is 4, the fourth level won."""
    stars = [{"name": "Star %d" % i, "components": [
        _rect((0.5, 0.5), (0.5, 0.5), (58, 58), ((i - 2) * 68, 62)),
        {"type": "Image", "sprite": {"asset": "Sprites/Star"}, "color": GOLD, "raycastTarget": False}]}
        for i in range(5)]
    box = {"name": "Rate Box", "id": "rateBox", "components": [
        _rect((0.5, 0.5), (0.5, 0.5), (440, 440)), {"type": "Image", "color": SLATE}],
        "children": [
            {"name": "Accent", "components": [_rect((0, 1), (1, 1), (0, 8), (0, -4)),
                                              {"type": "Image", "color": TEAL, "raycastTarget": False}]},
            _text("Title", "ENJOYING QUORVANE?", 28, 150, WHITE, bold=True),
            *stars,
            _text("Message", "A rating helps other players\nfind the game. It takes a moment.", 19, -18,
                  MUTED, height=64),
            _button("Rate", "RATE NOW", (320, 84), -110, TEAL, WHITE, "Rate", 30),
            _button("Close", "NOT NOW", (220, 52), -182, [0, 0, 0, 0], MUTED, "Close", 22)]}
    return {"name": "Rate Service", "id": "rateService", "components": [
        {"type": "RateService", "canvas": "rateCanvas", "panel": "rateCanvas/Panel", "popUpBox": "rateBox",
         "debug": False, "afterNumOFLevelShowRateUs": 3}],
        "children": [{"name": "Rate Canvas", "id": "rateCanvas", "active": False, "components": [
            {"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 60}, scaler,
            {"type": "GraphicRaycaster"}],
            "children": [
                {"name": "Panel", "components": [
                    _rect((0, 0), (1, 1)),
                    {"type": "Image", "sprite": {"asset": "Sprites/Dim"}, "color": [0.03, 0.05, 0.07, 0]}]},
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
