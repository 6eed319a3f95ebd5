"""The rope-skin shop and its neighbours, for make_content.py: the six rope skins (the bands the
renderer lays over a rope, their normal maps and the shop's preview of each), the shop page with
its grid of skin cells, coin balance, affordable-item badge, video offer and message, the free gift
and character gift panels, the level label with its progress dots, and the first level's hint.

The shop page is the object UIController.shop points to; it is inactive at load. It carries the
page manager (UI) itself, with its own object as the current page and a template of the same name
as purchasePrefab: the manager exists only once the shop has been opened (its Awake runs at the
first activation), and from then on the Back chain finds the shop as the current page.
"""
import colorsys
import math

import os

import content_environments

from content_dialogs import (BANNER_STRIP, CREAM, CORAL, GOLD_TEXT, GREEN, SLATE, WHITE, CATALOGUE, _box_back,
                             _button, _call, _canvas, _circle, _dimmer, _flat, _img, _label, _offset, _picture, _rect,
                             _rounded_rect, _stretch, _text, _png, _shake_clip, _write_pictures)
from content_challenge import _UNDIMMED, _wait_for_gift
from content_screens import GOLD, SHADOW, TEAL, _capsule

DEEP_TEAL = [0.08, 0.22, 0.28, 1]
SORT_SHOP, SORT_GIFT, SORT_TUTORIAL = 30, 35, 6
ROPE_KEY = "rope"
# The foot of the shop, from the bottom up: the banner strip, the two gift buttons, the video
# offer, then the grid down to which the skins scroll (two rows of cells fit at 540 x 960).
SHOP_GIFT_H = 80
SHOP_GIFT_Y = BANNER_STRIP + 8 + SHOP_GIFT_H / 2
SHOP_VIDEO_Y = SHOP_GIFT_Y + SHOP_GIFT_H / 2 + 10 + 84 / 2
SHOP_GRID_TOP, SHOP_GRID_BOTTOM = 174, SHOP_VIDEO_Y + 84 / 2 + 10

# id: (shop name, bands along one repeat as (start, end, rgba) with u in 0..1)
SKINS = {
    "rope1": ("CLASSIC", []),
    "rope2": ("CANDY", [(0.0, 0.5, (1, 1, 1, 0.92))]),
    "rope3": ("GOLDEN", [(0.0, 1.0, (0.98, 0.78, 0.24, 1)), (0.42, 0.58, (0.72, 0.5, 0.08, 1))]),
    "rope4": ("NIGHT", [(0.0, 1.0, (0.12, 0.15, 0.22, 0.92)), (0.45, 0.55, (0.35, 0.95, 1.0, 1))]),
    "rope5": ("DOTS", [(0.1, 0.3, (1, 1, 1, 1)), (0.6, 0.8, (1, 1, 1, 1))]),
    "rope6": ("RAINBOW", "rainbow"),
}
SKIN_WIDTH = 64
PREVIEW_BODY = (0.91, 0.26, 0.24)  # the first rope colour, as the cells show every skin on it


def _band_colour(skin, u):
    """The band's rgba at u (0..1), or None where the rope's own colour shows."""
    bands = SKINS[skin][1]
    if bands == "rainbow":
        r, g, b = colorsys.hsv_to_rgb(u % 1.0, 0.75, 1.0)
        return (r, g, b, 1)
    found = None
    for start, end, rgba in bands:
        if start <= u < end:
            found = rgba
    return found


def _over(body, rgba):
    if rgba is None:
        return tuple(body) + (1,)
    a = rgba[3]
    return tuple(body[i] * (1 - a) + rgba[i] * a for i in range(3)) + (1,)


