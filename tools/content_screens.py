"""The game screens of the main scene, for make_content.py: the in-play HUD page, the level header
with its countdown, the game-over screen (result, coin meter, collect, retry and skip, the flying
coins and the balance they fly to) and the boss offer, with the pictures they use.

Canvases are laid out for 540 x 960 and scale with the screen (SCALER, height and width matched
half and half), so a tall phone sees a canvas about 483 units wide: every row here fits in 470.
The bottom BANNER_STRIP units stay free for the banner: no control reaches into them. Pictures are
drawn as in content_dialogs.py: signed distances, anti-aliased, at twice their size on screen,
white where the image colour tints them.
"""
import math

from content_dialogs import (BANNER_STRIP, CORAL, DIM, GOLD_TEXT, GREEN, SLATE, WHITE, _box_back, _call, _img,
                             _label, _picture, _rect, _ring, _rounded_rect, _circle, _flat, _offset, _stretch, _text,
                             _write_pictures)

# The game-over screen's controls (the lost form's retry and skip, the card, NO THANKS) stand this
# far above the canvas's bottom edge, where the 540 x 960 layout has them: on a shorter canvas they
# stay clear of the banner strip instead of sinking into it with the centre.
GAME_OVER_FOOT = 480

GOLD = [0.98, 0.76, 0.22, 1]         # the collect button, the x5 segment
TEAL = [0.22, 0.55, 0.65, 1]         # the x2 segment, the skip button
DARK_PILL = [0.0, 0.0, 0.0, 0.3]     # HUD pieces over the board
GOLD_TITLE = [1.0, 0.84, 0.3, 1]
SOFT_WHITE = [1, 1, 1, 0.85]
SHADOW = {"type": "Shadow", "effectColor": [0, 0, 0, 0.35], "effectDistance": [0, -3]}

SORT_HEADER, SORT_GAME_OVER, SORT_BOSS_OFFER = 6, 10, 20

# The meter: segments on an arc around the needle's hub, left to right, named by their multiplier.
METER_MULTIPLIERS = [2, 3, 5, 3, 2]
METER_STEP = 30.0                    # degrees between segment centres
METER_GAP = 2.0                      # degrees kept clear on each side of a segment
METER_INNER, METER_OUTER = 110.0, 175.0
METER_SWING = 70.0                   # the needle's extremes, degrees either side of upright
METER_SWING_SECONDS = 2.2
METER_COLOURS = {2: TEAL, 3: GREEN, 5: GOLD}
NEEDLE_LENGTH = 160.0                # the needle picture's height; its hub sits at HUB_AT of it
HUB_AT = 0.0625
NEEDLE_POINT = 140.0                 # the point the meter reads, from the hub along the needle

# The flying coins: how many, where they scatter, how fast (seconds), their sizes.
COIN_COUNT = 12
COIN_SIZE = 56
COIN_SCATTER = 150
COIN_BURST = (0.35, 0.6)
COIN_FLIGHT = (0.7, 1.1)


# ---- pictures ---------------------------------------------------------------------------------

def _polygon(points):
    """Signed distance to a simple polygon (negative inside)."""
    n = len(points)

    def d(x, y):
        inside = False
        best = float("inf")
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey)))
            best = min(best, math.hypot(x - ax - ex * t, y - ay - ey * t))
            if (ay > y) != (by > y) and x < ex * (y - ay) / ey + ax:
                inside = not inside
        return -best if inside else best
    return d


def _capsule(ax, ay, bx, by, half_width):
    def d(x, y):
        ex, ey = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey)))
        return math.hypot(x - ax - ex * t, y - ay - ey * t) - half_width
    return d


def _union(*distances):
    return lambda x, y: min(d(x, y) for d in distances)


def _star_points(cx, cy, outer, inner):
    return [(cx + (outer if i % 2 == 0 else inner) * math.sin(i * math.pi / 5),
             cy + (outer if i % 2 == 0 else inner) * math.cos(i * math.pi / 5)) for i in range(10)]


