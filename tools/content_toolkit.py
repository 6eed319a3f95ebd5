"""The toolkit's content: the connectivity test's settings and the outline with its glint on the
screens' titles. Called by make_content.py.
"""

# The connectivity test opens this page; a plain-HTTP page that answers small and fast.
NETWORK_SETTINGS = {"connectivity": {"url": "http://www.example.com/", "timeoutSeconds": 5}}

# Objects that are a screen's title, by name.
TITLE_NAMES = {"Title", "Win Label", "Fail Label", "Boss Win", "Boss Fail"}

# A deep amber ink for the outline, which shows on the dark game-over dim and on the cream boxes
# alike, and a cream glint along the top of every letter (vertex positions 1 to 3 of a quad are
# its upper corners), so a title reads as raised gold lettering. A title written in a dark colour
# takes the headline gold, so that its outline shows.
OUTLINE_INK = [0.42, 0.26, 0.04, 1]
GLINT = [1.0, 0.98, 0.86, 1]
HEADLINE_GOLD = [1.0, 0.84, 0.3, 1]


def _luminance(colour):
    return 0.2126 * colour[0] + 0.7152 * colour[1] + 0.0722 * colour[2]


def title_outline(size=2.5):
    return {"type": "CustomOutline", "m_size": size, "effectColor": OUTLINE_INK, "useGraphicAlpha": True,
            "glintEffect": True, "glintVertex": 2, "glintWidth": 1, "glintColor": GLINT}


def outline_titles(entry):
    """Adds the outline to every title in a scene, template or object entry, in place."""
    if isinstance(entry, dict):
        components = entry.get("components")
        if entry.get("name") in TITLE_NAMES and isinstance(components, list) and \
                any(c.get("type") == "Text" for c in components) and \
                not any(c.get("type") == "CustomOutline" for c in components):
            text = next(c for c in components if c.get("type") == "Text")
            if _luminance(text.get("color", [0.2, 0.2, 0.2, 1])) < 0.5:
                text["color"] = list(HEADLINE_GOLD)
            components.append(title_outline(max(1.5, text.get("fontSize", 14) / 16)))
        for value in entry.values():
            outline_titles(value)
    elif isinstance(entry, list):
        for value in entry:
            outline_titles(value)
    return entry


def write_settings(write):
    write("Settings/network.json", NETWORK_SETTINGS)
