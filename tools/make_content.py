#!/usr/bin/env python3
"""Writes the game's content under Assets/: layer names, materials, templates, the main scene
with its three slot sets, and the level scenes, plus the solutions the level tests replay. The
dialogs, the coin label, the store and their pictures come from content_dialogs.py; the HUD, the
level header, the game-over screen and the boss offer from content_screens.py.

Levels are made from a solved board (ropes that touch nothing) scrambled by a few pin moves that
make every rope cross something; the moves played back in reverse solve the level. Each level
is checked on a straight-rope model with clear margins around the game's tangle distances
(0.22 to another rope, 0.5 to a post), and every rope stays taut (its length never drops below
its rest length by more than 3 %), so the real physics agrees. A dragged pin is held near its
rope (within the pins' distance / 1.8, at least 1, of their midpoint on each axis, once the rope
is stretched by a tenth), so a solution never pulls a rope wider than that clamp lets it.

Run from the project root: python3 tools/make_content.py  (deterministic: same output each run)
"""
import json
import math
import os
import random
import struct
import wave

import content_challenge
import content_dialogs
import content_kit
import content_screens
import content_services
import content_services2
import content_shop
import content_toolkit

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
ASSETS = os.path.join(ROOT, "Assets")

LAYER_PIN, LAYER_SLOT, LAYER_GROUND = 8, 9, 10
LAYER_OVERLAY = 11  # world effects the renderer draws over the canvases (the win burst)
SPACING = 1.2
BOARD_Z = -0.6  # the board sits a little low so the header has room above it
BOARD_PAD = 0.75  # how far a slot set's board reaches past its outer slot centres
SETS = {"D4_6": (4, 6), "D6_7": (6, 7), "D6_8": (6, 8)}
ROPE_COLOURS = [("Rope Red", [0.91, 0.26, 0.24]), ("Rope Blue", [0.22, 0.49, 0.93]),
                ("Rope Yellow", [0.97, 0.79, 0.19]), ("Rope Green", [0.30, 0.78, 0.36]),
                ("Rope Purple", [0.63, 0.36, 0.86]), ("Rope Orange", [0.98, 0.55, 0.18])]

TANGLED_BELOW, FREE_ABOVE = 0.12, 0.45      # rope to rope, around 0.22
POST_TANGLED_BELOW, POST_FREE_ABOVE = 0.35, 0.7  # rope to post, around 0.5


WRITTEN = set()


def write(path, data):
    # Two modules naming one asset alike would silently overwrite each other's.
    if path in WRITTEN:
        raise SystemExit("make_content: %s is written twice" % path)
    WRITTEN.add(path)
    full = os.path.join(ASSETS, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def slot_position(dimension, index):
    cols, rows = SETS[dimension]
    c, r = index % cols, index // cols
    return ((c - (cols - 1) / 2) * SPACING, ((rows - 1) / 2 - r) * SPACING + BOARD_Z)


def slot_id(dimension, index):
    return "%s_%d" % (dimension.lower(), index)


# ---- geometry of straight ropes -------------------------------------------------------------

def seg_point(p, a, b):
    ax, az = a
    bx, bz = b
    dx, dz = bx - ax, bz - az
    L = dx * dx + dz * dz
    t = 0 if L == 0 else max(0, min(1, ((p[0] - ax) * dx + (p[1] - az) * dz) / L))
    x, z = ax + t * dx, az + t * dz
    return math.hypot(p[0] - x, p[1] - z)


def seg_seg(a, b, c, d):
    def orient(p, q, r):
        return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0])
    o1, o2, o3, o4 = orient(a, b, c), orient(a, b, d), orient(c, d, a), orient(c, d, b)
    if o1 * o2 < 0 and o3 * o4 < 0:
        return 0.0
    return min(seg_point(c, a, b), seg_point(d, a, b), seg_point(a, c, d), seg_point(b, c, d))


