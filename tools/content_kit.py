"""The scene kit's showcase, for make_content.py: the scene with build index 2, which the menu's
buttons load. A small 3D walk in the game's palette where every drop-in of the kit runs for real:
a player walking a loop of waypoints (turned round or made to hop by swipes), a following camera
whose forward ray makes obstacles see-through, rotators, a mover, a billboard sign, a label that
tracks the player on the screen, an endless floor of nine tiles, an arch combined into one mesh,
a navigation mesh rebuilt around the player, a ball on a parabolic flight (thrown again by the
star sprite button), particle watchers, a fade driver logging its alpha, a keeper that outlives
the scene, slow motion on a button and BACK to the main scene. The pieces that do nothing when
placed (the animation events, the slide movement, the ragdoll cloner, the finger pictures and the
sprite overlap tests) sit on the player and the star.

The camera looks down at 45 degrees from 9 units behind and above the player, so the walk fits
the narrow view of a tall phone: everything the player passes stands within 3 units of its path.
"""
from content_dialogs import (CORAL, fade_objects, CREAM, GREEN, SLATE, WHITE, _call, _circle, _flat, _img, _label, _picture,
                             _rect, _ring, _rounded_rect, _stretch, _write_pictures)
from content_screens import _face_button, _polygon, _star_points

TEAL = [0.13, 0.34, 0.42]
TEAL_LIGHT = [0.18, 0.44, 0.52]
CREAM3 = CREAM[:3]
SLATE3 = SLATE[:3]
GREEN3 = GREEN[:3]
CORAL3 = CORAL[:3]
GOLD3 = [0.98, 0.78, 0.24]

TILE = 10                     # edge of a floor tile
CAMERA_OFFSET = [0, 9, -9]    # from the player; the camera looks along (0, -1, 1)
WAYPOINTS = [(0, 0), (0, 22), (6, 22), (6, 0)]
PLAYER_SPEED = 2.5


def _m(name):
    return {"asset": "Materials/Kit " + name}


def _material(write, name, rgb, alpha=1.0):
    write("Resources/Materials/Kit %s.json" % name, {"name": "Kit " + name, "colors": {"_BaseColor": list(rgb) + [alpha]}})
    return _m(name)


def write_assets(write, assets):
    """The showcase's materials and pictures."""
    for name, rgb in [("Tile", TEAL), ("Tile Inset", TEAL_LIGHT), ("Cream", CREAM3), ("Slate", SLATE3),
                      ("Green", GREEN3), ("Coral", CORAL3), ("Gold", GOLD3)]:
        _material(write, name, rgb)
    pictures = {}
    star = _polygon(_star_points(64, 64, 56, 24))
    pictures["KitStar"] = _picture(assets, "KitStar", 128, 128, [
        (_circle(64, 64, 62), _flat((0.13, 0.34, 0.42, 1))),
        (_circle(64, 64, 56), _flat((1.0, 0.98, 0.94, 1))),
        (star, _flat((0.98, 0.72, 0.16, 1)))])
    # The sign: a cream board on a slate rim with three coloured bars, read from any side.
    pictures["KitSign"] = _picture(assets, "KitSign", 192, 128, [
        (_rounded_rect(0, 0, 192, 128, 24), _flat((0.106, 0.153, 0.2, 1))),
        (_rounded_rect(8, 8, 184, 120, 18), _flat((1.0, 0.98, 0.94, 1))),
        (_rounded_rect(28, 80, 164, 100, 10), _flat((0.95, 0.43, 0.37, 1))),
        (_rounded_rect(28, 54, 134, 74, 10), _flat((0.27, 0.73, 0.42, 1))),
        (_rounded_rect(28, 28, 104, 48, 10), _flat((0.98, 0.72, 0.16, 1)))])
    pictures["KitRing"] = _picture(assets, "KitRing", 128, 128, [(_ring(64, 64, 54, 7), _flat((1, 1, 1, 1)))])
    _write_pictures(write, pictures)


