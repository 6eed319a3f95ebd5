#!/usr/bin/env python3
"""Writes the fixture scenes of the render reference tests into assets/ (run from anywhere).

The scenes are fixed on purpose: they do not follow the shipped content, so a picture changes
only when drawing changes. Rerun this only to change a fixture, then regenerate the reference
pictures (see README.md).
"""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "assets")
SPACING = 1.2


def write(path, data):
    full = os.path.join(ASSETS, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def disc(diameter, height, material, order=0):
    return [{"type": "MeshFilter", "mesh": {"type": "Cylinder", "size": [diameter, height, diameter]}},
            {"type": "MeshRenderer", "sharedMaterials": [{"asset": "Materials/" + material}], "sortingOrder": order}]


def camera(width, height, cols, rows, screen):
    """Frames the slots as the game does: 6 % margins, a 75-unit banner strip scaled."""
    w, h = screen
    margin = 0.06 * min(w, h)
    banner = 75 * math.sqrt(w / 540 * h / 960)
    bw, bh = (cols - 1) * SPACING + 0.9, (rows - 1) * SPACING + 0.9
    unit = min((w - 2 * margin) / bw, (h - 2 * margin - banner) / bh)
    return {"name": "Camera", "tag": "MainCamera", "position": [0, 20, -banner * 0.5 / unit], "rotation": [90, 0, 0],
            "components": [{"type": "Camera", "orthographic": True, "orthographicSize": round(h * 0.5 / unit, 4),
                            "backgroundColor": [0.13, 0.34, 0.42, 1]}]}


def slot_at(cols, rows, c, r):
    return ((c - (cols - 1) / 2) * SPACING, ((rows - 1) / 2 - r) * SPACING)


def board(cols, rows, screen, ropes, posts, marked=()):
    objects = [camera(0, 0, cols, rows, screen),
               {"name": "Board", "position": [0, -0.02, 0], "components": [
                   {"type": "MeshFilter", "mesh": {"type": "Box", "size": [(cols - 1) * SPACING + 1.5, 0.02,
                                                                           (rows - 1) * SPACING + 1.5]}},
                   {"type": "MeshRenderer", "sharedMaterials": [{"asset": "Materials/Board"}], "sortingOrder": -10}]}]
    slots = []
    for r in range(rows):
        for c in range(cols):
            x, z = slot_at(cols, rows, c, r)
            slot = {"name": "Slot %d" % (r * cols + c), "position": [x, 0, z], "components": disc(0.78, 0.02, "Slot"),
                    "children": [{"name": "Selected", "active": (c, r) in marked, "position": [0, 0.02, 0],
                                  "components": disc(0.9, 0.02, "Slot Selected")}]}
            slots.append(slot)
    objects.append({"name": "Slots", "children": slots})
    level = {"name": "Level", "components": [{"type": "RopeSolver"}], "children": []}
    colours = ["Red", "Blue", "Yellow", "Green", "Purple", "Orange"]
    for i, path in enumerate(ropes):
        points = [[x, 0.08, z] for x, z in path]
        level["children"].append({"name": "Rope %d" % i, "components": [
            {"type": "Rope", "path": points, "spacing": 0.1, "particleRadius": 0.08, "thickness": 0.2},
            {"type": "MeshRenderer", "sharedMaterials": [{"asset": "Materials/" + colours[i % 6]}]}]})
        for x, z in (path[0], path[-1]):
            level["children"].append({"name": "Pin", "position": [x, 0.15, z], "components": disc(0.5, 0.3, "Pin")})
    for x, z in posts:
        level["children"].append({"name": "Post", "position": [x, 0, z], "components": disc(0.55, 0.6, "Post")})
    objects.append(level)
    return objects


def hud(texts):
    children = []
    for text, size, y in texts:
        children.append({"name": text, "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "sizeDelta": [500, size * 1.6],
             "anchoredPosition": [0, y]},
            {"type": "Text", "text": text, "fontSize": size, "alignment": "MiddleCenter", "color": [1, 1, 1, 1]}]})
    return {"name": "HUD", "components": [
        {"type": "RectTransform"}, {"type": "Canvas"},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [540, 960],
         "matchWidthOrHeight": 0.5}], "children": children}