def _write_skin_maps(write, assets):
    """Per skin: the bands (occlusion slot) and a normal map that shades each band's edges."""
    rows = []
    for skin in SKINS:
        bands, normals = [], []
        for px in range(SKIN_WIDTH):
            u = (px + 0.5) / SKIN_WIDTH
            rgba = _band_colour(skin, u)
            # Transparent pixels keep the colour of the nearest band, so blends carry no dark fringe.
            bands.append(rgba if rgba is not None else (1, 1, 1, 0))
            tilt = 0.5 + 0.35 * math.sin(2 * math.pi * u * 2)
            normals.append((tilt, 0.5, 1.0, 1))
        for name, pixels in (("%s_bands" % skin, bands), ("%s_normal" % skin, normals)):
            _png(os.path.join(assets, "Textures", "Ropes", name + ".png"), SKIN_WIDTH, 4, [pixels] * 4)
            write("Resources/Textures/Ropes/%s.json" % name,
                  {"width": SKIN_WIDTH, "height": 4, "file": "Textures/Ropes/%s.png" % name})
        rows.append({"ropeName": skin, "normal": {"asset": "Textures/Ropes/%s_normal" % skin},
                     "occlusion": {"asset": "Textures/Ropes/%s_bands" % skin}})
    return rows


def _scaled(k, layers):
    """Layers drawn on a grid k times finer: distances stay in pixels of the larger picture."""
    return [(lambda x, y, d=d: k * d(x / k, y / k), lambda x, y, c=c: c(x / k, y / k)) for d, c in layers]


def _write_shop_pictures(write, assets):
    pictures = {}
    w, h = 280, 120

    # A rope lying in a gentle S, drawn in its skin: the bands follow the length along the curve.
    def wave(x):
        return h / 2 + 22 * math.sin((x - 20) / (w - 40) * 2 * math.pi)

    def rope_distance(x, y):
        cx = min(max(x, 26), w - 26)
        slope = 22 * 2 * math.pi / (w - 40) * math.cos((cx - 20) / (w - 40) * 2 * math.pi)
        return abs(y - wave(cx)) / math.sqrt(1 + slope * slope) + max(0, abs(x - w / 2) - (w / 2 - 26)) - 13

    for skin in SKINS:
        def colour(x, y, skin=skin):
            u = ((x - 20) / 46.0) % 1.0
            shade = 0.8 + 0.2 * max(0, min(1, (y - wave(x) + 13) / 26))
            r, g, b, a = _over(PREVIEW_BODY, _band_colour(skin, u))
            return (r * shade, g * shade, b * shade, 1)
        rim = (0.5, 0.14, 0.13, 1)
        pictures["Skin_" + skin] = _picture(assets, "Skin_" + skin, w, h, [
            (_offset(rope_distance, -2.5), _flat(rim)), (rope_distance, colour)])
    # A padlock: the shackle ring, the body and the keyhole.
    pictures["ShopLock"] = _picture(assets, "ShopLock", 96, 96, [
        (lambda x, y: max(abs(math.hypot(x - 48, y - 58) - 20) - 6, 50 - y), _flat((1, 1, 1, 1))),
        (_rounded_rect(18, 8, 78, 58, 10), _flat((1, 1, 1, 1))),
        (lambda x, y: min(math.hypot(x - 48, y - 38) - 7, max(abs(x - 48) - 3.5, abs(y - 26) - 10)),
         _flat((0.55, 0.6, 0.65, 1)))])

    # A tick: two strokes meeting at the bottom.
    def tick(x, y):
        return min(_capsule(22, 50, 40, 30, 7)(x, y), _capsule(40, 30, 74, 68, 7)(x, y))
    pictures["ShopCheck"] = _picture(assets, "ShopCheck", 96, 96, [(tick, _flat((1, 1, 1, 1)))])
    # A gift box: the box, its lid, the ribbon and a bow.
    red, ribbon = (0.93, 0.33, 0.33, 1), (0.99, 0.82, 0.3, 1)
    # Drawn on a 128 grid at twice that, as it is shown large on the gift panels.
    pictures["ShopGift"] = _picture(assets, "ShopGift", 256, 256, _scaled(2, [
        (_rounded_rect(18, 8, 110, 78, 8), _flat(red)),
        (_rounded_rect(10, 74, 118, 96, 8), _flat((0.98, 0.45, 0.42, 1))),
        (lambda x, y: max(abs(x - 64) - 8, y - 96, 8 - y), _flat(ribbon)),
        (lambda x, y: min(math.hypot((x - 48) / 1.3, y - 106) - 12, math.hypot((x - 80) / 1.3, y - 106) - 12),
         _flat(ribbon)),
        (_circle(64, 100, 8), _flat((0.9, 0.66, 0.15, 1)))]))
    # A small delivery van seen from the side.
    body, glass, wheel = (0.22, 0.55, 0.65, 1), (0.8, 0.93, 0.98, 1), (0.11, 0.15, 0.2, 1)
    pictures["Van"] = _picture(assets, "Van", 256, 144, [
        (_rounded_rect(8, 30, 180, 120, 14), _flat(body)),
        (_rounded_rect(150, 30, 246, 96, 18), _flat(body)),
        (_rounded_rect(186, 66, 232, 90, 8), _flat(glass)),
        (_circle(60, 30, 22), _flat(wheel)), (_circle(60, 30, 9), _flat((0.7, 0.74, 0.78, 1))),
        (_circle(196, 30, 22), _flat(wheel)), (_circle(196, 30, 9), _flat((0.7, 0.74, 0.78, 1)))])
    # A hand pointing down with one finger, for the first level's hint.
    pictures["Finger"] = _picture(assets, "Finger", 96, 128, [
        (_capsule(48, 24, 48, 80, 12), _flat((1, 0.87, 0.74, 1))),
        (_rounded_rect(26, 70, 82, 120, 18), _flat((1, 0.87, 0.74, 1))),
        (_offset(_capsule(48, 24, 48, 80, 12), 8), _flat((0, 0, 0, 0)))])
    # A round badge for the progress dots.
    pictures["ShopDot"] = _picture(assets, "ShopDot", 48, 48, [(_circle(24, 24, 21), _flat((1, 1, 1, 1)))])
    _write_pictures(write, pictures)