def _mesh(kind, size, mat):
    return [{"type": "MeshFilter", "mesh": {"type": kind, "size": list(size)}},
            {"type": "MeshRenderer", "sharedMaterials": [mat]}]


def _box(name, position, size, mat, extra=(), ident=None, collider=True):
    components = _mesh("Box", size, mat) + list(extra)
    if collider:
        components.append({"type": "BoxCollider", "size": list(size)})
    entry = {"name": name, "position": list(position), "components": components}
    if ident:
        entry["id"] = ident
    return entry


def _floor():
    """Nine tiles, their corner at the lowest x and z; the floor follows the player."""
    tiles, views = [], []
    for i in range(3):
        for j in range(3):
            ident = "tile%d%d" % (i, j)
            views.append(ident)
            tiles.append({"name": "Tile %d %d" % (i, j), "id": ident,
                          "position": [(i - 1) * TILE - TILE / 2, 0, (1 - j) * TILE - TILE / 2],
                          "components": [{"type": "InfinityView"}],
                          "children": [
                              {"name": "Ground", "position": [TILE / 2, -0.1, TILE / 2],
                               "components": _mesh("Box", [TILE, 0.2, TILE], _m("Tile")) +
                               [{"type": "NavMeshSourceTag"}]},
                              {"name": "Inset", "position": [TILE / 2, 0.005, TILE / 2],
                               "components": _mesh("Box", [TILE - 0.5, 0.01, TILE - 0.5], _m("Tile Inset"))}]})
    return {"name": "Endless Floor", "components": [
        {"type": "InfinityFloor", "PlayerObject": "player", "floorViews": views, "size": TILE}],
        "children": tiles}


def _player():
    waypoints = [{"name": "Waypoint %d" % k, "id": "wp%d" % k, "position": [x, 0, z]}
                 for k, (x, z) in enumerate(WAYPOINTS)]
    player = {"name": "Player", "id": "player", "position": [0, 0, 0], "components": [
        {"type": "ShowcasePlayer", "waypoints": ["wp%d" % k for k in range(len(WAYPOINTS))],
         "speed": PLAYER_SPEED, "landingRing": "ring"},
        {"type": "SwipeGesture"},
        {"type": "KinematicVelocity"},
        {"type": "Direction", "delay": 0.25},
        {"type": "AnimationEvents"}, {"type": "PlayerSlideMovement"}, {"type": "RagdollCloner"}],
        "children": [
            {"name": "Body", "position": [0, 0.8, 0], "components": _mesh("Capsule", [0.8, 1.6, 0.8], _m("Coral"))},
            {"name": "Visor", "position": [0, 1.15, 0.33], "components": _mesh("Box", [0.5, 0.22, 0.2], _m("Cream"))}]}
    ring = {"name": "Player Ring", "components": _mesh("Cylinder", [1.4, 0.02, 1.4], _m("Gold")) + [
        {"type": "Follower", "target": "player", "offset": [0, 0.02, 0]}]}
    # Where a hop lands, a ring lying on the floor grows and fades, then switches itself off.
    landing = {"name": "Landing Ring", "id": "ring", "active": False, "components": [
        {"type": "PerfectCircle", "sprite": "ringSprite", "scaleSpeed": 5}],
        "children": [{"name": "Ring Sprite", "id": "ringSprite", "rotation": [90, 0, 0], "components": [
            {"type": "SpriteRenderer", "sprite": {"asset": "Sprites/UI/KitRing"}, "color": GOLD3 + [1]}]}]}
    return [{"name": "Path", "children": waypoints}, player, ring, landing]


