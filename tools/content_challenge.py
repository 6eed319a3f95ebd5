"""The menu, the button handlers' object and the challenge screen of the main scene, for
make_content.py: PLAY with the shop and challenge buttons, the row of small buttons (sound,
leaderboard, share, rate, like), the free-gift button; the challenge screen with its cards, the
hearts and their countdown, and the hearts pop-up; the icons they use; the settings of the Like
page and of the test-currency button.

Layout as in content_screens.py: canvases for 540 x 960 that scale with the screen, every row
within 470 units, the bottom 64 units left to the banner. Pictures are drawn anti-aliased from
signed distances at twice their size on screen, white where the image colour tints them.

The cards are one table, CHALLENGE_CARDS: change a card's reward, level requirement or price
there and run make_content.py again.
"""
import math

from content_dialogs import (BANNER_STRIP, CORAL, GOLD_TEXT, GREEN, SLATE, WHITE, _box_back, _canvas, _circle, _dimmer, _flat,
                             _img, _label, _offset, _picture, _rect, _ring, _rounded_rect, _stretch, _write_pictures)
from content_screens import (DARK_PILL, GOLD, TEAL, _upper, _balance_pill, _call_list, _capsule, _face_button,
                             _picture_object, _polygon, _star_points, _text_object, _union)

# index, reward (coins, won or lost), minLevelRequirment (normal levels won + 1), unlockAmount (coins)
CHALLENGE_CARDS = [
    (0, 150, 3, 60),
    (1, 200, 6, 250),
    (2, 250, 10, 400),
    (3, 300, 15, 600),
    (4, 400, 20, 800),
]

# Settings read through the services' settings reader (Settings/services.json).
SETTINGS = {
    "links": {"ratePage": "https://example.invalid/store/quorvane",
              "socialPage": "https://example.invalid/social/quorvane",
              "morePage": "https://example.invalid/store/developer"},
    # The +1000 coins test button acts only with this on; no shipped scene holds one.
    "debug": {"testCurrency": False},
}

BOARD_TEAL = [0.13, 0.34, 0.42, 1]
DEEP_TEAL = [0.09, 0.25, 0.31, 1]     # the small round buttons over the board
MUTED = [0.42, 0.47, 0.52, 1]         # secondary text on the cream boxes
LOCKED_PANEL = [0.86, 0.85, 0.82, 1]
BADGE_RED = [0.9, 0.2, 0.22, 1]

SORT_MENU, SORT_CHALLENGE = 4, 30

CARD_W, CARD_H = 460, 100
CARDS_TOP = 228                        # from the top of the screen to the first card
# The gap between two cards grows with the canvas height (CARD_GAP_SHARE of it, less CARD_GAP_BASE):
# 5 units on the 831 of a 3:4 tablet, where the five cards just clear the banner strip, about 10 at
# 540 x 960 and 15 on a tall phone.
CARD_GAP_SHARE, CARD_GAP_BASE = 0.04, 28


def add_settings(settings):
    """Adds the sections above to the services' settings (make_content writes them)."""
    settings.update(SETTINGS)


# ---- pictures ---------------------------------------------------------------------------------

def _minus(a, b):
    """a with b cut out."""
    return lambda x, y: max(a(x, y), -b(x, y))


def _ellipse(cx, cy, rx, ry):
    # Close enough to a true distance for the soft edge at these proportions.
    return lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1) * min(rx, ry)


def _speaker():
    return _union(_rounded_rect(10, 34, 32, 62, 3), _polygon([(26, 36), (50, 16), (50, 80), (26, 60)]))