def write_content(write, assets):
    """Writes the pictures, the skin maps and the shop's page template; returns the rows of the
    rope controller's skin table."""
    _write_shop_pictures(write, assets)
    rows = _write_skin_maps(write, assets)
    # The page manager's shop template: only its name is compared, so it holds the name alone.
    write("Resources/Prefabs/Shop.json", {"name": "Shop", "components": [{"type": "RectTransform"}]})
    return rows


# ---- the shop page --------------------------------------------------------------------------------

def _balance(ident):
    """The coin balance pill: a coin and the amount, which follows the balance and shakes."""
    return {"name": "Balance", "components": [
        _rect((1, 1), size=(150, 64), position=(-18, -28), pivot=(1, 1)),
        _img([0, 0, 0, 0.3], "RoundedBox", sliced=True)],
        "children": [
            {"name": "Coin", "components": [_rect((0, 0.5), size=(50, 50), position=(34, 0)), _img(WHITE, "Coin")]},
            {"name": "Amount", "id": ident, "components": [
                _rect((0, 0.5), size=(90, 56), position=(106, 0)), _text("0", 32, WHITE, align="MiddleLeft"),
                {"type": "UIGameCurrencyBalance", "currencyText": ident, "animator": ident},
                {"type": "Animation", "clips": [_shake_clip((106, 0))], "playAutomatically": False}]}]}


