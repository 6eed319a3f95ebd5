"""The environments, for make_content.py: the scenery behind the board, one of which every fifth
normal level won moves on to. Each is a template "Prefabs/Environments/Environment<i>" whose root
carries an EnvironmentView: its skybox material's "_SkyTint" is the backdrop's colour at the top
of the screen, fading into its fog colour at the bottom (that is how the renderer shows the sky
and the fog). Each also has a round picture, which the level label shows for the current and the
next environment.

The backdrops stay dark and calm so that the board, its slots and every rope colour read the same
in each; the first is the look the game had before environments.
"""
import math

from content_dialogs import _circle, _flat, _picture, _rect, _ring, _write_pictures, WHITE

# name: (sky at the top of the screen, fog at the bottom)
ENVIRONMENTS = [
    ("Lagoon", [0.13, 0.34, 0.42], [0.06, 0.19, 0.25]),
    ("Dusk", [0.2, 0.18, 0.34], [0.4, 0.24, 0.33]),
    ("Dune", [0.3, 0.23, 0.17], [0.5, 0.37, 0.24]),
]
PICTURE = 64  # pixels; shown at half that


def template_path(i):
    return "Prefabs/Environments/Environment%d" % i


def _mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def _motif(name):
    """A white mark on each picture: waves for the lagoon, a crescent for dusk, a sun over the dunes."""
    c = PICTURE / 2
    if name == "Lagoon":
        def wave(x, y):
            return min(abs(y - (c - 6 + k) - 4 * math.sin((x - c) / 5.5)) - 2.2 for k in (0, -12))
        return lambda x, y: max(wave(x, y), math.hypot(x - c, y - c) - 22)
    if name == "Dusk":
        return lambda x, y: max(math.hypot(x - c, y - c) - 14, -(math.hypot(x - c - 7, y - c - 5) - 12))
    return lambda x, y: min(math.hypot(x - c, y - c - 6) - 10,
                            max(abs(y - (c - 12) - 3 * math.sin((x - c) / 7)) - 3, math.hypot(x - c, y - c) - 24))


def write_content(write, assets):
    """Writes the skybox materials, the templates and the pictures."""
    pictures = {}
    for i, (name, sky, fog) in enumerate(ENVIRONMENTS):
        write("Resources/Materials/Sky %s.json" % name, {"name": "Sky " + name, "colors": {"_SkyTint": sky + [1]}})
        write("Resources/%s.json" % template_path(i), {
            "name": "Environment%d" % i,
            "components": [{"type": "EnvironmentView", "skybox": {"asset": "Materials/Sky " + name},
                            "fogColor": fog + [1]}]})
        c = PICTURE / 2

        def gradient(x, y, sky=sky, fog=fog):
            return _mix(fog, sky, y / PICTURE) + (1,)
        pictures["Environment" + name] = _picture(assets, "Environment" + name, PICTURE, PICTURE, [
            (_circle(c, c, c - 1), gradient),
            (_ring(c, c, c - 3, 2), _flat((1, 1, 1, 0.85))),
            (_motif(name), _flat((1, 1, 1, 0.9)))])
    _write_pictures(write, pictures)


def controller_fields():
    """The environment controller's data: how many, their pictures, and the label that shows them."""
    return {"max": len(ENVIRONMENTS),
            "environmentImages": [{"asset": "Sprites/UI/Environment" + name} for name, _, _ in ENVIRONMENTS],
            "levelInfoView": "levelInfo"}


def start_animation():
    """Builds the current environment when the main scene starts: a clip of no length whose end
    sends Initialise to the controllers' object (the scene binding the controller waits for)."""
    return {"type": "Animation", "clip": "Environment", "playAutomatically": True,
            "clips": [{"name": "Environment", "length": 0, "event": "Initialise"}]}


def level_info_pictures():
    """The current environment's picture and the next one's, under the level label's dots."""
    def picture(name, x):
        return {"name": name, "id": name, "components": [
            _rect(size=(26, 26), position=(x, -50)), {"type": "Image", "color": WHITE, "raycastTarget": False}]}
    arrow = {"name": "Towards", "components": [
        _rect(size=(20, 20), position=(0, -50)),
        {"type": "Text", "text": "\u203a", "fontSize": 20, "alignment": "MiddleCenter", "color": [1, 1, 1, 0.7],
         "raycastTarget": False}]}
    return [picture("currentEnvironment", -22), arrow, picture("nextEnvironment", 22)]