def _segment_sprite():
    """One meter segment: a band of the ring between the two radii, METER_STEP wide less the gaps,
    with round corners, in the smallest box around it (its base on the inner corners)."""
    half = math.radians(METER_STEP / 2 - METER_GAP)
    r0, r1 = METER_INNER * 2, METER_OUTER * 2
    width = math.ceil(2 * r1 * math.sin(half))
    height = math.ceil(r1 - r0 * math.cos(half))
    cx, cy = width / 2, -r0 * math.cos(half)
    mid, half_band, corner = (r0 + r1) / 2, (r1 - r0) / 2, 8

    def d(x, y):
        dx, dy = x - cx, y - cy
        r = math.hypot(dx, dy)
        qx = (abs(math.atan2(dx, dy)) - half) * r + corner
        qy = abs(r - mid) - half_band + corner
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - corner
    return width, height, [(d, _flat((1, 1, 1, 1)))]


def _segment_size():
    half = math.radians(METER_STEP / 2 - METER_GAP)
    w = math.ceil(2 * METER_OUTER * 2 * math.sin(half)) / 2
    h = math.ceil(METER_OUTER * 2 - METER_INNER * 2 * math.cos(half)) / 2
    return w, h, METER_INNER * math.cos(half) + h / 2


def write_pictures(write, assets):
    """The screens' pictures: video, restart, close and clock icons, the meter's needle and
    segment, a star and a crown."""
    pictures = {}
    white = _flat((1, 1, 1, 1))
    # A film camera: a rounded body and a lens on its right.
    pictures["Video"] = _picture(assets, "Video", 96, 64, [
        (_rounded_rect(4, 8, 64, 56, 12), white),
        (_offset(_polygon([(60, 32), (92, 54), (92, 10)]), -2), white)])
    # A circular arrow: a ring open at the upper right, an arrowhead at the open end.
    gap_centre, gap_half = math.radians(50), math.radians(32)

    def arc(x, y):
        delta = (math.atan2(y - 48, x - 48) - gap_centre + math.pi) % (2 * math.pi) - math.pi
        return max(abs(math.hypot(x - 48, y - 48) - 28) - 7, (gap_half - abs(delta)) * 28)
    end = gap_centre + gap_half
    ex, ey = 48 + 28 * math.cos(end), 48 + 28 * math.sin(end)
    tx, ty = -math.sin(end), math.cos(end)      # along the arc, anticlockwise
    rx, ry = math.cos(end), math.sin(end)       # outward
    head = _polygon([(ex + tx * 2 + rx * 17, ey + ty * 2 + ry * 17), (ex - tx * 18, ey - ty * 18),
                     (ex + tx * 2 - rx * 17, ey + ty * 2 - ry * 17)])
    pictures["Restart"] = _picture(assets, "Restart", 96, 96, [(arc, white), (head, white)])
    pictures["Close"] = _picture(assets, "Close", 96, 96, [
        (_union(_capsule(24, 24, 72, 72, 8), _capsule(24, 72, 72, 24, 8)), white)])
    pictures["Clock"] = _picture(assets, "Clock", 64, 64, [
        (_ring(32, 32, 24, 5), white), (_capsule(32, 32, 32, 46, 4), white),
        (_capsule(32, 32, 42, 32, 4), white)])
    # The needle: a slim tapered pointer from a round base; its hub is the base's centre.
    w, h = 56, int(NEEDLE_LENGTH * 2)
    hub = h * HUB_AT
    pictures["Needle"] = _picture(assets, "Needle", w, h, [
        (_union(_offset(_polygon([(w / 2 - 11, hub), (w / 2 + 11, hub), (w / 2 + 2, h - 6), (w / 2 - 2, h - 6)]), -2),
                _circle(w / 2, hub, 18)), white)])
    sw, sh, layers = _segment_sprite()
    pictures["MeterSegment"] = _picture(assets, "MeterSegment", sw, sh, layers)
    star = _polygon(_star_points(64, 60, 60, 27))
    pictures["Star"] = _picture(assets, "Star", 128, 128, [
        (star, _flat((0.79, 0.52, 0.07, 1))),
        (_offset(star, 6), _flat((1.0, 0.8, 0.25, 1))),
        (lambda x, y: math.hypot((x - 50) / 1.5, y - 78) - 7, _flat((1, 1, 1, 0.55)))])
    crown = _polygon([(14, 18), (114, 18), (120, 86), (88, 54), (64, 98), (40, 54), (8, 86)])
    pictures["Crown"] = _picture(assets, "Crown", 128, 112, [
        (_offset(crown, -4), _flat((0.79, 0.52, 0.07, 1))),
        (crown, _flat((1.0, 0.8, 0.25, 1))),
        (_rounded_rect(14, 12, 114, 34, 6), _flat((0.79, 0.52, 0.07, 1))),
        (_circle(64, 24, 6), _flat((0.95, 0.43, 0.37, 1))),
        (_union(_circle(8, 88, 9), _circle(64, 100, 9), _circle(120, 88, 9)), _flat((1.0, 0.8, 0.25, 1)))])
    _write_pictures(write, pictures)