def write_pictures(write, assets):
    """The menu's and the challenge screen's icons, 96 x 96 unless said otherwise."""
    white = _flat((1, 1, 1, 1))
    pictures = {}

    def arc(radius, half_width, spread):
        def d(x, y):
            ring = abs(math.hypot(x - 50, y - 48) - radius) - half_width
            return max(ring, (abs(math.atan2(y - 48, x - 50)) - spread) * radius)
        return d
    pictures["SoundOn"] = _picture(assets, "SoundOn", 96, 96, [
        (_speaker(), white), (arc(17, 5, 0.9), white), (arc(32, 5, 0.95), white)])
    cross = _union(_capsule(62, 34, 86, 62, 4.5), _capsule(62, 62, 86, 34, 4.5))
    pictures["SoundOff"] = _picture(assets, "SoundOff", 96, 96, [(_speaker(), white), (cross, white)])
    # Three podium bars, the winner's in the middle.
    pictures["Leaderboard"] = _picture(assets, "Leaderboard", 96, 96, [
        (_union(_rounded_rect(8, 10, 32, 44, 4), _rounded_rect(36, 10, 60, 60, 4),
                _rounded_rect(64, 10, 88, 34, 4)), white),
        (_offset(_polygon(_star_points(48, 76, 16, 7)), 0.5), white)])
    # Three nodes joined by two links.
    links = _union(_capsule(26, 48, 70, 74, 4), _capsule(26, 48, 70, 22, 4))
    pictures["Share"] = _picture(assets, "Share", 96, 96, [
        (links, white), (_union(_circle(24, 48, 13), _circle(72, 75, 13), _circle(72, 21, 13)), white)])
    pictures["RateStar"] = _picture(assets, "RateStar", 96, 96, [
        (_offset(_polygon(_star_points(48, 46, 44, 19)), 1.5), white)])
    # A thumb up: the cuff, the fist with its finger notches, the thumb rising from it.
    fist = _rounded_rect(34, 10, 84, 58, 11)
    notches = _union(*[_rounded_rect(60, y - 1.8, 90, y + 1.8, 1.8) for y in (22, 34, 46)])
    pictures["Thumb"] = _picture(assets, "Thumb", 96, 96, [
        (_rounded_rect(8, 10, 28, 56, 4), white),
        (_minus(_union(fist, _capsule(44, 50, 56, 84, 10)), notches), white)])
    # A gift: lid and box with the ribbon's gaps cut out, and a bow of two loops.
    box = _union(_rounded_rect(14, 10, 82, 52, 5), _rounded_rect(8, 54, 88, 70, 5))
    ribbon = _union(_rounded_rect(44, 0, 52, 72, 1), _rounded_rect(0, 51, 96, 55, 1))
    bow = _union(_minus(_ellipse(36, 80, 13, 9), _ellipse(36, 80, 6, 3.5)),
                 _minus(_ellipse(60, 80, 13, 9), _ellipse(60, 80, 6, 3.5)))
    pictures["Gift"] = _picture(assets, "Gift", 96, 96, [(_minus(box, ribbon), white), (bow, white)])
    # A cube in three shades: the scene kit's showcase lies behind it.
    top, ur, lr, bottom, ll, ul, mid = (48, 90), (84, 69), (84, 27), (48, 6), (12, 27), (12, 69), (48, 48)
    pictures["Cube"] = _picture(assets, "Cube", 96, 96, [
        (_offset(_polygon([ul, mid, ur, top]), 1.5), white),
        (_offset(_polygon([ll, bottom, mid, ul]), 1.5), _flat((0.82, 0.82, 0.82, 1))),
        (_offset(_polygon([mid, bottom, lr, ur]), 1.5), _flat((0.64, 0.64, 0.64, 1)))])
    # Back: an arrow pointing left, its head a triangle on a rounded shaft.
    pictures["BackArrow"] = _picture(assets, "BackArrow", 96, 96, [
        (_union(_polygon([(10, 48), (44, 18), (44, 78)]), _capsule(36, 48, 84, 48, 8)), white)])

    def shackle(x, y):
        ring = abs(math.hypot(x - 48, y - 52) - 20) - 6
        return max(ring, 52 - y) if y > 52 else max(abs(x - 48) - 26, 42 - y, abs(abs(x - 48) - 20) - 6)
    hole = _union(_circle(48, 34, 7), _polygon([(44, 34), (52, 34), (55, 16), (41, 16)]))
    pictures["Lock"] = _picture(assets, "Lock", 96, 96, [
        (shackle, white), (_minus(_rounded_rect(16, 6, 80, 50, 8), hole), white)])
    # A shopping bag with its handle.
    def handle(x, y):
        return max(abs(math.hypot(x - 48, y - 62) - 16) - 4.5, 62 - y)
    pictures["Bag"] = _picture(assets, "Bag", 96, 96, [
        (handle, white), (_polygon([(16, 64), (80, 64), (86, 8), (10, 8)]), white)])
    # A trophy: the cup with its handles, the stem and the base.
    def cup(x, y):
        bowl = max(math.hypot(x - 48, y - 66) - 26, y - 88)
        return min(bowl, _rounded_rect(22, 66, 74, 88, 2)(x, y))
    handles = _union(_minus(_ring(24, 70, 11, 4), _rounded_rect(24, 50, 40, 90, 0)),
                     _minus(_ring(72, 70, 11, 4), _rounded_rect(56, 50, 72, 90, 0)))
    pictures["Trophy"] = _picture(assets, "Trophy", 96, 96, [
        (cup, white), (handles, white), (_rounded_rect(43, 24, 53, 44, 2), white),
        (_rounded_rect(26, 8, 70, 22, 4), white)])
    pictures["Check"] = _picture(assets, "Check", 96, 96, [
        (_union(_capsule(18, 48, 40, 26, 8), _capsule(40, 26, 80, 70, 8)), white)])
    pictures["PlayIcon"] = _picture(assets, "PlayIcon", 96, 96, [
        (_offset(_polygon([(26, 14), (26, 82), (82, 48)]), -3), white)])
    pictures["Plus"] = _picture(assets, "Plus", 64, 64, [
        (_union(_capsule(32, 14, 32, 50, 6), _capsule(14, 32, 50, 32, 6)), white)])
    pictures["Dot"] = _picture(assets, "Dot", 64, 64, [(_circle(32, 32, 30), white)])
    _write_pictures(write, pictures)