class Board:
    """Ropes as pairs of slot indexes, posts as points."""

    def __init__(self, dimension, ropes, posts):
        self.dimension = dimension
        self.ropes = dict(ropes)  # id -> [slotA, slotB]
        self.posts = list(posts)

    def ends(self, rid):
        a, b = self.ropes[rid]
        return slot_position(self.dimension, a), slot_position(self.dimension, b)

    def occupied(self):
        return {s for pair in self.ropes.values() for s in pair}

    def status(self, rid):
        """'tangled', 'free' or None when too close to call."""
        a, b = self.ends(rid)
        verdict = "free"
        for other in self.ropes:
            if other == rid:
                continue
            c, d = self.ends(other)
            dist = seg_seg(a, b, c, d)
            if dist < TANGLED_BELOW:
                verdict = "tangled"
            elif dist <= FREE_ABOVE:
                return None
        for p in self.posts:
            dist = seg_point(p, a, b)
            if dist < POST_TANGLED_BELOW:
                verdict = "tangled"
            elif dist <= POST_FREE_ABOVE:
                return None
        return verdict

    def settle(self):
        """Frees ropes until none is free, as the tangle pass does. None when unclear."""
        freed = True
        while freed:
            freed = False
            for rid in sorted(self.ropes):
                s = self.status(rid)
                if s is None:
                    return None
                if s == "free":
                    del self.ropes[rid]
                    freed = True
                    break
        return True


def length(board, rid):
    a, b = board.ends(rid)
    return math.hypot(a[0] - b[0], a[1] - b[1])


def reachable(board, rid, rest):
    """Whether the drag clamp lets the rope's pins stand as on `board` (per-axis distance)."""
    (ax, az), (bx, bz) = board.ends(rid)
    limit = max(2.0 * 1.1 * rest / 1.8, 2.0) - 0.15
    return abs(ax - bx) <= limit and abs(az - bz) <= limit


def make_level(seed, dimension, rope_count, moves, posts):
    cols, rows = SETS[dimension]
    slots = cols * rows
    rng = random.Random(seed)
    for _attempt in range(20000):
        # A solved board: ropes that touch nothing.
        solved = Board(dimension, {}, posts)
        ok = True
        for i in range(rope_count):
            placed = False
            for _ in range(400):
                a, b = rng.sample([s for s in range(slots) if s not in solved.occupied()], 2)
                solved.ropes["r%d" % i] = [a, b]
                L = length(solved, "r%d" % i)
                if 1.5 <= L <= 4.5 and all(solved.status(r) == "free" for r in solved.ropes):
                    placed = True
                    break
                del solved.ropes["r%d" % i]
            if not placed:
                ok = False
                break
        if not ok:
            continue
        # Scramble: each move takes one end of a rope not moved yet to a free slot.
        board = Board(dimension, {k: list(v) for k, v in solved.ropes.items()}, posts)
        history = []
        movable = sorted(board.ropes)
        rng.shuffle(movable)
        for rid in movable[:moves]:
            end = rng.randrange(2)
            free = [s for s in range(slots) if s not in board.occupied()]
            rng.shuffle(free)
            for target in free:
                before = board.ropes[rid][end]
                board.ropes[rid][end] = target
                full = length(solved, rid)
                now = length(board, rid)
                if full / 1.5 <= now <= full / 0.97 and now >= 1.2 and reachable(solved, rid, now):
                    history.append((rid, end, before, target))
                    break
                board.ropes[rid][end] = before
        if len(history) != moves:
            continue
        if any(board.status(r) != "tangled" for r in board.ropes):
            continue
        # Replay the solution on the model: every state must be clear, and all ropes go.
        play = Board(dimension, {k: list(v) for k, v in board.ropes.items()}, posts)
        rest = {r: length(play, r) for r in play.ropes}
        solution = []
        good = True
        for rid, end, before, target in reversed(history):
            if rid not in play.ropes:
                continue
            play.ropes[rid][end] = before
            solution.append({"rope": rid, "pin": "Pin A" if end == 0 else "Pin B",
                             "from": slot_id(dimension, target), "to": slot_id(dimension, before)})
            for r in play.ropes:
                ratio = length(play, r) / rest[r]
                if not 0.97 <= ratio <= 1.5 or not reachable(play, r, rest[r]):
                    good = False
            if play.settle() is None:
                good = False
        if good and not play.ropes:
            return board, solution
    raise RuntimeError("no level for seed %d" % seed)


# ---- assets ---------------------------------------------------------------------------------

def material(name, rgb, alpha=1.0):
    write("Resources/Materials/%s.json" % name, {"name": name, "colors": {"_BaseColor": rgb + [alpha]}})


def disc(size_xz, height, mat):
    return [{"type": "MeshFilter", "mesh": {"type": "Cylinder", "size": [size_xz, height, size_xz]}},
            {"type": "MeshRenderer", "sharedMaterials": [{"asset": "Materials/" + mat}]}]