# ---- pieces -----------------------------------------------------------------------------------

def _picture_object(name, sprite, rect, colour=WHITE, ident=None, active=True, extra=()):
    entry = {"name": name, "active": active, "components": [rect, _img(colour, sprite)] + list(extra)}
    if ident:
        entry["id"] = ident
    return entry


def _text_object(name, text, size, rect, colour=WHITE, align="MiddleCenter", shadow=False, ident=None):
    components = [rect, _text(text, size, colour, align=align)]
    if shadow:
        components.append(dict(SHADOW))
    entry = {"name": name, "components": components}
    if ident:
        entry["id"] = ident
    return entry


def _upper(entry):
    """The label shown in capitals, like every other title, whatever case its code writes."""
    next(c for c in entry["components"] if c["type"] == "Text")["upperCase"] = True
    return entry


def _face_button(name, colour, calls, size, position, children, anchor=(0.5, 0.5), ident=None, active=True):
    """A button face (the sliced button picture in `colour`) with the given content."""
    entry = {"name": name, "active": active, "components": [
        _rect(anchor, size=size, position=position), _img(colour, "Button", sliced=True, raycast=True),
        {"type": "Button", "onClick": calls}], "children": children}
    if ident:
        entry["id"] = ident
    return entry


def _video_button(name, label, colour, calls, size, position, active=True, font=30):
    """A button that plays a rewarded video: the camera icon, then the label."""
    w, h = size
    return _face_button(name, colour, calls, size, position, active=active, children=[
        _picture_object("Video", "Video", _rect(size=(44, 30), position=(-w / 2 + 40, 3))),
        _text_object("Label", label, font, _rect(size=(w - 84, h), position=(26, 3)), shadow=True)])


def _call_list(*calls):
    return [_call(*c) for c in calls]


def _clip(name, length, curves, loop=False, event=None):
    clip = {"name": name, "length": length, "loop": loop, "curves": curves}
    if event:
        clip["event"] = event
    return clip


def _curve(path, prop, keys, smooth=True):
    return {"path": path, "property": prop, "keys": keys, "interpolation": "Smooth" if smooth else "Linear"}


def _balance_pill(amount, coin=None):
    """The coin balance at the top right, where the HUD's coin label sits; `coin` names its coin
    for the flying coins."""
    return {"name": "Balance", "components": [
        _rect((1, 1), size=(160, 60), position=(-16, -20), pivot=(1, 1)), _img(DARK_PILL, "RoundedBox", sliced=True)],
        "children": [
            _picture_object("Coin", "Coin", _rect((0, 0.5), size=(50, 50), position=(32, 0)), ident=coin),
            {"name": "Amount", "id": amount, "components": [
                _stretch(left=66, right=12), _text("0", 32, WHITE, align="MiddleLeft"),
                {"type": "UIGameCurrencyBalance", "currencyText": amount}]}]}


def _stars(y):
    return [
        _tilted(_picture_object("Star Left", "Star", _rect(size=(84, 84), position=(-112, y - 12))), 12),
        _picture_object("Star Middle", "Star", _rect(size=(112, 112), position=(0, y + 8))),
        _tilted(_picture_object("Star Right", "Star", _rect(size=(84, 84), position=(112, y - 12))), -12)]


def _tilted(entry, degrees):
    entry["rotation"] = [0, 0, degrees]
    return entry


# ---- the in-play HUD and the level header --------------------------------------------------------

def hud(children):
    """The in-play HUD page under UIGamePlay. It marks the game in play when it starts, so it is
    inactive until PLAY shows it. The game-over screen hides it; the level header lives apart so
    its countdown goes on after a revive, and the coin label too, so the balance shows on the menu."""
    return {"name": "HUD", "id": "hud", "components": [{"type": "UIGamePlay"}], "children": list(children),
            "active": False}