# ---- pieces -----------------------------------------------------------------------------------

def _icon_button(name, icon, colour, calls, size, position, anchor=(0.5, 0), icon_size=None, label=None,
                 ident=None, extra=()):
    """A button face with an icon, and a small label under it when given."""
    w, h = size
    s = icon_size or int(min(w, h) * 0.58)
    children = []
    if label:
        children.append(_picture_object("Icon", icon, _rect(size=(s, s), position=(0, 12))))
        children.append(_text_object("Label", label, 15, _rect((0.5, 0), size=(w, 24), position=(0, 22)),
                                     shadow=True))
    else:
        children.append(_picture_object("Icon", icon, _rect(size=(s, s), position=(0, 4)), ident=ident and ident + "Icon"))
    children += list(extra)
    return _face_button(name, colour, calls, size, position, children, anchor=anchor, ident=ident)


# ---- the free gift's wait ----------------------------------------------------------------------

# Keeps the time left bright on a dimmed button.
_UNDIMMED = {"type": "CanvasGroup", "ignoreParentGroups": True}
TIMER_PILL = [0.05, 0.13, 0.17, 0.96]


def _gift_timer(ident):
    """The time left to the next free gift, on a dark pill over the foot of the gift button; shown
    only while the gift waits."""
    return {"name": "Timer", "id": ident + "Timer", "active": False, "components": [
        _rect((0.5, 0), size=(88, 26), position=(0, 2)), _img(TIMER_PILL, "RoundedBox", sliced=True), _UNDIMMED],
        "children": [_label("Time", "6:00:00", 17, _stretch(bottom=1), WHITE, ident=ident + "Time")]}


def _wait_for_gift(button, ident, ready_label=None):
    """Dims the gift button `button` (object id `ident`) and refuses its presses while the free gift
    waits (FreeGiftOffer), with the timer of _gift_timer shown instead of `ready_label`."""
    offer = {"type": "FreeGiftOffer", "group": ident, "timer": ident + "Timer", "timeLeftText": ident + "Time"}
    if ready_label:
        offer["readyLabel"] = ready_label
    button["components"] += [{"type": "CanvasGroup"}, offer]


# ---- the menu ---------------------------------------------------------------------------------

