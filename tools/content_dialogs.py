"""The dialogs and the economy's pieces of the main scene, for make_content.py: the pictures
(rounded box, button, coin, heart, busy spinner), the question and reward dialogs with the coin
box, the busy indicator, the two message boxes, the in-play coin label and the store manager
with its catalogue.

Pictures are drawn here, anti-aliased from signed distances, at twice the size they are shown
(sprites at 200 pixels per unit, where the UI counts 100), and written as PNG. The boxes and
buttons are 9-slice sprites: their corners keep their size however the box is stretched.
"""
import math
import os
import struct
import zlib

# Palette.
CREAM = [1.0, 0.98, 0.94, 1]
SLATE = [0.106, 0.153, 0.2, 1]          # text on the boxes
GREEN = [0.27, 0.73, 0.42, 1]           # YES, OK: go on
CORAL = [0.95, 0.43, 0.37, 1]           # NO, CLOSE: back out
GOLD_TEXT = [0.62, 0.42, 0.05, 1]
DIM = [0.02, 0.05, 0.08]                # the dimmer; its alpha is driven from 0
WHITE = [1, 1, 1, 1]

BOLD = "DejaVuSans-Bold"
# Canvases are laid out for a 540 x 960 screen and scale with the real one.
SCALER = {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [540, 960],
          "matchWidthOrHeight": 0.5}
# The bottom strip, in canvas units, that the camera framing keeps free for the banner ad; every
# control a player taps stays above it, on every screen shape.
BANNER_STRIP = 75
SORT_HUD, SORT_MESSAGE, SORT_REWARD, SORT_QUESTION, SORT_LOADER = 5, 40, 50, 60, 90

COIN_ID = "VIRTUAL_CURRENCY"
# The rope skins sold for coins; "rope1" is every player's from the start.
CATALOGUE = [("rope1", 0), ("rope2", 15), ("rope3", 300), ("rope4", 600), ("rope5", 1200),
             ("rope6", 2000)]


# ---- pictures ---------------------------------------------------------------------------------

def _png(path, width, height, pixels):
    """pixels: rows from the top, each a list of (r, g, b, a) floats 0..1."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes(max(0, min(255, int(round(v * 255)))) for v in (r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(chunk(b"IEND", b""))


def _paint(width, height, layers):
    """Each layer is (distance(x, y) in pixels, negative inside; colour(x, y) -> rgba), painted
    in order with its edge anti-aliased over one pixel. y grows upward from the bottom."""
    rows = []
    for py in range(height):
        row = []
        y = height - py - 0.5
        for px in range(width):
            x = px + 0.5
            r = g = b = a = 0.0  # premultiplied
            for distance, colour in layers:
                cover = min(1.0, max(0.0, 0.5 - distance(x, y)))
                if cover <= 0:
                    continue
                cr, cg, cb, ca = colour(x, y)
                k = cover * ca
                r, g, b, a = cr * k + r * (1 - k), cg * k + g * (1 - k), cb * k + b * (1 - k), k + a * (1 - k)
            row.append((r / a, g / a, b / a, a) if a > 0 else (0, 0, 0, 0))
        rows.append(row)
    return rows


def _rounded_rect(x0, y0, x1, y1, radius):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2

    def d(x, y):
        qx, qy = abs(x - cx) - hx + radius, abs(y - cy) - hy + radius
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
    return d


def _circle(cx, cy, radius):
    return lambda x, y: math.hypot(x - cx, y - cy) - radius


def _ring(cx, cy, radius, half_width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - radius) - half_width


def _heart(cx, cy, side):
    """A square turned 45 degrees with a disc on each upper edge; (cx, cy) is the square's centre."""
    h = side / math.sqrt(2)
    lobes = [(cx - h / 2, cy + h / 2), (cx + h / 2, cy + h / 2)]

    def d(x, y):
        u, v = (x - cx + y - cy) / math.sqrt(2), (y - cy - (x - cx)) / math.sqrt(2)
        qx, qy = abs(u) - side / 2, abs(v) - side / 2
        square = math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0)
        return min([square] + [math.hypot(x - lx, y - ly) - side / 2 for lx, ly in lobes])
    return d


def _flat(rgba):
    return lambda x, y: rgba


def _offset(distance, amount):
    return lambda x, y: distance(x, y) + amount