def _cell(skin, name):
    ident = "shopCell_" + skin
    strip = lambda: _rect((0.5, 0), size=(122, 46), position=(0, 30))
    locked = {"name": "Locked", "components": [_stretch(), _img([0, 0, 0, 0], raycast=False)], "children": [
        {"name": "Veil", "components": [_rect(size=(124, 120), position=(0, 6)),
                                        _img([0.1, 0.15, 0.2, 0.45], "RoundedBox", sliced=True)]},
        {"name": "Lock", "components": [_rect(size=(44, 44), position=(0, 6)), _img(WHITE, "ShopLock")]},
        {"name": "Price", "components": [strip(), _img(GOLD, "RoundedBox", sliced=True)], "children": [
            {"name": "Coin", "components": [_rect((0, 0.5), size=(28, 28), position=(20, 0)), _img(WHITE, "Coin")]},
            {"name": "Amount", "components": [_rect((0, 0.5), size=(88, 44), position=(76, 0)),
                                              _text("0", 26, SLATE, align="MiddleCenter")]}]}]}
    # Over the cell: a green border and the IN USE strip, which covers the USE strip below it.
    border = [
        {"name": name, "components": [_rect(lo, hi, size=size, position=at), _img(GREEN)]}
        for name, lo, hi, size, at in (("Top", (0, 1), (1, 1), (10, 6), (0, 2)),
                                       ("Bottom", (0, 0), (1, 0), (10, 6), (0, -2)),
                                       ("Left", (0, 0), (0, 1), (6, 10), (-2, 0)),
                                       ("Right", (1, 0), (1, 1), (6, 10), (2, 0)))]
    selected = {"name": "Selected", "active": False, "components": [_stretch()], "children": border + [
        {"name": "Strip", "components": [strip(), _img(GREEN, "RoundedBox", sliced=True)], "children": [
            {"name": "Check", "components": [_rect((0, 0.5), size=(26, 26), position=(20, 0)), _img(WHITE, "ShopCheck")]},
            {"name": "Label", "components": [_rect((0, 0.5), size=(88, 44), position=(76, 0)),
                                             _text("IN USE", 20, WHITE)]}]}]}
    return {"name": skin, "id": ident, "components": [
        _rect(size=(136, 250)), _img(CREAM, "RoundedBox", sliced=True, raycast=True),
        {"type": "Button", "onClick": [_call(ident, "ItemInfo", "Select")]},
        {"type": "ItemInfo", "key": ROPE_KEY, "selected": ident + "/Selected", "locked": ident + "/Locked",
         "price": ident + "/Locked/Price/Amount"}],
        "children": [
                     _label("Name", name, 20, _rect((0.5, 1), size=(130, 32), position=(0, -28))),
                     {"name": "Preview", "components": [_rect(size=(122, 52), position=(0, 6)),
                                                        _img(WHITE, "Skin_" + skin)]},
                     {"name": "Owned", "components": [strip(), _img([0.106, 0.153, 0.2, 0.12], "RoundedBox",
                                                                    sliced=True)],
                      "children": [_label("Label", "USE", 22, _stretch())]},
                     locked, selected]}


def _video_offer():
    """A rewarded video offered for 8 s: its fill runs down, SKIP shows after 3.2 s. A watched video
    pays the gift's coins with the reward box (not the free gift panel, which keeps its own pace);
    one that fails to show says so. Either result ends the offer; one closed early leaves it to
    tap again."""
    base = "shopVideoOffer/"
    close = _call("shop", "UIPageButtons", "Close", {"object": "shopVideoOffer"})
    return {"name": "Video Offer", "id": "shopVideoOffer", "components": [
        _rect((0.5, 0), size=(440, 84), position=(0, SHOP_VIDEO_Y)), _img([0, 0, 0, 0.3], "RoundedBox", sliced=True),
        {"type": "UIVideoOffer", "fillImage": base + "Bar/Fill", "skipButton": base + "Skip",
         "onVideoFinished": [_call("uiButton", "UIButton", "GiveCoin"), close],
         "onVideoNotFinished": [_call("shop", "UIMessage", "Show", {"object": "shop/Message"}), close],
         "onClosed": [close]}],
        "children": [
            {"name": "Watch", "components": [_rect((0, 0.5), size=(300, 66), position=(160, 4)),
                                             _img(GREEN, "Button", sliced=True, raycast=True),
                                             {"type": "Button", "onClick": [_call("shopVideoOffer", "UIVideoOffer",
                                                                                  "Click")]}],
             "children": [
                 {"name": "Video", "components": [_rect((0, 0.5), size=(44, 30), position=(36, 3)),
                                                  _img(WHITE, "Video")]},
                 {"name": "Label", "components": [_stretch(left=64, right=8, bottom=6),
                                                  _text("WATCH FOR A GIFT", 22, WHITE)]}]},
            {"name": "Bar", "components": [_rect((0, 0), size=(300, 8), position=(160, 8)),
                                           _img([0, 0, 0, 0.35])],
             "children": [{"name": "Fill", "components": [
                 _stretch(), dict(_img(GOLD), imageType="Filled", fillMethod="Horizontal")]}]},
            _button("Skip", "SKIP", CORAL, [_call("shopVideoOffer", "UIVideoOffer", "Close")],
                    size=(110, 66), anchor=(1, 0.5), position=(-63, 4), active=False)]}