def menu(scaler):
    """The menu over the arrived level: PLAY between the shop and the challenges (with the badge
    of a challenge not looked at yet), a row of small buttons under it, the free gift under the coin
    label and the showcase's cube under the restart button. PLAY hides it (the game controller's
    play)."""
    ub = "uiButton"
    # The row of small buttons starts just over the banner's strip; row_y is its top.
    size = 64
    row_y = BANNER_STRIP + 6 + size
    small = [("Back", "BackArrow", "Back"), ("Sound", "SoundOn", "ToggleSound"), ("Leaderboard", "Leaderboard", "Leaderboard"),
             ("Share", "Share", "Share"), ("Rate", "RateStar", "Rate"), ("Like", "Thumb", "Like")]
    # Six buttons within the ~480 units of a tall phone's canvas.
    step = 78
    row = []
    for i, (name, icon, method) in enumerate(small):
        x = (i - (len(small) - 1) / 2) * step
        row.append(_icon_button(name, icon, DEEP_TEAL, _call_list((ub, "UIButton", method)), (size, size),
                                (x, row_y - size / 2),
                                ident="menu" + name if name == "Sound" else None))
    sound = row[1]
    sound["components"].append({"type": "UISound", "soundOnSprite": {"asset": "Sprites/UI/SoundOn"},
                                 "soundOffSprite": {"asset": "Sprites/UI/SoundOff"},
                                 "soundImage": "menuSoundIcon"})
    main_y = row_y + 14 + 52  # the middle of PLAY, 104 units tall
    badge = {"name": "Badge", "id": "challengeBadge", "active": False, "components": [
        _rect((1, 1), size=(34, 34), position=(-16, -10)), _img(BADGE_RED, "Dot")],
        "children": [_label("Mark", "!", 22, _stretch(bottom=2), WHITE)]}
    play = _face_button("Play", GREEN, _call_list((ub, "UIButton", "Play")), (226, 104), (0, main_y), anchor=(0.5, 0),
                        children=[
                            _picture_object("Icon", "PlayIcon", _rect(size=(38, 38), position=(-68, 5))),
                            _text_object("Label", "PLAY", 44, _rect(size=(150, 70), position=(24, 5)), shadow=True)])
    shop = _icon_button("Shop", "Bag", GOLD, _call_list((ub, "UIButton", "Purchase")), (108, 100), (-179, main_y + 2),
                        icon_size=50, label="SHOP")
    challenges = _icon_button("Challenges", "Trophy", CORAL, _call_list((ub, "UIButton", "ShowChallengeUI")),
                              (108, 100), (179, main_y + 2), icon_size=50, label="CHALLENGE", extra=[badge])
    # The gift and the showcase's cube sit in the header's strip, under the coin label and the
    # restart button, so the board below them is clear of both.
    gift = _icon_button("Free Gift", "Gift", GOLD, _call_list((ub, "UIButton", "FreeGift")), (72, 72), (-52, -128),
                        anchor=(1, 1), icon_size=42, ident="menuGift", extra=[_gift_timer("menuGift")])
    _wait_for_gift(gift, "menuGift")
    extras = _icon_button("Extras", "Cube", DEEP_TEAL, _call_list((ub, "UIButton", "GoToStandScene")), (72, 72),
                          (54, -128), anchor=(0, 1), icon_size=42)
    return {"name": "Menu", "id": "menu", "components": _canvas(SORT_MENU, scaler),
        "children": [play, shop, challenges, gift, extras] + row}


# ---- the challenge screen ----------------------------------------------------------------------