def _camera():
    return {"name": "Main Camera", "id": "camera", "tag": "MainCamera",
            "position": CAMERA_OFFSET, "rotation": [45, 0, 0],
            "components": [
                {"type": "Camera", "orthographic": False, "fieldOfView": 60, "nearClipPlane": 0.3,
                 "farClipPlane": 80, "backgroundColor": TEAL + [1]},
                {"type": "CameraFollow", "target": "player", "offset": CAMERA_OFFSET, "rotation": [45, 0, 0],
                 "smoothSpeed": 0.125},
                # Up to a little short of the player, so the player never fades itself.
                {"type": "ClearSight", "DistanceToPlayer": 11.5, "transparentShader": "Transparent"}],
            "children": [
                # The sprite button rides in front of the camera, low in the view.
                {"name": "Throw Button", "id": "throw", "position": [0, -1.2, 3], "scale": [0.55, 0.55, 1],
                 "components": [
                    {"type": "SpriteRenderer", "sprite": {"asset": "Sprites/UI/KitStar"}, "color": [1, 1, 1, 1]},
                    {"type": "BoxCollider", "size": [0.64, 0.64, 0.2]},
                    {"type": "ButtonSprite", "targetGraphic": "throw", "boxCollider": "throw",
                     "normalColor": [1, 1, 1, 1], "hoverColor": [0.8, 0.9, 0.9, 1], "fadeDuration": 0.1,
                     "onClick": [_call("ball", "ParabolaController", "FollowParabola")]},
                    {"type": "TouchFinger"}, {"type": "SpriteCollider"}]}]}


def _hub():
    return {"name": "Hub", "id": "hub", "components": [
        {"type": "Controller", "cameraController": "hub"},
        {"type": "CameraController", "mainCamera": "camera", "touchCamera": "camera"},
        {"type": "TimeManager", "slowdownFactor": 0.2},
        {"type": "FPSHandler", "fps": 60}]}


def _rotators():
    out = []
    spins = [("Spinner A", (-2.3, 4), {"type": "SimpleRotation", "rotationSpeed": 60, "direction": [0, 1, 1]}),
             ("Spinner B", (2.3, 8), {"type": "XRotation", "rotationSpeed": 90}),
             ("Spinner C", (-2.3, 16), {"type": "YRotation", "rotationSpeed": 120}),
             ("Spinner D", (3.7, 14), {"type": "ZRotation", "rotationSpeed": 90, "isSelf": True})]
    for name, (x, z), spin in spins:
        out.append(_box(name + " Stand", (x, 0.35, z), (0.9, 0.7, 0.9), _m("Cream"), extra=[{"type": "NavMeshSourceTag"}]))
        out.append({"name": name, "position": [x, 1.35, z], "components": _mesh("Box", [0.8, 0.8, 0.8], _m("Gold")) + [spin]})
    return out


def _mover():
    return {"name": "Mover Rail", "position": [3, 0, 3], "children": [
        _box("Rail", (0, 0.05, 0), (4, 0.1, 0.4), _m("Slate"), collider=False),
        {"name": "Mover", "position": [0, 0.4, 0], "components": _mesh("Box", [1, 0.6, 0.6], _m("Green")) + [
            {"type": "XMove", "minX": -1.5, "maxX": 1.5, "moveDuration": 0.5, "randomDirection": True}]}]}


def _obstacles():
    # A wall across the first leg (the walker goes round it on the navigation mesh) and one across
    # the last, and an arch over the far side combined into a single mesh; each turns see-through
    # while it stands between the camera and the player.
    walls = [_box("Wall North", (0, 1.5, 12), (3, 3, 0.6), _m("Slate"), extra=[{"type": "NavMeshSourceTag"}]),
             _box("Wall South", (6, 1.5, 9), (3, 3, 0.6), _m("Slate"), extra=[{"type": "NavMeshSourceTag"}])]
    # The combiner works in world coordinates, so the arch's root stays at the origin; its own
    # speck of a mesh (hidden in the floor) gives the navigation tag a filter from the start.
    ax, az = 3, 22
    arch = {"name": "Arch", "components": [
        {"type": "MeshFilter", "mesh": {"type": "Box", "size": [0.01, 0.01, 0.01]}},
        {"type": "MeshRenderer", "sharedMaterials": [_m("Coral")]},
        {"type": "MeshCombine"}, {"type": "NavMeshSourceTag"},
        {"type": "BoxCollider", "center": [ax, 3.3, az], "size": [5, 0.6, 0.8]}],
        "children": [
            {"name": "Left Post", "position": [ax - 2.2, 1.5, az], "components": _mesh("Box", [0.6, 3, 0.8], _m("Coral"))},
            {"name": "Right Post", "position": [ax + 2.2, 1.5, az], "components": _mesh("Box", [0.6, 3, 0.8], _m("Coral"))},
            {"name": "Lintel", "position": [ax, 3.3, az], "components": _mesh("Box", [5, 0.6, 0.8], _m("Coral"))}]}
    return walls + [arch]