def _picture(assets, name, width, height, layers, border=None):
    _png(os.path.join(assets, "Textures", "UI", name + ".png"), width, height, _paint(width, height, layers))
    texture = {"width": width, "height": height, "file": "Textures/UI/%s.png" % name}
    sprite = {"texture": {"asset": "Textures/UI/" + name}, "pixelsPerUnit": 200}
    if border:
        sprite["border"] = border
    return texture, sprite


def _write_pictures(write, pictures):
    """Writes the texture and sprite asset of every picture (name -> (texture, sprite))."""
    for name, (texture, sprite) in pictures.items():
        write("Resources/Textures/UI/%s.json" % name, texture)
        write("Resources/Sprites/UI/%s.json" % name, sprite)


def write_pictures(write, assets):
    """Writes the pictures and their texture and sprite assets. `write(path, data)` writes JSON
    under Assets/."""
    pictures = {}
    # A white box with round corners, tinted by the image colour.
    pictures["RoundedBox"] = _picture(assets, "RoundedBox", 128, 128, [
        (_rounded_rect(0, 0, 128, 128, 44), _flat((1, 1, 1, 1)))], border=[48, 48, 48, 48])
    # A button face over a darker lip, so that the tint gives a pressed-in edge.
    pictures["Button"] = _picture(assets, "Button", 112, 112, [
        (_rounded_rect(0, 0, 112, 102, 36), _flat((0.7, 0.7, 0.7, 1))),
        (_rounded_rect(0, 10, 112, 112, 36), _flat((1, 1, 1, 1)))], border=[40, 48, 40, 40])
    # A gold coin: dark rim, face, an inner ring and a shine.
    face = _circle(48, 48, 40)
    pictures["Coin"] = _picture(assets, "Coin", 96, 96, [
        (_circle(48, 48, 46), _flat((0.79, 0.52, 0.07, 1))),
        (face, _flat((0.98, 0.78, 0.24, 1))),
        (_ring(48, 48, 29, 2.5), _flat((0.86, 0.6, 0.12, 1))),
        (_circle(48, 48, 24), _flat((1.0, 0.84, 0.36, 1))),
        (lambda x, y: max(face(x, y), math.hypot((x - 34) / 1.6, y - 66) - 7), _flat((1, 1, 1, 0.55)))])
    heart = _heart(48, 44.5, 49)
    pictures["Heart"] = _picture(assets, "Heart", 96, 96, [
        (heart, _flat((0.72, 0.08, 0.15, 1))),
        (_offset(heart, 5), _flat((0.93, 0.2, 0.27, 1))),
        (lambda x, y: math.hypot((x - 30) / 1.3, y - 62) - 6, _flat((1, 1, 1, 0.6)))])

    def sweep(x, y):
        # Opaque at the head of the arc, fading over three quarters of a turn.
        turn = (math.atan2(y - 64, x - 64) / (2 * math.pi)) % 1.0
        return (1, 1, 1, max(0.0, 1 - turn / 0.75))
    pictures["Spinner"] = _picture(assets, "Spinner", 128, 128, [(_ring(64, 64, 50, 9), sweep)])
    _write_pictures(write, pictures)


# ---- scene pieces ---------------------------------------------------------------------------

def _rect(anchor_min=(0.5, 0.5), anchor_max=None, size=(0, 0), position=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min),
            "sizeDelta": list(size), "anchoredPosition": list(position), "pivot": list(pivot)}


def _stretch(left=0, right=0, top=0, bottom=0):
    """Fills the parent, inset by the given margins."""
    return _rect((0, 0), (1, 1), (-(left + right), -(top + bottom)), ((left - right) / 2, (bottom - top) / 2))


def _sprite(name):
    return {"asset": "Sprites/UI/" + name}


def _img(colour, sprite=None, sliced=False, raycast=False):
    entry = {"type": "Image", "color": list(colour), "raycastTarget": raycast}
    if sprite:
        entry["sprite"] = _sprite(sprite)
    if sliced:
        entry["imageType"] = "Sliced"
    return entry


def _text(text, size, colour=SLATE, bold=True, align="MiddleCenter", wrap=False):
    entry = {"type": "Text", "text": text, "fontSize": size, "alignment": align, "color": list(colour),
             "raycastTarget": False}
    if bold:
        entry["font"] = BOLD
    if wrap:
        entry["horizontalOverflow"] = "Wrap"
    return entry


