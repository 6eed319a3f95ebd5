#!/usr/bin/env python3
"""Writes the game's content under Assets/: layer names, materials, templates, the main scene
with its three slot sets, and the level scenes, plus the solutions the level tests replay. The
dialogs, the coin label, the store and their pictures come from content_dialogs.py; the HUD, the
level header, the game-over screen and the boss offer from content_screens.py.

The levels, their board model, the solver that finds each level's fewest drags, the ramp table
(written to tools/level_ramp.txt) and the key and padlock pictures come from content_levels.py.

Run from the project root: python3 tools/make_content.py  (deterministic: same output each run)
"""
import json
import math
import os
import struct
import wave

import content_challenge
import content_dialogs
import content_environments
import content_kit
import content_levels
import content_screens
import content_services
import content_services2
import content_shop
import content_toolkit

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
ASSETS = os.path.join(ROOT, "Assets")

LAYER_PIN, LAYER_SLOT, LAYER_GROUND = 8, 9, 10
LAYER_OVERLAY = 11  # world effects the renderer draws over the canvases (the win burst)
SPACING, BOARD_Z, SETS = content_levels.SPACING, content_levels.BOARD_Z, content_levels.SETS
slot_position, slot_id = content_levels.slot_position, content_levels.slot_id
BOARD_PAD = 0.75  # how far a slot set's board reaches past its outer slot centres
ROPE_COLOURS = [("Rope Red", [0.91, 0.26, 0.24]), ("Rope Blue", [0.22, 0.49, 0.93]),
                ("Rope Yellow", [0.97, 0.79, 0.19]), ("Rope Green", [0.30, 0.78, 0.36]),
                ("Rope Purple", [0.63, 0.36, 0.86]), ("Rope Orange", [0.98, 0.55, 0.18]),
                ("Rope Pink", [0.96, 0.45, 0.68]), ("Rope White", [0.94, 0.94, 0.9])]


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
            # Where a freed rope's pins merge: a flash that swells and is gone, each time it is shown.
            {"name": "Effect", "active": False, "position": [0, 0.03, 0], "components": disc(0.5, 0.02, "Slot Effect") + [
                {"type": "Animation", "clip": "Flash", "playAutomatically": True, "clips": [
                    {"name": "Flash", "length": 0.45, "curves": [
                        {"path": "", "property": "scale", "interpolation": "Smooth",
                         "keys": [[0, 0.6, 1, 0.6], [0.15, 1.5, 1, 1.5], [0.45, 0, 1, 0]]}]}]}]},
            {"name": "Tutorial", "active": False, "position": [0, 0.04, 0], "components": disc(0.3, 0.02, "Slot Tutorial")}]})
    write("Resources/Prefabs/Pin.json", {
        "name": "Pin", "id": "root", "layer": LAYER_PIN,
        "components": [{"type": "PinView", "circleMask": ["Slot"]}, {"type": "SphereCollider", "radius": 0.42}],
        "children": [
            {"name": "Item", "id": "item", "position": [0, 0.15, 0],
             "components": [{"type": "PinItem", "selected": "item/Selected", "meshRenderer": "item"}] + disc(0.5, 0.3, "Pin"),
             "children": [{"name": "Selected", "active": False, "position": [0, 0.2, 0], "components": disc(0.24, 0.02, "Pin Selected")}]}]})
    write("Resources/Prefabs/Rope.json", content_levels.rope_template())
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


SCALER = content_dialogs.SCALER