def header(scaler, level_info):
    """The level header: restart (normal levels) or cancel (boss and challenge levels) at the top
    left, on normal levels the level label `level_info` (its components and children), and on boss
    and challenge levels a banner with the level's name, the moves left and, from the first tick
    on, the time left. "Show" slides it in when the level arrives, "Hide" out before its buttons
    reload the scene."""
    base = "header/Bar/"
    hide_then = lambda target, component, method: _call_list(("header", "UIMenu", "HideUpgradeMenu"),
                                                             (target, component, method))
    stats = {"name": "Stats", "components": [
        _rect((0.5, 0), size=(280, 34), position=(0, 21)),
        {"type": "HorizontalLayoutGroup", "spacing": 22, "childAlignment": "MiddleCenter",
         "childControlWidth": False, "childControlHeight": False,
         "childForceExpandWidth": False, "childForceExpandHeight": False}],
        "children": [
            _text_object("Moves", "", 24, _rect(size=(124, 34))),
            {"name": "Time", "active": False, "components": [_rect(size=(96, 34))], "children": [
                _picture_object("Clock", "Clock", _rect((0, 0.5), size=(26, 26), position=(13, 0))),
                _text_object("Text", "", 24, _stretch(left=32), align="MiddleLeft")]}]}
    boss_info = {"name": "Boss Info", "active": False, "components": [
        _rect((0.5, 1), size=(300, 78), position=(0, -131)), _img([0.0, 0.0, 0.0, 0.35], "RoundedBox", sliced=True)],
        "children": [_upper(_text_object("Title", "", 26, _rect((0.5, 1), size=(280, 36), position=(0, -22)),
                                          GOLD_TITLE)), stats]}

    def corner_button(name, icon, calls, active):
        return {"name": name, "active": active, "components": [
            _rect((0, 1), size=(76, 76), position=(54, -52)), _img(DARK_PILL, "RoundedBox", sliced=True, raycast=True),
            {"type": "Button", "onClick": calls}],
            "children": [_picture_object("Icon", icon, _rect(size=(46, 46)))]}
    bar = {"name": "Bar", "components": [_rect((0, 1), (1, 1), size=(0, 180), pivot=(0.5, 1))], "children": [
        corner_button("Restart", "Restart", hide_then("hub", "GameController", "DoReplay"), True),
        corner_button("Cancel", "Close", hide_then("uiButton", "UIButton", "NoThanks"), False),
        # The normal level's number label (LevelInfoView) goes here, left of the middle: a tall
        # phone's canvas is only about 480 units wide, and the coin pill starts near 300 of them.
        {"name": "Normal Info", "id": "levelInfo", "components": [_rect((0.5, 1), size=(200, 60), position=(-34, -50))] +
         list(level_info[0]), "children": list(level_info[1])},
        boss_info]}
    slide = [[0, 0, 190, 0], [0.4, 0, 0, 0]]
    return {"name": "Level Header", "id": "header", "components": [
        {"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": SORT_HEADER}, scaler, {"type": "GraphicRaycaster"},
        {"type": "UIMenu", "upgradeMenuShowHide": "header", "normalLevelInfo": base + "Normal Info",
         "bossLevelInfo": base + "Boss Info", "bossLevelText": base + "Boss Info/Title",
         "bossMoves": base + "Boss Info/Stats/Moves", "bossTime": base + "Boss Info/Stats/Time/Text",
         "bossTimeObject": base + "Boss Info/Stats/Time", "cancel": base + "Cancel", "restart": base + "Restart"},
        {"type": "Animation", "clip": "Show", "playAutomatically": True, "clips": [
            _clip("Show", 0.4, [_curve("Bar", "position", slide)]),
            _clip("Hide", 0.3, [_curve("Bar", "position", [[0, 0, 0, 0], [0.3, 0, 190, 0]])])]}],
        "children": [bar]}


# ---- the game-over screen -----------------------------------------------------------------------