def _label(name, text, size, rect, colour=SLATE, bold=True, wrap=False, ident=None, extra=(), align="MiddleCenter"):
    entry = {"name": name, "components": [rect, _text(text, size, colour, bold, align, wrap)] + list(extra)}
    if ident:
        entry["id"] = ident
    return entry


def _box_back(width, height, colour=CREAM):
    """The shadow and the rounded panel that every box starts with."""
    return [
        {"name": "Shadow", "components": [_rect(size=(width, height), position=(0, -8)),
                                          _img((0, 0, 0, 0.28), "RoundedBox", sliced=True)]},
        {"name": "Panel", "components": [_rect(size=(width, height)), _img(colour, "RoundedBox", sliced=True)]}]


def _button(name, label, colour, calls, size=(190, 84), position=(0, 0), anchor=(0.5, 0.5), active=True,
            ident=None):
    entry = {"name": name, "active": active, "components": [
        _rect(anchor, size=size, position=position), _img(colour, "Button", sliced=True, raycast=True),
        {"type": "Button", "onClick": calls}],
        # Wrapped, so a long label ("SHARE ANYWAY") takes two lines inside its button.
        "children": [_label("Label", label, 32, _stretch(left=8, right=8, bottom=6), WHITE, wrap=True)]}
    if ident:
        entry["id"] = ident
    return entry


def _call(target, component, method, argument=None):
    call = {"target": target, "component": component, "method": method}
    if argument is not None:
        call["argument"] = argument
    return call


def _canvas(order, scaler, active=True):
    return [{"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": order}, scaler,
            {"type": "GraphicRaycaster"}]


def _dimmer(alpha=0.0):
    # Catches presses, so nothing behind an open dialog reacts.
    return {"name": "Dim", "components": [_stretch(), _img(DIM + [alpha], raycast=True)]}


def _question_dialog(scaler):
    """PopUp: the question box (title, wrapped text, YES and NO) and the revive box."""
    w, h = 440, 360
    buttons = {"name": "Buttons", "components": [
        _rect((0.5, 0), size=(420, 90), position=(0, 70)),
        {"type": "HorizontalLayoutGroup", "spacing": 24, "childAlignment": "MiddleCenter",
         "childControlWidth": False, "childControlHeight": False,
         "childForceExpandWidth": False, "childForceExpandHeight": False}],
        "children": [
            _button("Submit", "YES", GREEN, [_call("popUp", "PopUp", "Submit")]),
            _button("Cancel", "NO", CORAL, [_call("popUp", "PopUp", "Cancel")])]}
    box = {"name": "Box", "components": [_rect(size=(w, h), position=(0, 20))], "children": _box_back(w, h) + [
        _label("Title", "", 34, _rect((0.5, 1), size=(w - 60, 44), position=(0, -42))),
        _label("Details", "", 28, _stretch(36, 36, 66, 120), wrap=True),
        buttons]}
    revive = {"name": "Revive Box", "active": False, "components": [_rect(size=(w, h), position=(0, 20))],
              "children": _box_back(w, h) + [
                  {"name": "Heart", "components": [_rect((0.5, 1), size=(96, 96), position=(0, -70)),
                                                   _img(WHITE, "Heart")]},
                  _label("Text", "REVIVE?", 36, _rect((0.5, 0.5), size=(w - 60, 60), position=(0, 10))),
                  _button("Revive", "REVIVE", GREEN, [_call("popUp", "PopUp", "Submit")], anchor=(0.5, 0),
                          position=(-104, 70)),
                  _button("No", "NO", CORAL, [_call("popUp", "PopUp", "Cancel")], anchor=(0.5, 0),
                          position=(104, 70))]}
    base = "popUp/Canvas/Box/"
    return {"name": "Pop Up", "id": "popUp", "components": [
        {"type": "PopUp", "canvas": "popUp/Canvas", "panel": "popUp/Canvas/Dim", "popUpBox": "popUp/Canvas/Box",
         "revivePopUp": "popUp/Canvas/Revive Box", "submit": base + "Buttons/Submit",
         "cancel": base + "Buttons/Cancel", "submitTextValue": base + "Buttons/Submit/Label",
         "cancelTextValue": base + "Buttons/Cancel/Label", "titleTextValue": base + "Title",
         "detailsTextValue": base + "Details"}],
        "children": [{"name": "Canvas", "components": _canvas(SORT_QUESTION, scaler),
                      "children": [_dimmer(), box, revive]}]}