def shop_page(scaler):
    cells = [_cell(skin, SKINS[skin][0]) for skin, _price in CATALOGUE]
    grid = {"name": "Grid", "id": "shopGrid", "components": [
        _rect((0, 0), (1, 1), size=(-40, -(SHOP_GRID_TOP + SHOP_GRID_BOTTOM)),
              position=(0, (SHOP_GRID_BOTTOM - SHOP_GRID_TOP) / 2)),
        {"type": "VerticalScrollGridLayoutGroup", "scrollPanel": "shopGrid/Cells",
         "putItemsUnderThisObject": "shopGrid/Cells"},
        {"type": "ScrollRect", "content": "shopGrid/Cells", "horizontal": False},
        _img([0, 0, 0, 0], raycast=True)],
        "children": [{"name": "Cells", "components": [
            _rect((0, 1), (1, 1), size=(0, 0), pivot=(0.5, 1)),
            {"type": "GridLayoutGroup", "cellSize": [136, 250], "spacing": [12, 16],
             "constraint": "FixedColumnCount", "constraintCount": 3, "childAlignment": "UpperCenter"},
            {"type": "ContentSizeFitter", "verticalFit": "MinSize"}], "children": cells}]}
    badge = {"name": "Badge", "id": "shopBadge", "active": False, "components": [
        _rect((0.5, 1), size=(380, 40), position=(0, -132)), _img(GOLD, "RoundedBox", sliced=True)],
        "children": [_label("Label", "A NEW ROPE IS IN REACH!", 22, _stretch(left=10, right=10))]}

    def gift_button(name, label, colour, panel, x, ident=None):
        entry = {"name": name, "components": [
            _rect((0.5, 0), size=(212, SHOP_GIFT_H), position=(x, SHOP_GIFT_Y)),
            _img(colour, "Button", sliced=True, raycast=True),
            {"type": "Button", "onClick": [_call("shop", "UIPageButtons", "Open", {"object": panel})]}],
            "children": [{"name": "Gift", "components": [_rect((0, 0.5), size=(56, 56), position=(40, 4)),
                                                         _img(WHITE, "ShopGift")]},
                         {"name": "Label", "components": [_stretch(left=70, right=8, bottom=6),
                                                          _text(label, 24, WHITE, wrap=True)]}]}
        if ident:
            # The free gift waits as the menu's does: dimmed, the time left in place of its label.
            # Opened from here the panel is the free gift, which its opening takes.
            entry["components"][2]["onClick"].append(_call(panel, "UIFreeGift", "OfferAsFreeGift"))
            entry["id"] = ident
            entry["children"].append({"name": "Timer", "id": ident + "Timer", "active": False, "components": [
                _stretch(left=70, right=8, bottom=6), _UNDIMMED], "children": [
                    _label("Time", "6:00:00", 26, _stretch(), WHITE, ident=ident + "Time")]})
            _wait_for_gift(entry, ident, ready_label=ident + "/Label")
        return entry
    message = {"name": "Message", "active": False, "components": [
        _rect(size=(440, 90), position=(0, 0)), _img(SLATE[:3] + [0.94], "RoundedBox", sliced=True)],
        "children": [_label("Text", "NO VIDEO RIGHT NOW. TRY AGAIN SOON!", 24, _stretch(20, 20, 6, 6), WHITE,
                            wrap=True)]}
    return {"name": "Shop", "id": "shop", "active": False, "components": _canvas(SORT_SHOP, scaler) + [
        {"type": "UIPurchase", "notification": "shopBadge",
         "snakeNormalItems": ["shopCell_" + skin for skin, _ in CATALOGUE]},
        {"type": "UI", "UICanvas": "shop", "currentActivePage": "shop", "purchasePrefab": {"asset": "Prefabs/Shop"}},
        {"type": "UIPageButtons"},
        {"type": "UIMessage"}],
        "children": [
            {"name": "Backdrop", "components": [_stretch(), _img(DEEP_TEAL, raycast=True)]},
            {"name": "Close", "components": [
                _rect((0, 1), size=(76, 76), position=(56, -60)), _img([0, 0, 0, 0.3], "RoundedBox", sliced=True,
                                                                        raycast=True),
                {"type": "Button", "onClick": [_call("shop", "UIPageButtons", "Back")]}],
             "children": [{"name": "Icon", "components": [_rect(size=(42, 42)), _img(WHITE, "Close")]}]},
            _label("Title", "ROPES", 46, _rect((0, 1), size=(170, 64), position=(190, -60)), WHITE),
            _balance("shopBalance"),
            badge, grid, _video_offer(),
            gift_button("Free Gift", "FREE GIFT", GREEN, "freeGift", -112, ident="shopFreeGift"),
            gift_button("Mystery Rope", "MYSTERY ROPE", TEAL, "characterGift", 112),
            message]}