def main_scene(max_level, max_boss, skins):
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
            {"type": "RopeController", "ropeInfos": rope_infos, "index": 0, **fields, "ropeTextureInfos": skins},
            {"type": "PlayerController", "pinMask": ["Pin"], "circleMask": ["Slot"], "groundMask": ["Ground"]},
            {"type": "CameraController", "mainCamera": "mainCamera", "touchCamera": "touchCamera"},
            {"type": "EnvironmentController", **content_environments.controller_fields()},
            {"type": "EffectController"},
            {"type": "UIController", "shop": "shop", "winParticle": "winParticle", "challengeUI": "challengeUI",
             **content_dialogs.UI_CONTROLLER_FIELDS, **content_screens.UI_CONTROLLER_FIELDS,
             **content_challenge.UI_CONTROLLER_FIELDS},
            {"type": "CurrencyController"},
            {"type": "GameplayController"},
            content_environments.start_animation()]},
        *content_dialogs.fade_objects(SCALER),
        *content_challenge.scene_objects(SCALER),
        {"name": "Sound", "id": "sound", "components": [
            dict({"type": "SoundManager", "pool": "pool"}, **{role: "sound/" + role for role in SOUNDS})],
         "children": [{"name": role, "components": [
             {"type": "AudioSource", "clip": {"asset": "Audio/" + role}, "playOnAwake": False}]} for role in SOUNDS]},
        {"name": "Pool", "id": "pool", "components": [
            {"type": "ObjectPool", "prefabs": [{"asset": "Prefabs/Sound"}], "noOfPreloadObjects": 6}]},
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "Screens", "children": content_screens.scene_objects(
            SCALER, content_dialogs.hud_coins(SCALER), content_shop.level_info(),
            hud_children=[content_shop.tutorial(SCALER)], game_over_children=[content_shop.shop_button()]) + [
            content_shop.shop_page(SCALER),
            content_challenge.challenge_screen(SCALER)]},
        # Over the game-over dim, where the burst belongs.
        {"name": "Win Particle", "id": "winParticle", "layer": LAYER_OVERLAY, "position": [0, 1, BOARD_Z],
         "components": [{"type": "ParticleSystem", "duration": 1.5, "loop": False, "playOnAwake": False,
                         "startColor": [1.0, 0.85, 0.3, 1]}]},
        content_services.service_root(content_services2.service_root_children()),
        *content_services2.main_scene_objects(SCALER)] + content_dialogs.scene_objects(SCALER) +
        content_shop.scene_objects(SCALER)}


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
    material("Board", [0.18, 0.44, 0.52])
    write_templates()
    write_sounds()
    content_dialogs.write_pictures(write, ASSETS)
    content_screens.write_pictures(write, ASSETS)
    content_challenge.write_pictures(write, ASSETS)
    content_levels.write_pictures(write, ASSETS)
    content_environments.write_content(write, ASSETS)

    solutions = {}
    scenes = ["Assets/Scenes/Main.json"]
    rows = []
    for name, model, path, row, moves, time in content_levels.build_levels():
        write("Scenes/%s.json" % name, content_levels.level_scene(name, model, moves, time))
        solutions[name] = content_levels.solution_moves(model, path)
        scenes.append("Assets/Scenes/%s.json" % name)
        rows.append(row)
    normal = sum(1 for r in rows if r["level"][6:].isdigit())
    boss = sum(1 for r in rows if r["level"].startswith("Level Boss "))
    ramp = content_levels.ramp_table(rows)
    with open(os.path.join(ROOT, "tools", "level_ramp.txt"), "w") as f:
        f.write(ramp)
    print(ramp)
    scenes.insert(1, "Assets/Scenes/Menu.json")
    scenes.insert(2, "Assets/Scenes/Showcase.json")
    skins = content_shop.write_content(write, ASSETS)
    write("Scenes/Main.json", content_toolkit.outline_titles(main_scene(normal, boss, skins)))
    content_services2.add_settings(content_services.SETTINGS)
    content_challenge.add_settings(content_services.SETTINGS)
    content_services.write_settings(write)
    content_services2.write_pictures(write, ASSETS)
    content_toolkit.write_settings(write)
    write("Settings/render.json", content_screens.render_settings())
    write("Scenes/Menu.json", content_toolkit.outline_titles(placeholder_scene("QUORVANE", False)))
    content_kit.write_assets(write, ASSETS)
    write("Scenes/Showcase.json", content_kit.showcase_scene(SCALER))
    write("build.json", {"scenes": scenes})
    os.makedirs(os.path.join(ROOT, "tests", "data"), exist_ok=True)
    with open(os.path.join(ROOT, "tests", "data", "level_solutions.json"), "w") as f:
        json.dump(solutions, f, indent=1)
        f.write("\n")
    print("wrote %d levels" % len(rows))


if __name__ == "__main__":
    main()