def _card(index, reward, requirement, price, n):
    """Card `n` of the column: the number, the reward and, on the right, the one state object its
    view shows."""
    ident = "challengeCard%d" % index
    calls = lambda method: _call_list((ident, "ChallengeItemView", method))
    right = lambda name, children, active=False: {"name": name, "active": active, "components": [
        _rect((1, 0.5), size=(176, CARD_H - 16), position=(-100, 0))], "children": children}
    states = [
        right("Locked", [
            {"name": "Shade", "components": [_rect(size=(166, CARD_H - 26)), _img(LOCKED_PANEL, "RoundedBox", sliced=True)]},
            _picture_object("Lock", "Lock", _rect(size=(38, 38), position=(-56, 0)), MUTED),
            _upper(_label("Requirement", "Reach \nLevel %d" % requirement, 20, _rect(size=(110, 60), position=(22, 0)),
                          MUTED, ident=ident + "Requirement"))]),
        right("Ready Unlock", [
            _face_button("Unlock", GOLD, calls("UnlockAndPlay"), (164, 76), (0, 0), children=[
                _text_object("Caption", "UNLOCK", 17, _rect(size=(150, 22), position=(0, 19)), SLATE),
                _picture_object("Coin", "Coin", _rect(size=(30, 30), position=(-30, -11))),
                _label("Price", str(price), 26, _rect(size=(84, 34), position=(22, -11)), SLATE,
                       ident=ident + "Price")])]),
        right("Unlocked", [
            _face_button("Play", GREEN, calls("Play"), (150, 72), (0, 0), children=[
                _text_object("Label", "PLAY", 32, _stretch(bottom=6), shadow=True)])]),
        right("Retry", [
            _face_button("Retry", TEAL, calls("Retry"), (164, 76), (0, 0), children=[
                _text_object("Label", "RETRY", 26, _rect(size=(100, 40), position=(-18, 5)), shadow=True),
                _picture_object("Heart", "Heart", _rect(size=(34, 34), position=(50, 5)))])]),
        right("Success", [
            _picture_object("Check", "Check", _rect(size=(36, 36), position=(0, 20)), GREEN),
            _label("Moves", "", 20, _rect(size=(170, 30), position=(0, -20)), [0.16, 0.52, 0.29, 1],
                   ident=ident + "Moves")])]
    badge = {"name": "Number", "components": [_rect((0, 0.5), size=(78, 78), position=(56, 0)), _img(BOARD_TEAL, "Dot")],
             "children": [_label("Text", str(index + 1), 36, _stretch(bottom=2), WHITE, ident=ident + "Number")]}
    info = [
        _label("Name", "CHALLENGE", 22, _rect((0, 0.5), size=(160, 30), position=(190, 20)), SLATE,
               align="MiddleLeft"),
        _picture_object("Coin", "Coin", _rect((0, 0.5), size=(32, 32), position=(126, -20))),
        _label("Reward", str(reward), 26, _rect((0, 0.5), size=(110, 34), position=(202, -20)), GOLD_TEXT,
               ident=ident + "Reward", align="MiddleLeft")]
    s = ident + "/"
    view = {"type": "ChallengeItemView", "index": index, "reward": reward, "minLevelRequirment": requirement,
            "unlockAmount": price, "unlockAmountText": ident + "Price", "levelRequirmentText": ident + "Requirement",
            "indexText": ident + "Number", "successMessageText": ident + "Moves", "rewardTexts": [ident + "Reward"],
            "unlocked": s + "Unlocked", "locked": s + "Locked", "retry": s + "Retry", "success": s + "Success",
            "readyUnlock": s + "Ready Unlock"}
    return {"name": "Card %d" % (index + 1), "id": ident, "components": [
        _rect((0.5, 1 - n * CARD_GAP_SHARE), size=(CARD_W, CARD_H),
              position=(0, -(CARDS_TOP + n * (CARD_H - CARD_GAP_BASE))), pivot=(0.5, 1)), view],
        "children": _box_back(CARD_W, CARD_H) + [badge] + info + states}


def _hearts_bar():
    """The heart count, the time to the next heart and the button that opens the hearts pop-up."""
    return {"name": "Hearts", "components": [
        _rect((0.5, 1), size=(330, 64), position=(0, -184)), _img(DARK_PILL, "RoundedBox", sliced=True)],
        "children": [
            _picture_object("Heart", "Heart", _rect((0, 0.5), size=(50, 50), position=(38, 0))),
            _label("Count", "5", 30, _rect((0, 0.5), size=(50, 40), position=(88, 1)), WHITE, ident="heartCount"),
            _picture_object("Clock", "Clock", _rect((0, 0.5), size=(30, 30), position=(136, 0))),
            _label("Timer", "MAX", 26, _rect((0, 0.5), size=(100, 40), position=(204, 1)), WHITE, ident="heartTimer"),
            _icon_button("More", "Plus", GREEN, _call_list(("challengeUI", "ChallengeUIView", "ShowHeartsPopUp")),
                         (52, 52), (-34, 0), anchor=(1, 0.5), icon_size=28)]}