# ---- the gift panels ---------------------------------------------------------------------------------

def _box_animator():
    return {"type": "Animator", "defaultState": "Idle", "states": [
        {"name": "Idle", "length": 1, "loop": True},
        {"name": "Open", "length": 1, "trigger": "triggerToOpen", "next": "Idle"}]}


def free_gift(scaler):
    base = "freeGift/Box/"
    w, h = 440, 560
    box = {"name": "Box", "components": [_rect(size=(w, h))], "children": _box_back(w, h) + [
        _label("Title", "FREE GIFT", 40, _rect((0.5, 1), size=(w - 60, 56), position=(0, -52))),
        _label("Tutorial", "TAP THE BOX TO OPEN IT!", 26, _rect((0.5, 1), size=(w - 60, 40), position=(0, -104)),
               bold=False),
        {"name": "Holder", "components": [_rect(size=(200, 200), position=(0, 0))], "children": [
            {"name": "Gift Box", "components": [
                _rect(size=(190, 190)), _img(WHITE, "ShopGift", raycast=True),
                {"type": "Button", "onClick": [_call("freeGift", "UIFreeGift", "OpenGiftBox")]}, _box_animator()]}]},
        # The amount won, with its coin, shown once the box has opened.
        {"name": "Amount", "id": "freeGiftValue", "active": False, "components": [
            _rect(size=(160, 96), position=(50, 10)), _text("0", 64, GOLD_TEXT, align="MiddleLeft")],
         "children": [{"name": "Coin", "components": [_rect((0, 0.5), size=(96, 96), position=(-64, 0)),
                                                      _img(WHITE, "Coin")]}]},
        {"name": "Coins", "id": "freeGiftCoins", "components": [
            _rect(size=(10, 10), position=(0, 20)),
            {"type": "ParticleSystem", "duration": 1.2, "loop": False, "playOnAwake": False,
             "startColor": [1.0, 0.82, 0.25, 1]}]},
        _button("Back", "CLOSE", CORAL, [_call("freeGift", "UIFreeGift", "Back"),
                                           _call("shop", "UIPageButtons", "Close", {"object": "freeGift"})],
                size=(240, 84), anchor=(0.5, 0), position=(0, 70))]}
    return {"name": "Free Gift", "id": "freeGift", "active": False, "components": _canvas(SORT_GIFT, scaler) + [
        {"type": "UIFreeGift", "backButton": base + "Back", "tutorial": base + "Tutorial", "UIGiftBox": base + "Holder/Gift Box",
         "UIGiftBoxHolder": base + "Holder", "UIGiftValue": "freeGiftValue", "coinParticleSystem": "freeGiftCoins",
         "UIGiftBoxAnimator": base + "Holder/Gift Box", "giftvalues": [20, 30, 50]}],
        "children": [_dimmer(0.7), box]}