def write_templates():
    write("Resources/Prefabs/Slot.json", {
        "name": "Slot", "id": "root", "layer": LAYER_SLOT,
        "components": [{"type": "CirclePointView", "tutorial": "root/Tutorial", "selected": "root/Selected",
                        "effect": "root/Effect", "lastSelected": "root/LastSelected"},
                       {"type": "SphereCollider", "radius": 0.45}] + disc(0.78, 0.02, "Slot"),
        "children": [
            {"name": "LastSelected", "active": False, "position": [0, 0.01, 0], "components": disc(0.62, 0.02, "Slot Last")},
            {"name": "Selected", "active": False, "position": [0, 0.02, 0], "components": disc(0.9, 0.02, "Slot Selected")},
            {"name": "Effect", "active": False, "position": [0, 0.03, 0], "components": disc(0.5, 0.02, "Slot Effect")},
            {"name": "Tutorial", "active": False, "position": [0, 0.04, 0], "components": disc(0.3, 0.02, "Slot Tutorial")}]})
    write("Resources/Prefabs/Pin.json", {
        "name": "Pin", "id": "root", "layer": LAYER_PIN,
        "components": [{"type": "PinView", "circleMask": ["Slot"]}, {"type": "SphereCollider", "radius": 0.42}],
        "children": [
            {"name": "Item", "id": "item", "position": [0, 0.15, 0],
             "components": [{"type": "PinItem", "selected": "item/Selected", "meshRenderer": "item"}] + disc(0.5, 0.3, "Pin"),
             "children": [{"name": "Selected", "active": False, "position": [0, 0.2, 0], "components": disc(0.24, 0.02, "Pin Selected")}]}]})
    write("Resources/Prefabs/Rope.json", {
        "name": "Rope", "id": "root",
        "components": [
            {"type": "RopeView", "pinViews": ["root/Pin A", "root/Pin B"], "rope": "root", "cursor": "root"},
            {"type": "Rope", "path": [[0, 0.08, 0], [1, 0.08, 0]], "spacing": 0.1, "particleRadius": 0.08,
             "thickness": 0.2,
             "groups": [{"name": "start", "first": 0, "count": 1}, {"name": "middle", "at": 0.5, "count": 1},
                        {"name": "end", "first": -1, "count": 1}]},
            {"type": "RopeCursor"},
            {"type": "MeshRenderer", "sharedMaterials": [{"asset": "Materials/Rope Red"}]},
            {"type": "ParticleAttachment", "target": "root/Pin A", "particleGroup": "start", "attachmentType": "Static"},
            {"type": "ParticleAttachment", "target": "root/Pin B", "particleGroup": "end", "attachmentType": "Static"}],
        "children": [
            {"template": "Prefabs/Pin", "name": "Pin A", "components": [{"type": "PinView", "ropeView": "root"}]},
            {"template": "Prefabs/Pin", "name": "Pin B", "components": [{"type": "PinView", "ropeView": "root"}]}]})
    write("Resources/Prefabs/Sound.json", {
        "name": "Sound", "id": "root", "active": False,
        "components": [{"type": "AudioSource", "playOnAwake": False}, {"type": "Sound", "source": "root"}]})
    write("Resources/Prefabs/Post.json", {
        "name": "Post", "components": [{"type": "StaticColliderView"}] + disc(0.55, 0.6, "Post")})


SOUNDS = {
    # role: (notes as (frequency Hz, seconds), loudness)
    "button": ([(880, 0.05)], 0.35),
    "popUp": ([(520, 0.04), (780, 0.05)], 0.4),
    "popIn": ([(660, 0.03), (330, 0.06)], 0.45),
    "ropSuccess": ([(784, 0.08), (1047, 0.12)], 0.4),
    "win": ([(523, 0.1), (659, 0.1), (784, 0.1), (1047, 0.25)], 0.4),
    "lost": ([(392, 0.15), (330, 0.15), (262, 0.3)], 0.4),
    "celebrate": ([(1047, 0.08), (1319, 0.08), (1568, 0.2)], 0.35),
    "coinCollected": ([(1319, 0.05), (1760, 0.1)], 0.3),
}