def _meter():
    """The coin meter: the segments on their own canvas and raycaster (only they are hit there),
    the swinging needle with the point it reads, the labels over it, the hub; then GET X and
    collect."""
    seg_w, seg_h, seg_mid = _segment_size()
    spokes, labels = [], []
    count = len(METER_MULTIPLIERS)
    for i, multiplier in enumerate(METER_MULTIPLIERS):
        angle = ((count - 1) / 2 - i) * METER_STEP     # anticlockwise from upright: left first
        spokes.append(_tilted({"name": str(multiplier), "components": [_rect((0.5, 0), size=(0, 0))], "children": [
            {"name": "Tile", "components": [_rect(size=(seg_w, seg_h), position=(0, seg_mid)),
                                            _img(METER_COLOURS[multiplier], "MeterSegment", raycast=True)]}]}, angle))
        a = math.radians(angle)
        labels.append(_text_object("x%d %d" % (multiplier, i), "x%d" % multiplier, 26,
                                   _rect((0.5, 0), size=(70, 36), position=(-seg_mid * math.sin(a), seg_mid * math.cos(a))),
                                   shadow=True))
    swing = [[0, 0, 0, METER_SWING], [METER_SWING_SECONDS / 2, 0, 0, -METER_SWING], [METER_SWING_SECONDS, 0, 0, METER_SWING]]
    needle = {"name": "Needle", "id": "needle", "components": [
        _rect((0.5, 0), size=(28, NEEDLE_LENGTH), pivot=(0.5, HUB_AT)), _img(SLATE, "Needle"),
        {"type": "Animation", "clip": "Swing", "playAutomatically": True,
         "clips": [_clip("Swing", METER_SWING_SECONDS, [_curve("", "rotation", swing)], loop=True)]}],
        "children": [{"name": "Point", "id": "needlePoint",
                      "components": [_rect((0.5, HUB_AT), size=(0, 0), position=(0, NEEDLE_POINT))]}]}
    gauge = {"name": "Gauge", "id": "gauge", "components": [
        _rect(size=(400, 200), position=(0, 2), pivot=(0.5, 0)), {"type": "Canvas"}, {"type": "GraphicRaycaster"}],
        "children": spokes + [needle] + labels + [_picture_object("Hub", "Coin", _rect((0.5, 0), size=(44, 44)))]}
    m = "meter/"
    get_x = _face_button("Get X", GREEN, _call_list(("meter", "MeterView", "WatchVideoToGetCoin")), (360, 90), (0, -58), [
        _picture_object("Video", "Video", _rect(size=(48, 32), position=(-134, 3))),
        _text_object("Label", "GET X2", 32, _rect(size=(150, 60), position=(-34, 3)), shadow=True),
        _picture_object("Coin", "Coin", _rect(size=(36, 36), position=(66, 3))),
        _text_object("Amount", "0", 30, _rect(size=(90, 60), position=(134, 3)), align="MiddleLeft", shadow=True)])
    collect = _face_button("Collect", GOLD, _call_list(("gameOver", "UIGameOver", "GetCoin")), (300, 72), (0, -153), [
        _text_object("Label", "COLLECT", 28, _rect(size=(150, 56), position=(-48, 3)), SLATE),
        _picture_object("Coin", "Coin", _rect(size=(34, 34), position=(52, 3))),
        _text_object("Amount", "0", 28, _rect(size=(80, 56), position=(112, 3)), SLATE, align="MiddleLeft")])
    return {"name": "Meter", "id": "meter", "components": [
        _rect(size=(440, 420)),
        {"type": "MeterView", "referer": "needlePoint", "graphicRaycaster": "gauge", "buttonText": m + "Get X/Label",
         "buttonTextMultiple": m + "Get X/Amount", "buttonTextCoin": m + "Collect/Amount", "anim": "needle"}],
        "children": [gauge, get_x, collect]}


def _result_panels():
    """The four result forms the screen switches between. Boss and challenge levels keep their
    header's banner in the top 175 units, so their forms start below it; the lost one leads with
    the reason and carries the retry buttons (the screen shows the one for the reason) and the
    skip."""
    revive = ("gameOver", "UIGameOver", "Revive")
    title = lambda text, colour, y, size: _text_object("Title", text, size, _rect(size=(470, 60), position=(0, y)),
                                                       colour, shadow=True)
    return [
        {"name": "Win Label", "components": [_rect()], "children": [title("LEVEL COMPLETE!", GOLD_TITLE, 330, 40)] +
         _stars(230)},
        {"name": "Fail Label", "components": [_rect()], "children": [
            title("LEVEL FAILED", CORAL, 330, 40),
            _text_object("Reason", "", 32, _rect(size=(470, 46), position=(0, 270)), ident="normalReason")]},
        {"name": "Boss Win", "components": [_rect()], "children": [title("VICTORY!", GOLD_TITLE, 280, 48)] +
         _stars(170)},
        {"name": "Boss Fail", "components": [_rect((0.5, 0), position=(0, GAME_OVER_FOOT))], "children": [
            _text_object("Reason", "", 40, _rect(size=(470, 56), position=(0, 282)), CORAL, shadow=True,
                         ident="bossReason"),
            _video_button("Revive", "REVIVE", GREEN, _call_list(revive), (340, 84), (0, 198), active=False),
            _video_button("Add Moves", "+5 MOVES", GREEN, _call_list(revive), (340, 84), (0, 198), active=False),
            _video_button("Add Time", "+60 SEC", GREEN, _call_list(revive), (340, 84), (0, 198), active=False),
            _video_button("Skip", "SKIP LEVEL", TEAL, _call_list(("gameOver", "UIGameOver", "Skip")), (270, 60),
                          (0, 121), font=26)]}]