def _hearts_pop_up():
    w, h = 420, 460
    box = {"name": "Box", "components": [_rect(size=(w, h), position=(0, 10))], "children": _box_back(w, h) + [
        _label("Title", "HEARTS", 40, _rect((0.5, 1), size=(w - 60, 56), position=(0, -44))),
        {"name": "Heart", "components": [_rect((0.5, 1), size=(130, 130), position=(0, -146)), _img(WHITE, "Heart")],
         "children": [_label("Count", "5", 44, _rect(size=(90, 60), position=(0, 2)), WHITE, ident="popUpHeartCount")]},
        _label("Caption", "NEXT HEART IN", 20, _rect((0.5, 1), size=(w - 60, 28), position=(0, -232)), MUTED,
               ident="popUpHeartCaption"),
        _label("Timer", "MAX", 30, _rect((0.5, 1), size=(w - 60, 40), position=(0, -266)), SLATE, ident="popUpHeartTimer"),
        _face_button("Video", GREEN, _call_list(("challengeUI", "ChallengeUIView", "GetOneHeart")), (300, 84), (0, 116),
                     anchor=(0.5, 0), children=[
                         _picture_object("Video", "Video", _rect(size=(44, 30), position=(-100, 4))),
                         _text_object("Label", "+1 HEART", 30, _rect(size=(200, 60), position=(26, 4)), shadow=True)]),
        {"name": "Close", "components": [
            _rect((0.5, 0), size=(220, 50), position=(0, 46)), _img([1, 1, 1, 0], raycast=True),
            {"type": "Button", "onClick": _call_list(("challengeUI", "ChallengeUIView", "CloseHeartsPopUp"))}],
         "children": [_label("Label", "CLOSE", 26, _stretch(), CORAL)]}]}
    return {"name": "Hearts Pop Up", "id": "heartsPopUp", "active": False, "components": [_stretch()], "children": [
        _dimmer(0.6), box]}


def challenge_screen(scaler):
    """The challenge screen: title, close, the coin balance, the hearts bar, the five cards and the
    hearts pop-up, over a dim that takes every press."""
    cards = [_card(i, reward, requirement, price, n)
             for n, (i, reward, requirement, price) in enumerate(CHALLENGE_CARDS)]
    close = _icon_button("Close", "Close", CORAL, _call_list(("challengeUI", "ChallengeUIView", "Close")), (76, 76),
                         (54, -52), anchor=(0, 1), icon_size=40)
    return {"name": "Challenge Screen", "id": "challengeUI", "active": False, "components": _canvas(
        SORT_CHALLENGE, scaler) + [
        {"type": "ChallengeUIView", "timer": "heartTimer", "popUptimer": "popUpHeartTimer",
         "popUpTimerCaption": "popUpHeartCaption", "totalHearts": "heartCount",
         "popUptotalHearts": "popUpHeartCount", "heartsPopUp": "heartsPopUp", "notification": "challengeBadge",
         "challengeItemViews": ["challengeCard%d" % c[0] for c in CHALLENGE_CARDS]}],
        "children": [
            _dimmer(0.9),
            _text_object("Title", "CHALLENGES", 40, _rect((0.5, 1), size=(300, 56), position=(0, -120)), GOLD_TEXT),
            _balance_pill("challengeCoins"), close, _hearts_bar()] + cards + [_hearts_pop_up()]}


# The UI controller's references to the screens of this module.
UI_CONTROLLER_FIELDS = {"menu": "menu", "challengeUI": "challengeUI"}


def button_handlers():
    """The object whose UIButton every scene button calls."""
    return {"name": "UI Button", "id": "uiButton", "components": [{"type": "UIButton"}]}


def scene_objects(scaler):
    """Root objects: the button handlers and the menu. The menu comes before the sound manager in
    the scene, so its sound icon exists when the manager sets it."""
    return [button_handlers(), menu(scaler)]