def write_sounds():
    """Short synthesised clips, so every role source is heard in the window."""
    rate = 22050
    for role, (notes, loud) in SOUNDS.items():
        samples = []
        for freq, seconds in notes:
            n = int(rate * seconds)
            for i in range(n):
                envelope = min(1.0, i / (0.005 * rate)) * (1 - i / n) ** 1.5
                samples.append(loud * envelope * math.sin(2 * math.pi * freq * i / rate))
        path = os.path.join(ASSETS, "Audio", role + ".wav")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with wave.open(path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(rate)
            w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, x)) * 32767)) for x in samples))
        write("Resources/Audio/%s.json" % role, {"length": round(len(samples) / rate, 4), "file": "Audio/%s.wav" % role})


def rope_entry(board, rid):
    (ax, az), (bx, bz) = board.ends(rid)
    return {"template": "Prefabs/Rope", "name": "Rope " + rid[1:], "id": rid,
            "components": [{"type": "Rope", "path": [[ax, 0.08, az], [bx, 0.08, bz]]}],
            "overrides": {"Pin A": {"position": [ax, 0, az]}, "Pin B": {"position": [bx, 0, bz]}}}


def rope_object(rid, name, a, b, middle_target=None, key=None):
    """A rope written out in full (not from the template), for ropes held in the middle by a lock."""
    (ax, az), (bx, bz) = a, b
    attachments = [{"type": "ParticleAttachment", "target": rid + "/Pin A", "particleGroup": "start", "attachmentType": "Static"}]
    if middle_target:
        attachments.append({"type": "ParticleAttachment", "target": middle_target, "particleGroup": "middle", "attachmentType": "Dynamic"})
    attachments.append({"type": "ParticleAttachment", "target": rid + "/Pin B", "particleGroup": "end", "attachmentType": "Static"})
    view = {"type": "RopeView", "pinViews": [rid + "/Pin A", rid + "/Pin B"], "rope": rid, "cursor": rid}
    if key:
        view["keyView"] = key
    return {"name": name, "id": rid, "components": [
        view,
        {"type": "Rope", "path": [[ax, 0.08, az], [bx, 0.08, bz]], "spacing": 0.1, "particleRadius": 0.08, "thickness": 0.2,
         "groups": [{"name": "start", "first": 0, "count": 1}, {"name": "middle", "at": 0.5, "count": 1},
                    {"name": "end", "first": -1, "count": 1}]},
        {"type": "RopeCursor"},
        {"type": "MeshRenderer", "sharedMaterials": [{"asset": "Materials/Rope Red"}]}] + attachments,
        "children": [
            {"template": "Prefabs/Pin", "name": "Pin A", "position": [ax, 0, az], "components": [{"type": "PinView", "ropeView": rid}]},
            {"template": "Prefabs/Pin", "name": "Pin B", "position": [bx, 0, bz], "components": [{"type": "PinView", "ropeView": rid}]}]}


def key_level(name):
    """Two ropes held together by a lock; the key rides a rope that a fourth rope crosses.
    Moving that rope frees it, then the key's rope, whose key opens the lock, which lets the
    two held ropes straighten apart."""
    d = "D6_7"
    p = lambda c, r: slot_position(d, r * SETS[d][0] + c)
    lock = (-0.6, 1.2)
    children = [
        rope_object("r0", "Rope 0", p(0, 1), p(4, 1), middle_target="lock/T1"),
        rope_object("r1", "Rope 1", p(0, 2), p(4, 2), middle_target="lock/T2"),
        rope_object("r2", "Rope 2", p(4, 4), p(4, 6), key="key"),
        rope_object("r3", "Rope 3", p(3, 5), p(5, 5)),
        {"name": "Key", "id": "key", "position": [p(4, 5)[0], 0.3, p(4, 5)[1]],
         "components": [{"type": "KeyView", "ropeView": "r2", "lockView": "lock"},
                        {"type": "MeshFilter", "mesh": {"type": "Box", "size": [0.3, 0.1, 0.5]}},
                        {"type": "MeshRenderer", "sharedMaterials": [{"asset": "Materials/Key"}], "sortingOrder": 5}]},
        {"name": "Lock", "id": "lock", "position": [lock[0], 0.3, lock[1]],
         "components": [{"type": "LockView", "anim": "lock", "ropeView1": "r0", "ropeView2": "r1",
                         "t1": "lock/T1", "t2": "lock/T2"},
                        {"type": "Animator", "defaultState": "Closed",
                         "states": [{"name": "Closed", "length": 1, "loop": True}, {"name": "Unlock", "length": 0.3}]},
                        {"type": "MeshFilter", "mesh": {"type": "Box", "size": [0.55, 0.2, 0.55]}},
                        {"type": "MeshRenderer", "sharedMaterials": [{"asset": "Materials/Lock"}], "sortingOrder": 5}],
         "children": [{"name": "T1", "position": [0, -0.3, 0.1]}, {"name": "T2", "position": [0, -0.3, -0.1]}]}]
    scene = {"objects": [{"name": name, "components": [
        {"type": "LevelView", "circleDimension": d, "moves": 0, "time": 0},
        {"type": "RopeSolver"}, {"type": "RopeFixedUpdater", "substeps": 3}], "children": children}]}
    solution = [{"rope": "r3", "pin": "Pin A", "from": slot_id(d, 5 * 6 + 3), "to": slot_id(d, 3 * 6 + 5)}]
    return scene, solution