def _reward_dialog(scaler):
    """IncentivePopUp: the reward box (a coin, the text of the reward, OK) and the coin box (the
    balance and CLOSE)."""
    w = 440
    reward = {"name": "Reward Box", "components": [_rect(size=(w, 340), position=(0, 20))],
              "children": _box_back(w, 340) + [
                  {"name": "Coin", "components": [_rect((0.5, 1), size=(112, 112), position=(0, 0)),
                                                  _img(WHITE, "Coin")]},
                  _label("Title", "", 34, _rect((0.5, 1), size=(w - 60, 48), position=(0, -90))),
                  _label("Details", "", 44, _stretch(40, 40, 110, 120), GOLD_TEXT, wrap=True),
                  {"name": "Character Holder", "active": False, "components": [_rect(size=(160, 160))]},
                  _button("OK", "OK", GREEN, [_call("incentivePopUp", "IncentivePopUp", "ButtonAction")],
                          size=(220, 84), anchor=(0.5, 0), position=(0, 70))]}
    balance = {"name": "Balance", "components": [_rect(size=(300, 96), position=(0, 70)),
                                                 _img((0.96, 0.9, 0.78, 1), "RoundedBox", sliced=True)],
               "children": [
                   {"name": "Coin", "components": [_rect((0, 0.5), size=(72, 72), position=(50, 0)),
                                                   _img(WHITE, "Coin")]},
                   _label("Amount", "0", 48, _stretch(left=90, right=20), GOLD_TEXT, extra=[
                       {"type": "UIGameCurrencyBalance", "currencyText": "coinBalance", "animator": "coinBalance"},
                       {"type": "Animation", "clips": [_shake_clip((35, 0))], "playAutomatically": False}],
                       ident="coinBalance")]}
    coins = {"name": "Coin Box", "active": False, "components": [_rect(size=(w, 460), position=(0, 20))],
             "children": _box_back(w, 460) + [
                 _label("Title", "COINS", 40, _rect((0.5, 1), size=(w - 60, 56), position=(0, -52))),
                 balance,
                 _label("Message", "Win levels to collect coins, then spend them on new ropes and challenges.",
                        26, _rect(size=(w - 80, 100), position=(0, -50)), bold=False, wrap=True),
                 _button("Close", "CLOSE", CORAL, [_call("incentivePopUp", "IncentivePopUp", "Cancel", True)],
                         size=(220, 84), anchor=(0.5, 0), position=(0, 70))]}
    base = "incentivePopUp/Canvas/"
    return {"name": "Incentive Pop Up", "id": "incentivePopUp", "components": [
        {"type": "IncentivePopUp", "canvas": "incentivePopUp/Canvas", "panel": base + "Dim",
         "popUpBox": base + "Reward Box", "coinPopUpBox": base + "Coin Box",
         "buttonTextValue": base + "Reward Box/OK/Label", "characterHolder": base + "Reward Box/Character Holder",
         "detailsText": base + "Reward Box/Details", "titleText": base + "Reward Box/Title"}],
        "children": [{"name": "Canvas", "components": _canvas(SORT_REWARD, scaler),
                      "children": [_dimmer(), reward, coins]}]}


def _shake_clip(rest=(0, 0)):
    """The balance label's shake when coins are short: a quick swing left and right about its
    anchored position `rest` that settles there, with a small swell."""
    x, y = rest
    swing = [[t, x + dx, y, 0] for t, dx in ((0, 0), (0.05, -14), (0.1, 12), (0.15, -10), (0.2, 8),
                                             (0.26, -5), (0.32, 3), (0.4, 0))]
    swell = [[0, 1, 1, 1], [0.1, 1.18, 1.18, 1], [0.4, 1, 1, 1]]
    return {"name": "Shake", "length": 0.4, "curves": [
        {"path": "", "property": "position", "keys": swing, "interpolation": "Linear"},
        {"path": "", "property": "scale", "keys": swell, "interpolation": "Smooth"}]}