def _billboard():
    # The sign turns to the camera; its post stays upright beside it.
    return [{"name": "Sign", "position": [3, 2.4, 17], "components": [
        {"type": "SpriteRenderer", "sprite": {"asset": "Sprites/UI/KitSign"}, "color": [1, 1, 1, 1]},
        {"type": "Billboard"}]},
        {"name": "Sign Post", "position": [3, 0.9, 17.05],
         "components": _mesh("Cylinder", [0.12, 1.8, 0.12], _m("Slate"))}]


def _flight():
    # Five markers, two arcs, over the start of the walk; the star button throws the ball again.
    markers = [(-2.5, 0.3, 1.5), (-1.2, 3.2, 3.5), (0.2, 0.3, 5.5), (1.5, 3.2, 7.5), (2.6, 0.3, 9.5)]
    root = {"name": "Flight Markers", "id": "flight", "children": [
        {"name": "Marker %d" % k, "position": list(p)} for k, p in enumerate(markers)]}
    ball = {"name": "Ball", "id": "ball", "position": list(markers[0]),
            "components": _mesh("Sphere", [0.5, 0.5, 0.5], _m("Gold")) + [
                {"type": "ParabolaController", "Speed": 4, "ParabolaRoot": "flight", "Autostart": True}]}
    return [root, ball]


def _particles():
    # A celebration pool of three bursts by the start (each burst shows as a ball while it plays),
    # a puff that plays once and switches itself off, and a pair that does the same together.
    bursts = []
    for k, mat in enumerate(["Gold", "Green", "Coral"]):
        bursts.append({"name": "Burst %d" % k, "id": "burst%d" % k, "active": False, "components": [
            {"type": "ParticleSystem", "duration": 2.5, "loop": False, "playOnAwake": False,
             "startColor": (GOLD3 if k == 0 else GREEN3 if k == 1 else CORAL3) + [1], "startSize": 0.3}] +
            _mesh("Sphere", [0.35, 0.35, 0.35], _m(mat))})
    celebration = {"name": "Celebration", "position": [-2.2, 0.6, 8.5], "components": [
        {"type": "CelebrationParticleSystem", "particleSystems": ["burst0", "burst1", "burst2"],
         "maxWaitForNextParticle": 0.8, "minRandomXRange": -0.8, "maxRandomXRange": 0.8,
         "minRandomYRange": 0, "maxRandomYRange": 1.6}], "children": bursts}
    puff = {"name": "Puff", "position": [1.8, 0.5, 2], "components": [
        {"type": "ParticleSystem", "duration": 6, "loop": False, "playOnAwake": False,
         "startColor": GREEN3 + [1]}, {"type": "ParticleEffect"}] + _mesh("Sphere", [0.6, 0.6, 0.6], _m("Green"))}
    pair_systems = []
    for k, (dx, life) in enumerate([(-0.4, 5), (0.4, 9)]):
        pair_systems.append({"name": "Spark %d" % k, "id": "spark%d" % k, "position": [dx, 0, 0], "components": [
            {"type": "ParticleSystem", "duration": life, "loop": False, "playOnAwake": False}] +
            _mesh("Sphere", [0.4, 0.4, 0.4], _m("Coral"))})
    pair = {"name": "Sparks", "position": [-1.8, 0.4, 1], "components": [
        {"type": "ParticleEffects", "ps": ["spark0", "spark1"]}], "children": pair_systems}
    return [celebration, puff, pair]