def character_gift(scaler):
    """A van brings a gift box; opening it shows the golden rope, and leaving hands the rope to the
    shop's selection: chosen when owned, else bought when the coins cover it."""
    base = "characterGift/Box/"
    w, h = 460, 600
    gifted = "rope3"
    box = {"name": "Box", "components": [_rect(size=(w, h))], "children": _box_back(w, h) + [
        _label("Title", "MYSTERY ROPE", 38, _rect((0.5, 1), size=(w - 60, 56), position=(0, -52))),
        # Under the van until it drives off with the box left behind; the box opens over it.
        {"name": "Show Case", "components": [_rect(size=(240, 140), position=(0, 40))], "children": [
            {"name": "Preview", "components": [_rect(size=(140, 50), position=(-24, 4)),
                                               _img(WHITE, "Skin_" + gifted)]},
            _label("Name", SKINS[gifted][0], 28, _rect(size=(230, 36), position=(0, -40)), GOLD_TEXT)]},
        _label("Price", "TAKING IT COSTS %d COINS" % dict(CATALOGUE)[gifted], 22,
               _rect((0.5, 1), size=(w - 60, 34), position=(0, -100)), bold=False),
        {"name": "Van", "components": [_rect(size=(256, 144), position=(0, 40))], "children": [
            {"name": "Body", "components": [_rect(size=(256, 144)), _img(WHITE, "Van")]},
            {"name": "Gift Box", "components": [_rect(size=(120, 120), position=(-40, 98))], "children": [
                {"name": "Holder", "components": [_rect(size=(120, 120))], "children": [
                    {"name": "Picture", "components": [_rect(size=(120, 120)), _img(WHITE, "ShopGift", raycast=True),
                                                       {"type": "Button", "onClick": [
                                                           _call("characterGift", "UICharacterGift", "OpenGiftBox")]},
                                                       _box_animator()]}]}]}]},
        {"name": "Sparkle", "id": "characterGiftSparkle", "components": [
            _rect(size=(10, 10), position=(0, 60)),
            {"type": "ParticleSystem", "duration": 1.2, "loop": False, "playOnAwake": False,
             "startColor": [1.0, 0.9, 0.4, 1]}]},
        _button("Open", "OPEN IT", GREEN, [_call("characterGift", "UICharacterGift", "OpenGiftBox")],
                size=(240, 84), anchor=(0.5, 0), position=(0, 70)),
        _button("Back", "TAKE IT", GREEN, [_call("characterGift", "UICharacterGift", "Back"),
                                           _call("shop", "UIPageButtons", "Close", {"object": "characterGift"})],
                size=(240, 84), anchor=(0.5, 0), position=(0, 70), active=False)]}
    return {"name": "Character Gift", "id": "characterGift", "active": False, "components": _canvas(SORT_GIFT, scaler) + [
        {"type": "UICharacterGift", "UIBackButton": base + "Back", "UIUseCoinButton": base + "Open",
         "UICharacterShowCase": base + "Show Case", "UICar": base + "Van", "UIGiftBox": base + "Van/Gift Box",
         "UIGiftBoxHolder": base + "Van/Gift Box/Holder", "UIGiftBoxAnimator": base + "Van/Gift Box/Holder/Picture",
         "particle": "characterGiftSparkle", "info": "shopCell_" + gifted}],
        "children": [_dimmer(0.7), box]}