def game_over_screen(scaler, extra_children=()):
    """The game-over screen. The card with the meter, GET X and collect shows in every form (a
    boss or challenge level pays its reward either way); the challenge reward shares the collect
    button's amount label. `extra_children` go on top."""
    g = "gameOver/"
    coins = [{"name": "Coin %d" % i, "active": False, "components": [
        _rect(size=(COIN_SIZE, COIN_SIZE)), _img(WHITE, "Coin")]} for i in range(COIN_COUNT)]
    effect = {"name": "Coin Effect", "id": "coinEffect", "active": False, "components": [
        _stretch(),
        {"type": "Quorvane.CoinEffect", "endPoint": "goCoin", "coins": [g + "Coin Effect/Coin %d" % i for i in range(COIN_COUNT)],
         "minArea": -COIN_SCATTER, "maxArea": COIN_SCATTER, "minStartScale": 0.9, "maxStartScale": 1.2, "endScale": 0.8,
         "startMoveDurationMin": COIN_BURST[0], "startMoveDurationMax": COIN_BURST[1],
         "endMoveDurationMin": COIN_FLIGHT[0], "endMoveDurationMax": COIN_FLIGHT[1],
         "OnComplete": [_call("hub", "UIController", "OnReceivedCoins"),
                        _call("goCoinAmount", "UIGameCurrencyBalance", "ManualUpdateCurrency")]}],
        "children": coins}
    card = {"name": "Card", "components": [_rect((0.5, 0), size=(440, 420), position=(0, GAME_OVER_FOOT - 124))],
            "children": _box_back(440, 420) + [_meter()]}
    no_thanks = {"name": "No Thanks", "id": "goNoThanks", "components": [
        _rect((0.5, 0), size=(260, 52), position=(0, BANNER_STRIP + 4 + 26)), _img([1, 1, 1, 0], raycast=True),
        {"type": "Button", "onClick": _call_list(("gameOver", "UIGameOver", "NoThanks"))}],
        "children": [_text_object("Label", "NO THANKS", 28, _stretch(), SOFT_WHITE)]}
    opening = [_curve("Dim", "alpha", [[0, 0], [0.25, 0.82]], smooth=False),
               _curve("Card", "scale", [[0, 0.85, 0.85, 1], [0.25, 1, 1, 1]])]
    return {"name": "Game Over", "id": "gameOver", "active": False, "components": [
        {"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": SORT_GAME_OVER}, scaler, {"type": "GraphicRaycaster"},
        {"type": "UIGameOver", "winLabel": g + "Win Label", "failLabel": g + "Fail Label", "bossWin": g + "Boss Win",
         "bossFail": g + "Boss Fail", "noThanks": "goNoThanks", "meterView": "meter",
         "failReason": "normalReason", "bossFailReason": "bossReason",
         "bossReviveButton": g + "Boss Fail/Revive", "bossAddMoveButton": g + "Boss Fail/Add Moves",
         "bossTimeOutButton": g + "Boss Fail/Add Time", "bossChallengeLevelCoinGetText": "meter/Collect/Amount"},
        {"type": "Animation", "clip": "Open", "playAutomatically": True, "clips": [_clip("Open", 0.25, opening)]}],
        "children": [{"name": "Dim", "components": [_stretch(), _img(DIM + [0.82], raycast=True)]},
                     _balance_pill("goCoinAmount", "goCoin")] + _result_panels() + [card, no_thanks, effect] +
        list(extra_children)}