def main():
    for name, rgb in [("Board", [0.18, 0.44, 0.52]), ("Slot", [0.08, 0.2, 0.26]), ("Slot Selected", [0.55, 0.9, 0.6]),
                      ("Pin", [0.93, 0.93, 0.9]), ("Post", [0.45, 0.3, 0.2]), ("Red", [0.91, 0.26, 0.24]),
                      ("Blue", [0.22, 0.49, 0.93]), ("Yellow", [0.97, 0.79, 0.19]), ("Green", [0.30, 0.78, 0.36]),
                      ("Purple", [0.63, 0.36, 0.86]), ("Orange", [0.98, 0.55, 0.18]), ("Key", [1.0, 1.0, 0.95])]:
        write("Resources/Materials/%s.json" % name, {"colors": {"_BaseColor": rgb + [1]}})
    write("layers.json", {"11": "Overlay"})

    # Like Level 0: two ropes on the 4 x 6 set, one bent sharply around a slot.
    s = lambda c, r: slot_at(4, 6, c, r)
    small = board(4, 6, (540, 960), [[s(1, 0), s(2, 1), s(3, 2)], [s(3, 0), s(2, 1.1), s(0, 1.6), s(1, 2)]], [],
                  marked={(3, 2)})
    small.append(hud([("LEVEL 1", 40, -50)]))
    write("Scenes/Board 4x6.json", {"objects": small})

    # A 6-column board as on a tall phone: six ropes, one curved, two posts, a key.
    s = lambda c, r: slot_at(6, 8, c, r)
    curve = [(s(0, 6)[0] + 3.0 * t, s(0, 6)[1] + 1.5 * math.sin(math.pi * t)) for t in [i / 12 for i in range(13)]]
    ropes = [[s(0, 0), s(4, 2)], [s(5, 0), s(1, 3)], [s(2, 2), s(2, 5)], [s(5, 4), s(3, 7)], curve,
             [s(1, 4), s(4, 4), s(4, 6)]]
    large = board(6, 8, (720, 1600), ropes, [(0.6, 0.0), (-1.8, -2.4)], marked={(4, 6)})
    large[2]["children"].append({"name": "Key", "position": [0.6, 0.3, 1.2], "components": [
        {"type": "MeshFilter", "mesh": {"type": "Box", "size": [0.3, 0.1, 0.5]}},
        {"type": "MeshRenderer", "sharedMaterials": [{"asset": "Materials/Key"}], "sortingOrder": 5}]})
    large.append(hud([("LEVEL 9", 40, -50), ("MOVES 12", 26, -100)]))
    write("Scenes/Board 6x8.json", {"objects": large})

    # A canvas: a rounded panel, texts (one with a shadow), a turned box, over the dim.
    def rect(anchor, size, position=(0, 0), pivot=(0.5, 0.5)):
        return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
                "sizeDelta": list(size), "anchoredPosition": list(position), "pivot": list(pivot)}
    canvas = {"objects": [
        {"name": "Camera", "tag": "MainCamera", "position": [0, 20, 0], "rotation": [90, 0, 0],
         "components": [{"type": "Camera", "orthographic": True, "orthographicSize": 5,
                         "backgroundColor": [0.13, 0.34, 0.42, 1]}]},
        {"name": "Canvas", "components": [
            {"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 10},
            {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [540, 960],
             "matchWidthOrHeight": 0.5}],
         "children": [
             {"name": "Dim", "components": [
                 {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                 {"type": "Image", "color": [0.02, 0.05, 0.08, 0.7]}]},
             {"name": "Panel", "components": [rect((0.5, 0.5), (420, 300), (0, 120)),
                                              {"type": "Image", "color": [0.96, 0.93, 0.85, 1]},
                                              {"type": "RoundedCorners", "radius": 28}],
              "children": [{"name": "Title", "components": [
                  rect((0.5, 1), (400, 60), (0, -60)),
                  {"type": "Text", "text": "LEVEL COMPLETE!", "font": "Bold", "fontSize": 36,
                   "alignment": "MiddleCenter", "color": [0.12, 0.14, 0.2, 1]}]},
                  {"name": "Body", "components": [
                      rect((0.5, 0.5), (400, 90), (0, -30)),
                      {"type": "Text", "text": "Two lines of text\nin the middle", "fontSize": 24,
                       "alignment": "MiddleCenter", "color": [0.2, 0.22, 0.28, 1]}]}]},
             {"name": "Button", "components": [rect((0.5, 0.5), (260, 84), (0, -150)),
                                               {"type": "Image", "color": [0.98, 0.76, 0.22, 1]},
                                               {"type": "RoundedCorners", "radius": 42}],
              "children": [{"name": "Label", "components": [
                  {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                  {"type": "Text", "text": "NEXT", "fontSize": 40, "alignment": "MiddleCenter",
                   "color": [0.12, 0.14, 0.2, 1]},
                  {"type": "Shadow", "effectColor": [0, 0, 0, 0.35], "effectDistance": [2, -2]}]}]},
             {"name": "Turned", "rotation": [0, 0, 20], "components": [rect((0.5, 0.5), (90, 90), (-150, -330)),
                                                                        {"type": "Image", "color": [0.4, 0.8, 0.5, 1]}]}]}]}
    write("Scenes/Canvas.json", canvas)

    # Solids through a perspective camera: boxes, a sphere and a capsule on rolling ground, a
    # see-through pane in front, lit from above left.
    write("Resources/Materials/Glass.json", {"shader": "Transparent", "colors": {"_BaseColor": [0.6, 0.85, 1, 0.45]}})
    write("Resources/Materials/Ground.json", {"colors": {"_BaseColor": [0.42, 0.62, 0.33, 1]}})

    def solid(name, shape, size, material, position, rotation=(0, 0, 0)):
        return {"name": name, "position": list(position), "rotation": list(rotation), "components": [
            {"type": "MeshFilter", "mesh": {"type": shape, "size": list(size)}},
            {"type": "MeshRenderer", "sharedMaterials": [{"asset": "Materials/" + material}]}]}
    n = 33
    heights = [round(0.5 + 0.5 * math.sin(x * 0.45) * math.cos(z * 0.35), 4) for z in range(n) for x in range(n)]
    solids = {"objects": [
        {"name": "Camera", "tag": "MainCamera", "position": [0, 6, -11], "rotation": [25, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 60, "backgroundColor": [0.55, 0.75, 0.92, 1]}]},
        {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "lightType": "Directional"}]},
        {"name": "Ground", "position": [-16, -1.5, -8], "components": [
            {"type": "Terrain", "terrainData": {"resolution": n, "size": [32, 1.2, 32], "heights": heights},
             "materialTemplate": {"asset": "Materials/Ground"}}]},
        solid("Red Box", "Box", (1.5, 1.5, 1.5), "Red", (-2.5, 0.2, 1), (0, 20, 0)),
        solid("Blue Box", "Box", (2, 3, 2), "Blue", (2.5, 1, 4), (0, -15, 0)),
        solid("Yellow Box", "Box", (1, 1, 1), "Yellow", (0.8, 0, -1.5), (10, 45, 0)),
        solid("Ball", "Sphere", (1.4, 1.4, 1.4), "Green", (-0.2, 0.7, 2.5)),
        solid("Pill", "Capsule", (0.8, 2, 0.8), "Purple", (2.4, 0.4, 0.6), (0, 0, 15)),
        solid("Pane", "Box", (3, 2, 0.2), "Glass", (-1.5, 0.8, -3.5)),
    ]}
    write("Scenes/Solids.json", solids)
    print("wrote the render fixtures")


if __name__ == "__main__":
    main()