def level_scene(name, board, moves, time):
    children = [rope_entry(board, r) for r in sorted(board.ropes)]
    children += [{"template": "Prefabs/Post", "name": "Post %d" % i, "position": [p[0], 0, p[1]]}
                 for i, p in enumerate(board.posts)]
    return {"objects": [{"name": name, "components": [
        {"type": "LevelView", "circleDimension": board.dimension, "moves": moves, "time": time},
        {"type": "RopeSolver"}, {"type": "RopeFixedUpdater", "substeps": 3}], "children": children}]}


# Canvases are laid out for a 540 x 960 screen and scale with the real one.
SCALER = {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [540, 960],
          "matchWidthOrHeight": 0.5}


def main_scene(max_level, max_boss):
    sets = []
    fields = {}
    for dimension, (cols, rows) in SETS.items():
        slots = []
        for i in range(cols * rows):
            x, z = slot_position(dimension, i)
            slots.append({"template": "Prefabs/Slot", "name": "Slot %d" % i, "id": slot_id(dimension, i),
                          "position": [x, 0, z]})
        # Each set lies on its own board, a little larger than its slots; the cameras frame the set.
        board_w, board_h = (cols - 1) * SPACING + 2 * BOARD_PAD, (rows - 1) * SPACING + 2 * BOARD_PAD
        board = {"name": "Board", "position": [0, -0.02, BOARD_Z],
                 "components": [{"type": "MeshFilter", "mesh": {"type": "Box", "size": [board_w, 0.02, board_h]}},
                                {"type": "MeshRenderer", "sharedMaterials": [{"asset": "Materials/Board"}],
                                 "sortingOrder": -10}]}
        sets.append({"name": dimension, "children": [board] + slots})
        fields["d_%s_PointViews" % dimension[1:].replace("_", "_").lower()] = [slot_id(dimension, i) for i in range(cols * rows)]
    rope_infos = [{"ropeMaterial": {"asset": "Materials/" + n}, "pinMaterial": {"asset": "Materials/Pin"}}
                  for n, _ in ROPE_COLOURS]
    # Both cameras start alike; the camera holder then frames the level's slot set with both.
    camera = {"type": "Camera", "orthographic": True, "orthographicSize": 6.4, "nearClipPlane": 0.3,
              "farClipPlane": 100, "backgroundColor": [0.13, 0.34, 0.42, 1]}
    return {"objects": [
        {"name": "Main Camera", "id": "mainCamera", "tag": "MainCamera", "position": [0, 20, 0], "rotation": [90, 0, 0],
         "components": [camera],
         "children": [{"name": "Touch Camera", "id": "touchCamera", "components": [dict(camera)]}]},
        {"name": "Ground", "layer": LAYER_GROUND, "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
        {"name": "Slot Sets", "children": sets},
        {"name": "Controllers", "id": "hub", "components": [
            {"type": "Controller", "gameController": "hub", "cameraController": "hub", "playerController": "hub",
             "uiController": "hub", "levelController": "hub", "effectController": "hub",
             "environmentController": "hub", "currencyController": "hub", "gameplayController": "hub"},
            {"type": "EventController"},
            {"type": "GameController"},
            {"type": "LevelController", "maxLevel": max_level, "maxBossLevel": max_boss},
            {"type": "RopeController", "ropeInfos": rope_infos, "index": 0, **fields},
            {"type": "PlayerController", "pinMask": ["Pin"], "circleMask": ["Slot"], "groundMask": ["Ground"]},
            {"type": "CameraController", "mainCamera": "mainCamera", "touchCamera": "touchCamera"},
            {"type": "EnvironmentController"},
            {"type": "EffectController"},
            {"type": "UIController", "shop": "shop", "winParticle": "winParticle", "challengeUI": "challengeUI",
             **content_dialogs.UI_CONTROLLER_FIELDS, **content_screens.UI_CONTROLLER_FIELDS,
             **content_challenge.UI_CONTROLLER_FIELDS},
            {"type": "CurrencyController"},
            {"type": "GameplayController"}]},
        {"name": "Navigation", "components": [
            {"type": "Navigation", "canvas": "fadeCanvas", "panel": "fadeCanvas/Panel"}]},
        # The fade draws above every other canvas.
        {"name": "Fade Canvas", "id": "fadeCanvas", "components": [
            {"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 100}],
         "children": [{"name": "Panel", "components": [
             {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
             {"type": "Image", "color": [0.05, 0.08, 0.1, 1]}]}]},
        *content_challenge.scene_objects(SCALER),
        {"name": "Sound", "id": "sound", "components": [
            dict({"type": "SoundManager", "pool": "pool"}, **{role: "sound/" + role for role in SOUNDS})],
         "children": [{"name": role, "components": [
             {"type": "AudioSource", "clip": {"asset": "Audio/" + role}, "playOnAwake": False}]} for role in SOUNDS]},
        {"name": "Pool", "id": "pool", "components": [
            {"type": "ObjectPool", "prefabs": [{"asset": "Prefabs/Sound"}], "noOfPreloadObjects": 6}]},
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "Screens", "children": content_challenge.hud_waits_for_play(
            content_screens.scene_objects(SCALER, content_dialogs.hud_coins(SCALER))) + [
            {"name": "Shop", "id": "shop", "active": False},
            content_challenge.challenge_screen(SCALER)]},
        # Over the game-over dim, where the burst belongs.
        {"name": "Win Particle", "id": "winParticle", "layer": LAYER_OVERLAY, "position": [0, 1, BOARD_Z],
         "components": [{"type": "ParticleSystem", "duration": 1.5, "loop": False, "playOnAwake": False,
                         "startColor": [1.0, 0.85, 0.3, 1]}]},
        dict(content_services.service_root(),
             children=content_services.service_root()["children"] + content_services2.service_root_children()),
        *content_services2.main_scene_objects(SCALER)] + content_dialogs.scene_objects(SCALER)}


def placeholder_scene(title, back):
    """Build index 1: a title, and optionally a button back to the main scene."""
    children = [{"name": "Title", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0.6], "anchorMax": [0.5, 0.6], "sizeDelta": [500, 80]},
        {"type": "Text", "text": title, "fontSize": 40, "alignment": "MiddleCenter", "color": [1, 1, 1, 1]}]}]
    if back:
        children.append({"name": "Back", "id": "back", "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 0.4], "anchorMax": [0.5, 0.4], "sizeDelta": [260, 90]},
            {"type": "Image", "color": [0.95, 0.75, 0.2, 1]},
            {"type": "Button", "onClick": [{"target": "back", "component": "BackToMainScene", "method": "Go"}]},
            {"type": "BackToMainScene"}],
            "children": [{"name": "Label", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                {"type": "Text", "text": "BACK", "fontSize": 36, "alignment": "MiddleCenter",
                 "color": [0.15, 0.15, 0.2, 1], "raycastTarget": False}]}]})
    return {"objects": [
        {"name": "Camera", "tag": "MainCamera", "position": [0, 20, 0], "rotation": [90, 0, 0],
         "components": [{"type": "Camera", "orthographic": True, "orthographicSize": 6.4,
                         "backgroundColor": [0.1, 0.2, 0.3, 1]}]},
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, SCALER,
                                          {"type": "GraphicRaycaster"}],
         "children": children}]}