# ---- the level label and the first level's hint ----------------------------------------------------------

def level_info():
    """LEVEL n over five progress dots (the current group of five), for the header's normal info."""
    dots = [{"name": "Dot %d" % i, "id": "levelDot%d" % i, "components": [
        _rect(size=(20, 20), position=((i - 2) * 30, -22)), _img([1, 1, 1, 0.3], "ShopDot")],
        "children": [{"name": "Number", "components": [_stretch(), _text("", 12, SLATE)]}]} for i in range(5)]
    label = {"name": "Level", "id": "levelInfoText", "components": [
        _rect(size=(220, 44), position=(0, 12)), _text("LEVEL 1", 30, WHITE),
        dict(SHADOW)]}
    return [{"type": "LevelInfoView", "currentLevelImage": "currentEnvironment", "nextLevelImage": "nextEnvironment",
             "dots": ["levelDot%d" % i for i in range(5)], "completedColor": GOLD,
             "uncompltedColor": [1, 1, 1, 0.3], "levelText": "levelInfoText"},
            {"type": "LevelStatusView", "currentLevelIndex": 1, "levels": ["levelDot%d" % i for i in range(5)]}], \
        [label] + dots + content_environments.level_info_pictures()


def tutorial(scaler):
    """The first level's hint: drag a pin; while one is held, drop it in a free slot."""
    def step(name, text, active):
        return {"name": name, "active": active, "components": [_rect((0.5, 0), size=(460, 150), position=(0, 210))],
                "children": [
                    {"name": "Finger", "components": [_rect(size=(60, 80), position=(-180, 10)), _img(WHITE, "Finger")]},
                    {"name": "Pill", "components": [_rect(size=(360, 80), position=(40, 10)),
                                                    _img([0, 0, 0, 0.45], "RoundedBox", sliced=True)],
                     "children": [_label("Text", text, 26, _stretch(14, 14, 4, 4), WHITE, wrap=True)]}]}
    return {"name": "Tutorial", "id": "tutorial", "components": [
        {"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": SORT_TUTORIAL}, scaler,
        {"type": "TutorialView", "tutorialSteps": ["tutorial/Drag", "tutorial/Drop"], "showOnLevel": 0}],
        "children": [step("Drag", "DRAG A PIN TO MOVE ITS ROPE", True),
                     step("Drop", "DROP IT IN A FREE SLOT WHERE NO ROPE CROSSES", False)]}


def shop_button():
    """The way into the shop from the game-over screen, at its top left where the header's restart
    button is (hidden by then), as wide as it so the header's level label stays clear: the level's
    coins are still to collect there, and Back from the shop returns to that screen as it was."""
    return {"name": "Ropes", "components": [
        _rect((0, 1), size=(84, 84), position=(54, -52)), _img(TEAL, "Button", sliced=True, raycast=True),
        {"type": "Button", "onClick": [_call("shop", "UIPageButtons", "Open", {"object": "shop"})]}],
        "children": [{"name": "Icon", "components": [_rect(size=(60, 28), position=(0, 12)),
                                                     _img(WHITE, "Skin_rope2")]},
                     {"name": "Label", "components": [_rect((0.5, 0), size=(84, 24), position=(0, 22)),
                                                      _text("ROPES", 15, WHITE), dict(SHADOW)]}]}


# ---- the main scene's own objects ---------------------------------------------------------------------

def scene_objects(scaler):
    """Root objects of the main scene: the purchase manager, the offer bookkeeping and the gift
    panels."""
    return [{"name": "Purchase Manager", "components": [{"type": "PurchaseManager"}]},
            {"name": "Incentive Service", "components": [{"type": "IncentiveService"}]},
            free_gift(scaler), character_gift(scaler)]