# ---- the boss offer -------------------------------------------------------------------------------

def boss_offer(scaler):
    """The boss offer: a crown, the reward, PLAY, and NO THANKS held back for 2 s. It opens with a
    zoom; NO THANKS plays "CloseUI", whose end hides the panel (OnClose)."""
    w, h = 440, 500
    box = {"name": "Box", "components": [_rect(size=(w, h), position=(0, 10)), {"type": "CanvasGroup"}],
           "children": _box_back(w, h) + [
               _picture_object("Crown", "Crown", _rect((0.5, 1), size=(128, 112), position=(0, -8))),
               _label("Title", "BOSS LEVEL", 44, _rect((0.5, 1), size=(w - 40, 56), position=(0, -120))),
               _label("Text", "A tough board with few moves. Win it for:", 26,
                      _rect((0.5, 1), size=(w - 80, 80), position=(0, -192)), bold=False, wrap=True),
               {"name": "Reward", "components": [_rect(size=(200, 70), position=(0, -25)),
                                                 _img((0.96, 0.9, 0.78, 1), "RoundedBox", sliced=True)],
                "children": [_picture_object("Coin", "Coin", _rect((0, 0.5), size=(52, 52), position=(44, 0))),
                             _label("Amount", "200", 40, _stretch(left=74, right=10), GOLD_TEXT)]},
               _face_button("Play", GREEN, _call_list(("bossOffer", "BossLevelOffer", "Play")), (300, 92),
                            (0, 104), anchor=(0.5, 0), children=[
                                _text_object("Label", "PLAY", 38, _stretch(bottom=6), shadow=True)]),
               {"name": "No Thanks", "components": [
                   _rect((0.5, 0), size=(240, 48), position=(0, 36)), _img([1, 1, 1, 0], raycast=True),
                   {"type": "Button", "onClick": _call_list(("bossOffer", "BossLevelOffer", "Close"))}],
                "children": [_label("Label", "NO THANKS", 26, _stretch(), [0.42, 0.47, 0.52, 1])]}]}
    opening = [_curve("Dim", "alpha", [[0, 0], [0.25, 0.75]], smooth=False),
               _curve("Box", "scale", [[0, 0.6, 0.6, 1], [0.18, 1.05, 1.05, 1], [0.26, 1, 1, 1]]),
               _curve("Box", "alpha", [[0, 0], [0.12, 1]], smooth=False)]
    closing = [_curve("Dim", "alpha", [[0, 0.75], [0.25, 0]], smooth=False),
               _curve("Box", "scale", [[0, 1, 1, 1], [0.25, 0.6, 0.6, 1]]),
               _curve("Box", "alpha", [[0, 1], [0.25, 0]], smooth=False)]
    return {"name": "Boss Offer", "id": "bossOffer", "active": False, "components": [
        {"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": SORT_BOSS_OFFER}, scaler, {"type": "GraphicRaycaster"},
        {"type": "BossLevelOffer", "anim": "bossOffer", "noThanks": "bossOffer/Box/No Thanks"},
        {"type": "Animation", "clip": "Open", "playAutomatically": True, "clips": [
            _clip("Open", 0.26, opening), _clip("CloseUI", 0.25, closing, event="OnClose")]}],
        "children": [{"name": "Dim", "components": [_stretch(), _img(DIM + [0.75], raycast=True)]}, box]}


def render_settings():
    """Settings/render.json: the win burst (the world's overlay layer) draws just over the game-over
    screen it celebrates, under every screen that opens over that one (the boss offer, the shop, the
    dialogs)."""
    return {"overlaySortingOrder": SORT_GAME_OVER + 1}


# The UI controller's references to the screens of this module.
UI_CONTROLLER_FIELDS = {"gamePlay": "hud", "gameOver": "gameOver", "bossLevelOffer": "bossOffer",
                        "coinGetEffect": "coinEffect", "coinPoint": "hudCoins/Pill/Coin"}


def scene_objects(scaler, coins, level_info, hud_children=(), game_over_children=()):
    """Root objects: the HUD page (holding `hud_children`), the in-play coin label `coins`, the
    level header with `level_info`, the game-over screen (with `game_over_children`) and the boss
    offer."""
    return [hud(hud_children), coins, header(scaler, level_info), game_over_screen(scaler, game_over_children),
            boss_offer(scaler)]