LEVELS = [
    # name, seed, slot set, ropes, scramble moves, posts, move budget, time
    ("Level 0", 11, "D4_6", 2, 1, [], 0, 0),
    ("Level 1", 12, "D4_6", 2, 2, [], 0, 0),
    ("Level 2", 13, "D4_6", 3, 2, [], 0, 0),
    ("Level 3", 14, "D4_6", 3, 3, [], 0, 0),
    ("Level 4", 15, "D6_7", 4, 3, [], 0, 0),
    ("Level 5", 16, "D6_7", 4, 3, [(0.6, BOARD_Z + 0.6)], 0, 0),
    ("Level 6", None, "key", 0, 0, [], 0, 0),  # the key and the lock
    ("Level 7", 18, "D6_8", 5, 4, [(0.6, BOARD_Z - 1.2)], 0, 0),
    ("Level 8", 19, "D6_8", 6, 5, [(-0.6, BOARD_Z + 1.2)], 0, 0),
    ("Level 9", 20, "D6_8", 6, 6, [(0.6, BOARD_Z), (-1.8, BOARD_Z - 2.4)], 0, 0),
    ("Level Boss 0", 31, "D6_8", 6, 5, [(0.6, BOARD_Z + 0.6)], None, 0),
    ("Level Challenge 0", 41, "D6_7", 5, 4, [], None, 120),
]


