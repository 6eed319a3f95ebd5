"""The services' content: the settings file of the outside SDKs' stand-ins and the service root
of the main scene. Called by make_content.py.

The keys and ids below are values for the desktop stand-ins only; a phone build puts its own in
Assets/Settings/services.json.
"""

SETTINGS = {
    "advertising": {
        "sdkKey": "desktop-test-9Qpqmc3nm6x22hzHWiis8G",
        "android": {"interstitial": "e702393e0fa6c8bb", "rewarded": "c2a299e490bbed2c",
                    "banner": "f3dfc8df07413df4"},
        "ios": {"interstitial": "f73ef8c9fcd69801", "rewarded": "4efb68fefd19ae3e",
                "banner": "8e5df28fb36d4e02"},
    },
    "analytics": {"attributionDevKey": "HWiis8G9Qpqmc3nm6x22hz", "appStoreId": "0798193319"},
    "push": {"appId": "desktop-test-push"},
    # How the stand-ins behave (seconds of real time; fill rates 0..1).
    "standIns": {
        "adMediation": {
            "initDelay": 0.3,
            "interstitial": {"loadDelay": 0.5, "fillRate": 1.0, "forceLoadFailure": False,
                             "forceDisplayFailure": False, "closeButtonAfter": 2.0,
                             "headlessCloseAfter": 3.0},
            "rewarded": {"loadDelay": 0.5, "fillRate": 1.0, "forceLoadFailure": False,
                         "forceDisplayFailure": False, "duration": 5.0,
                         "headlessCloseAfter": 1.0},
            "banner": {"loadDelay": 0.5, "fillRate": 1.0, "forceLoadFailure": False,
                       "refreshInterval": 30.0},
        },
        "socialNetwork": {"initDelay": 0.3, "autoLogAppActivation": True},
        "trackingConsent": {"answer": "authorized", "delay": 0.3},
    },
}


def write_settings(write):
    write("Settings/services.json", SETTINGS)


def _debug_overlay():
    """The advertising debug text (shown only with the service's debug switch on)."""
    return {"name": "Ad Debug Canvas", "id": "adDebug", "active": False, "components": [
        {"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 29000},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [540, 960],
         "matchWidthOrHeight": 0.5}],
        "children": [{"name": "Panel", "components": [
            {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
             "sizeDelta": [360, 64], "anchoredPosition": [8, -8]},
            {"type": "Image", "color": [0.106, 0.153, 0.2, 0.85], "raycastTarget": False}],
            "children": [{"name": "Text", "id": "adDebugText", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-16, -8]},
                {"type": "Text", "text": "", "fontSize": 18, "alignment": "MiddleLeft", "color": [1, 1, 1, 1],
                 "raycastTarget": False}]}]}]}


def service_root(extra_children=()):
    """The service root: kept across loads; the copy each reload brings destroys itself before any
    service under it wakes. Every service here has no execution order, so the root, made first,
    always wakes first. `extra_children` are services of other modules that live as long."""
    return {"name": "QuorvaneService", "components": [{"type": "QuorvaneService"}], "children": [
        {"name": "Ad Service", "components": [
            {"type": "AdService", "enable": True, "debug": False, "showMediationDebugger": False,
             "debugCanvas": "adDebug", "debugText": "adDebugText"}],
         "children": [_debug_overlay()]},
        {"name": "Analytics Service", "components": [{"type": "AnalyticsService"}]},
        {"name": "GDPR Service", "components": [{"type": "GDPRService"}]},
        {"name": "Push Notification", "components": [{"type": "PushNotification", "enable": False}]}] +
        list(extra_children)}
