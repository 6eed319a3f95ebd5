#!/usr/bin/env python3
"""Copies Assets/ to a folder with some objects of the main scene switched on or off, so that a
headless screenshot can show a screen that a button would open (the shop, a gift panel).

    python3 tools/preview_assets.py OUT_DIR --show shop --show freeGift [--hide hud] [--back-button]
    build/app/quorvane --headless --assets OUT_DIR --frames 90 --screenshot shop.png

Objects are named by their id in the scene data.
"""
import argparse
import json
import os
import shutil

from content_dialogs import CORAL, SCALER, _call, _canvas, _img

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def _walk(objects):
    for o in objects:
        yield o
        yield from _walk(o.get("children", []))


def _back_button():
    """A BACK button at the bottom centre that runs the Back chain. Its rects and its text are
    spelled out: the shared builders would add a pivot and order the keys otherwise."""
    return {"name": "Preview Back", "components": _canvas(20, SCALER), "children": [
        {"name": "Back", "id": "previewBack", "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "sizeDelta": [200, 80],
             "anchoredPosition": [0, 60]},
            _img(CORAL, raycast=True),
            {"type": "Button", "onClick": [_call("previewBack", "UIPageButtons", "Back")]},
            {"type": "UIPageButtons"}],
         "children": [{"name": "Label", "components": [
             {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
             {"type": "Text", "text": "BACK", "fontSize": 32, "alignment": "MiddleCenter",
              "color": [1, 1, 1, 1], "font": "DejaVuSans-Bold", "raycastTarget": False}]}]}]}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--show", action="append", default=[])
    parser.add_argument("--hide", action="append", default=[])
    parser.add_argument("--back-button", action="store_true",
                        help="a BACK button at the bottom centre that runs the Back chain")
    args = parser.parse_args()
    if os.path.exists(args.out):
        shutil.rmtree(args.out)
    shutil.copytree(os.path.join(ROOT, "Assets"), args.out)
    path = os.path.join(args.out, "Scenes", "Main.json")
    with open(path) as f:
        scene = json.load(f)
    wanted = {i: True for i in args.show}
    wanted.update({i: False for i in args.hide})
    found = set()
    for o in _walk(scene["objects"]):
        if o.get("id") in wanted:
            o["active"] = wanted[o["id"]]
            found.add(o["id"])
    missing = set(wanted) - found
    if missing:
        raise SystemExit("no object with id: " + ", ".join(sorted(missing)))
    if args.back_button:
        scene["objects"].append(_back_button())
    with open(path, "w") as f:
        json.dump(scene, f, indent=1)


if __name__ == "__main__":
    main()