def _debug_row():
    # Three stand-ins of which the debug selector shows the one its flag picks (the second).
    figures = [{"name": "Figure %d" % k, "id": "figure%d" % k, "position": [7.8, 0.6, 4 + 1.4 * k],
                "components": _mesh("Capsule", [0.6, 1.2, 0.6], _m(mat))}
               for k, mat in enumerate(["Coral", "Green", "Gold"])]
    return [{"name": "Debug Row", "components": [
        {"type": "DebugLevel", "level1": True, "opponents": ["figure0", "figure1", "figure2"]}],
        "children": figures}]


def _lifetime():
    # The keeper goes along to every later scene (a second one, loaded with the showcase again,
    # destroys itself); the fade driver only logs its alpha, falling from 1 to 0 in 1.25 s.
    return [{"name": "Keeper", "components": [{"type": "DontDestroy"}]},
            {"name": "Fade Driver", "components": [{"type": "Fading"}]}]


def _navigation():
    return {"name": "Nav Mesh", "components": [
        {"type": "LocalNavMeshBuilder", "m_Tracked": "player", "m_Size": [80, 20, 80]}]}


def _canvas(scaler):
    # Laid out for the narrowest canvas (483 units on a 720 x 1600 phone): 12 + 120 + 200 + 120 + 12.
    pill = {"name": "Title", "components": [_rect((0.5, 1), size=(200, 64), position=(0, -52)),
                                            _img(CREAM, "RoundedBox", sliced=True)],
            "children": [_label("Text", "PLAYGROUND", 23, _stretch(), SLATE)]}
    back = _face_button("Back", CORAL, [_call("back", "BackToMainScene", "Go")], (120, 72), (72, -52),
                        [_label("Label", "BACK", 28, _stretch(bottom=6), WHITE)], anchor=(0, 1), ident="back")
    back["components"].append({"type": "BackToMainScene"})
    slow = _face_button("Slow", GREEN, [_call("hub", "TimeManager", "DoSlowmotion", True)], (120, 72), (-72, -52),
                        [_label("Label", "SLOW", 28, _stretch(bottom=6), WHITE)], anchor=(1, 1))
    hint = {"name": "Hint", "components": [_rect((0.5, 1), size=(440, 96), position=(0, -150)),
                                          _img(SLATE[:3] + [0.85], "RoundedBox", sliced=True),
                                          {"type": "ECdestroyMe", "deathtimer": 8}],
            "children": [_label("Text", "Swipe to turn or hop. Tap the star to throw the ball.", 22,
                                _stretch(left=18, right=18), CREAM, wrap=True)]}
    # The label over the player: the tracker moves it in screen pixels.
    tag = {"name": "Player Tag", "components": [_rect((0, 0), size=(96, 40), pivot=(0.5, 0)),
                                               _img(CREAM, "RoundedBox", sliced=True),
                                               {"type": "WorldUITracker", "target": "player", "offset": [0, 2.1, 0]}],
           "children": [_label("Text", "YOU", 22, _stretch(), SLATE)]}
    return {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 10}, scaler,
                                            {"type": "GraphicRaycaster"}],
            "children": [tag, pill, back, slow, hint]}


def showcase_scene(scaler):
    objects = [_hub(), _camera(), {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
               {"name": "Sun", "rotation": [50, 30, 0], "components": [{"type": "Light", "lightType": "Directional", "intensity": 1}]},
               _floor()] + _player() + _rotators() + [_mover()] + _obstacles() + _billboard() + \
        _flight() + _particles() + _debug_row() + _lifetime() + [_navigation(), _canvas(scaler)] + \
        fade_objects(scaler)
    return {"objects": objects}