def main():
    with open(os.path.join(ASSETS, "layers.json"), "w") as f:
        json.dump({str(LAYER_PIN): "Pin", str(LAYER_SLOT): "Slot", str(LAYER_GROUND): "Ground",
                   str(LAYER_OVERLAY): "Overlay"}, f, indent=1)
        f.write("\n")
    for n, rgb in ROPE_COLOURS:
        material(n, rgb)
    material("Pin", [0.93, 0.93, 0.9])
    material("Pin Selected", [1.0, 0.85, 0.2])
    material("Slot", [0.08, 0.2, 0.26])
    material("Slot Last", [0.3, 0.45, 0.52])
    material("Slot Selected", [0.55, 0.9, 0.6])
    material("Slot Effect", [1.0, 0.95, 0.6])
    material("Slot Tutorial", [1.0, 1.0, 1.0])
    material("Post", [0.45, 0.3, 0.2])
    material("Key", [1.0, 1.0, 0.95])
    material("Lock", [0.75, 0.75, 0.8])
    material("Board", [0.18, 0.44, 0.52])
    write_templates()
    write_sounds()
    content_dialogs.write_pictures(write, ASSETS)
    content_screens.write_pictures(write, ASSETS)
    content_challenge.write_pictures(write, ASSETS)

    solutions = {}
    scenes = ["Assets/Scenes/Main.json"]
    normal = sum(1 for l in LEVELS if l[0].startswith("Level ") and l[0][6:].isdigit())
    boss = sum(1 for l in LEVELS if l[0].startswith("Level Boss "))
    for name, seed, dimension, ropes, moves, posts, budget, time in LEVELS:
        if dimension == "key":
            scene, solution = key_level(name)
            write("Scenes/%s.json" % name, scene)
            solutions[name] = solution
            scenes.append("Assets/Scenes/%s.json" % name)
            continue
        board, solution = make_level(seed, dimension, ropes, moves, posts)
        if budget is None:
            budget = len(solution) + 3
        write("Scenes/%s.json" % name, level_scene(name, board, budget, time))
        solutions[name] = solution
        scenes.append("Assets/Scenes/%s.json" % name)
    scenes.insert(1, "Assets/Scenes/Menu.json")
    scenes.insert(2, "Assets/Scenes/Showcase.json")
    skins = content_shop.write_content(write, ASSETS)
    main = content_shop.patch_main_scene(main_scene(normal, boss), skins, SCALER)
    write("Scenes/Main.json", content_toolkit.outline_titles(main))
    content_services2.add_settings(content_services.SETTINGS)
    content_challenge.add_settings(content_services.SETTINGS)
    content_services.write_settings(write)
    content_services2.write_pictures(ASSETS, write)
    content_toolkit.write_settings(write)
    write("Scenes/Menu.json", content_toolkit.outline_titles(placeholder_scene("QUORVANE", False)))
    content_kit.write_assets(write, ASSETS)
    write("Scenes/Showcase.json", content_kit.showcase_scene(SCALER))
    write("build.json", {"scenes": scenes})
    os.makedirs(os.path.join(ROOT, "tests", "data"), exist_ok=True)
    with open(os.path.join(ROOT, "tests", "data", "level_solutions.json"), "w") as f:
        json.dump(solutions, f, indent=1)
        f.write("\n")
    print("wrote %d levels" % len(LEVELS))


if __name__ == "__main__":
    main()