def fade_objects(scaler):
    """The scene change's fade (Navigation) and its cover. A scene starts under the cover and
    uncovers once loaded; a change covers, then loads. The cover draws above every other canvas,
    and while it is shown its panel takes the UI presses, so nothing under it can be clicked (pins
    are not UI: they still move)."""
    return [
        {"name": "Navigation", "components": [
            {"type": "Navigation", "canvas": "fadeCanvas", "panel": "fadeCanvas/Panel"}]},
        {"name": "Fade Canvas", "id": "fadeCanvas", "components": [
            {"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 100}, scaler, {"type": "GraphicRaycaster"}],
         "children": [{"name": "Panel", "components": [
             {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
             {"type": "Image", "color": [0.05, 0.08, 0.1, 1]}]}]}]


def _busy_indicator(scaler):
    return {"name": "Loader", "id": "loader", "components": [{"type": "LoaderService", "loader": "loader/Canvas"}],
            "children": [{"name": "Canvas", "active": False, "components": _canvas(SORT_LOADER, scaler),
                          "children": [
                              _dimmer(0.35),
                              {"name": "Box", "components": [_rect(size=(150, 150)),
                                                             _img(SLATE[:3] + [0.92], "RoundedBox", sliced=True)],
                               "children": [{"name": "Spinner", "components": [_rect(size=(96, 96)),
                                                                               _img(WHITE, "Spinner")]}]}]}]}


def _message_box(ident, name, title, message, scaler):
    """SimplePopUp: a hidden canvas with a box, its title, its text and OK."""
    w, h = 420, 320
    return {"name": name, "id": ident, "active": False, "components": _canvas(SORT_MESSAGE, scaler) + [
        {"type": "SimplePopUp", "titleText": ident + "/Box/Title", "text": ident + "/Box/Text"}],
        "children": [
            _dimmer(0.6),
            {"name": "Box", "components": [_rect(size=(w, h), position=(0, 20))], "children": _box_back(w, h) + [
                _label("Title", title, 36, _rect((0.5, 1), size=(w - 60, 52), position=(0, -50))),
                _label("Text", message, 28, _stretch(36, 36, 84, 120), bold=False, wrap=True),
                _button("OK", "OK", GREEN, [_call(ident, "SimplePopUp", "Disable")], size=(200, 84),
                        anchor=(0.5, 0), position=(0, 70))]}]}


def scene_objects(scaler):
    """Root objects of the main scene: the question and reward dialogs, the busy indicator, the
    two message boxes of the UI controller and the store."""
    return [_question_dialog(scaler), _reward_dialog(scaler), _busy_indicator(scaler),
            _message_box("simplePopUp", "Simple Pop Up", "", "", scaler),
            _message_box("noAdsPopUp", "No Ads Pop Up", "SORRY!",
                         "No video is ready right now. Please try again in a little while.", scaler),
            _store_manager()]


# The UI controller's references to the message boxes.
UI_CONTROLLER_FIELDS = {"simplePopUp": "simplePopUp", "noAdsPopUp": "noAdsPopUp"}


def hud_coins(scaler):
    """The in-play coin label with its icon, at the top right of the HUD."""
    return {"name": "Coins", "id": "hudCoins", "components": [
        {"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": SORT_HUD}, scaler],
        "children": [{"name": "Pill", "components": [
            _rect((1, 1), size=(160, 60), position=(-16, -20), pivot=(1, 1)),
            _img((0.0, 0.0, 0.0, 0.3), "RoundedBox", sliced=True),
            {"type": "UIGamePlayCurrency", "currencyText": "hudCoins/Pill/Amount"}],
            "children": [
                {"name": "Coin", "components": [_rect((0, 0.5), size=(50, 50), position=(32, 0)), _img(WHITE, "Coin")]},
                {"name": "Amount", "components": [_stretch(left=66, right=12),
                                                  _text("0", 32, WHITE, align="MiddleLeft")]}]}]}


def _store_manager():
    """The store with its coin catalogue."""
    return {"name": "Store", "components": [{
        "type": "StoreManager", "currencies": [{"id": COIN_ID}],
        "nonConsumableProducts": [{"id": item, "currencyType": "VIRTUAL", "price": price,
                                   "virtualCurrencyID": COIN_ID} for item, price in CATALOGUE]}]}
