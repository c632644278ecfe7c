#!/usr/bin/env python3
"""Writes the family's character prefabs (assets/prefabs/characters/<who>.json) and their animation clips
(assets/animations/characters/<who>/), from the rig table of assets/sprites/characters/README.md.

Each character stands with its feet at its origin: a 1 unit wide hit shape up to the top of its head, the
rig of skinned parts under "SpriteMeshes", a soft shadow (child 1) and the drawer's lock marker (child 2,
hidden). The hands (LeftArm_3, RightArm_3) carry small areas whose first child is the grip; the mouth
carries an area that eats what it is given. Each one starts in an outfit of its own (OUTFIT).

    python3 tools/make-character-prefabs.py
"""

import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

# From the README's rig table: Body above the feet, Head above the Body's pivot, eyes and mouth above the
# neck, the shoulders, elbow and wrist drops, the grip below the wrist, the hips, the height.
RIGS = {
    "mum": dict(body=1.12, head=0.94, eyes=0.332, mouth=0.178, shoulder=(0.318, 0.812), elbow=-0.42, wrist=-0.38,
                grip=-0.072, hip=0.135, height=2.95),
    "dad": dict(body=1.15, head=1.0, eyes=0.341, mouth=0.183, shoulder=(0.39, 0.863), elbow=-0.44, wrist=-0.4,
                grip=-0.081, hip=0.15, height=3.05),
    "grandma": dict(body=1.0, head=0.91, eyes=0.323, mouth=0.173, shoulder=(0.328, 0.792), elbow=-0.4,
                    wrist=-0.36, grip=-0.072, hip=0.16, height=2.8),
    "girl": dict(body=0.8, head=0.64, eyes=0.286, mouth=0.154, shoulder=(0.256, 0.541), elbow=-0.3, wrist=-0.27,
                 grip=-0.064, hip=0.11, height=2.2),
    "boy": dict(body=0.8, head=0.64, eyes=0.286, mouth=0.154, shoulder=(0.266, 0.539), elbow=-0.3, wrist=-0.27,
                grip=-0.066, hip=0.11, height=2.2),
    "baby": dict(body=0.4, head=0.44, eyes=0.235, mouth=0.128, shoulder=(0.214, 0.368), elbow=-0.17, wrist=-0.15,
                 grip=-0.055, hip=0.115, height=1.4),
}
# The pet, from the same table: its front legs are the arms (the paw's middle is the grip), its hind legs the
# legs, and a tail hangs from the hips. It wears nothing.
DOG = dict(body=0.42, head=0.38, eyes=0.33, mouth=0.18, shoulder=(0.16, 0.28), elbow=-0.3, wrist=-0.28,
           grip=-0.045, hip=0.2, tail=(0.16, 0.06), height=1.36)
DOG_CLIPS = ["Idle", "SittingAnimation"]
DRESSES = 4
PANTS = 3
# What each one wears at first (dress, pants).
OUTFIT = {"mum": (1, 0), "dad": (2, 2), "grandma": (3, 0), "girl": (0, 1), "boy": (2, 0), "baby": (3, 1)}

# Draw order offsets (the README's, one up to make room for the shadow under everything).
ORDER = dict(Shadow=0, Leg=1, Body=2, Pants=3, Dress=4, Head=5, Face=6, Arm_1=7, Arm_2=8, Arm_3=9, Lock=10)

CLIPS = ["Idle", "ArmRaise", "SittingAnimation", "SleepingAnimation"]


def r(v):
    return round(v, 4)


def part(who, name, at, order, children=(), extra=(), active=True):
    o = {"name": name, "position": [r(at[0]), r(at[1])],
         "components": [{"type": "SkinnedSpriteView", "sprite": "sprites/characters/%s/%s.svg" % (who, name),
                         "sortingOrder": order}] + list(extra)}
    if not active:
        o["active"] = False
    if children:
        o["children"] = list(children)
    return o


def hand_area(side, grip, hand_path):
    return {
        "name": side + "Hand",
        "components": [
            {"type": "HitShape", "shape": "Circle", "radius": 0.22, "offset": [0, r(grip)], "isTrigger": True},
            {"type": "PlacingObjectData", "isAutoGet": True, "objectForReference_SMI": hand_path},
        ],
        "children": [{"name": "Grip", "position": [0, r(grip)]}],
    }


def arm(who, side, rig):
    sign = 1 if side == "Left" else -1
    sx, sy = rig["shoulder"]
    base = "./SpriteMeshes/Body/%sArm_1/%sArm_2/%sArm_3" % (side, side, side)
    hand = part(who, side + "Arm_3", (0, rig["wrist"]), ORDER["Arm_3"],
                children=[hand_area(side, rig["grip"], base)])
    fore = part(who, side + "Arm_2", (0, rig["elbow"]), ORDER["Arm_2"], children=[hand])
    return part(who, side + "Arm_1", (sign * sx, sy), ORDER["Arm_1"], children=[fore])


def prefab(who, rig):
    name = who.capitalize()
    h = rig["height"]
    mouth = part(who, "Mouth", (0, rig["mouth"]), ORDER["Face"], children=[{
        "name": "MouthArea",
        "components": [
            {"type": "HitShape", "shape": "Circle", "radius": 0.14, "isTrigger": True},
            {"type": "PlacingObjectData", "isAutoGet": True, "isTouchedObjectReset": True,
             "objectForReference_SMI": "./SpriteMeshes/Body/Head/Mouth"},
        ],
        "children": [{"name": "Bite"}],
    }])
    head = part(who, "Head", (0, rig["head"]), ORDER["Head"], children=[
        part(who, "Eyes_Open", (0, rig["eyes"]), ORDER["Face"]),
        part(who, "Eyes_Closed", (0, rig["eyes"]), ORDER["Face"], active=False),
        mouth,
    ], extra=[{"type": "SpringBone", "tip": [0, 1], "maxAngle": 8, "influence": 12}])
    body_children = [head, arm(who, "Left", rig), arm(who, "Right", rig),
                     part(who, "LeftLeg", (rig["hip"], 0), ORDER["Leg"]),
                     part(who, "RightLeg", (-rig["hip"], 0), ORDER["Leg"])]
    body_children += [part(who, "Dress_%d" % i, (0, 0), ORDER["Dress"], active=i == OUTFIT[who][0]) for i in range(DRESSES)]
    body_children += [part(who, "Pants_%d" % i, (0, 0), ORDER["Pants"], active=i == OUTFIT[who][1]) for i in range(PANTS)]
    body = part(who, "Body", (0, rig["body"]), ORDER["Body"], children=body_children)
    width = 0.9 if who == "baby" else 1.0
    return {"object": {
        "name": name,
        "tag": "Character",
        "components": [
            {"type": "HitShape", "size": [width, r(h)], "offset": [0, r(h / 2)], "isTrigger": True},
            {"type": "CharacterManager", "AutoGetParts": True,
             "arrayOfDress": ["./SpriteMeshes/Body/Dress_%d" % i for i in range(DRESSES)],
             "arrayOfPants": ["./SpriteMeshes/Body/Pants_%d" % i for i in range(PANTS)]},
            {"type": "AnimationPlayer", "clips": ["characters/%s/%s" % (who, c) for c in CLIPS]},
        ],
        "children": [
            {"name": "SpriteMeshes", "children": [body]},
            {"name": "Shadow", "scale": [r(width * 1.1), 0.28],
             "components": [{"type": "SpriteView", "sprite": "sprites/fx/dot.svg", "color": [0.37, 0.29, 0.37, 0.22],
                             "sortingOrder": ORDER["Shadow"]}]},
            {"name": "Lock", "active": False, "position": [0, r(h * 0.55)],
             "components": [{"type": "SpriteView", "sprite": "sprites/ui/room/character_lock.svg",
                             "sortingOrder": ORDER["Lock"]}]},
        ],
    }}


def track(path, prop, keys):
    return {"path": path, "property": prop, "keys": keys}


def rest_tracks(who, rig):
    """The resting pose of everything another clip moves, so that the resting clip puts it all back."""
    body = "SpriteMeshes/Body"
    t = [track("SpriteMeshes", "position.x", [[0, 0]]), track("SpriteMeshes", "position.y", [[0, 0]]),
         track("SpriteMeshes", "rotation.z", [[0, 0]]), track("Shadow", "active", [[0, True]])]
    for leg in ("LeftLeg", "RightLeg"):
        t.append(track(body + "/" + leg, "scale.y", [[0, 1]]))
    for i in range(PANTS):
        t.append(track(body + "/Pants_%d" % i, "scale.y", [[0, 1]]))
    for side in ("Left", "Right"):
        t.append(track(body + "/%sArm_1" % side, "rotation.z", [[0, 0]]))
        t.append(track(body + "/%sArm_1/%sArm_2" % (side, side), "rotation.z", [[0, 0]]))
    return t


def eyes(open_keys):
    head = "SpriteMeshes/Body/Head"
    return [track(head + "/Eyes_Open", "active", [[t, v] for t, v in open_keys]),
            track(head + "/Eyes_Closed", "active", [[t, not v] for t, v in open_keys])]


def clips(who, rig):
    body = "SpriteMeshes/Body"
    idle = {"length": 4, "loop": True,
            "tracks": rest_tracks(who, rig) + eyes([(0, True), (3.6, False), (3.75, True)]) + [
                track(body, "scale.y", [[0, 1], [2, 1.02], [4, 1]])],
            # Back in front after a sleep; once per visit to the resting state, the later passes are held off.
            "events": [{"time": 0, "function": "ChangeRightHandSorting", "int": 1}]}
    # The left arm waves above the head: it comes in front of everything for this animation.
    wave = {"length": 2,
            "tracks": rest_tracks(who, rig) + eyes([(0, True)]) + [
                track(body + "/LeftArm_1", "rotation.z", [[0, 0], [0.4, 150], [0.8, 130], [1.2, 150], [1.6, 130],
                                                          [2, 0]]),
                track(body + "/LeftArm_1/LeftArm_2", "rotation.z", [[0, 0], [0.4, 20], [1.6, 20], [2, 0]])],
            "events": [{"time": 0, "function": "ResetMyAnimatorEventValues"},
                       {"time": 0, "function": "ChangeLeftHandSorting", "int": 1},
                       {"time": 2, "function": "ResetMyAnimatorEventValues"}]}
    # Hips on the seat point, thighs seen end on, hands in the lap.
    sit_tracks = [track("SpriteMeshes", "position.x", [[0, 0]]),
                  track("SpriteMeshes", "position.y", [[0, r(-rig["body"])]]),
                  track("SpriteMeshes", "rotation.z", [[0, 0]]), track("Shadow", "active", [[0, False]])]
    for leg in ("LeftLeg", "RightLeg"):
        sit_tracks.append(track(body + "/" + leg, "scale.y", [[0, 0.6]]))
    for i in range(PANTS):
        sit_tracks.append(track(body + "/Pants_%d" % i, "scale.y", [[0, 0.65]]))
    for side, sign in (("Left", 1), ("Right", -1)):
        sit_tracks.append(track(body + "/%sArm_1" % side, "rotation.z", [[0, sign * 12]]))
        sit_tracks.append(track(body + "/%sArm_1/%sArm_2" % (side, side), "rotation.z", [[0, -sign * 50]]))
    sit = {"length": 4, "loop": True, "tracks": sit_tracks + eyes([(0, True), (3.6, False), (3.75, True)])}
    # Lying on the back with the head on the pillow to the left; the right arm lies behind the body.
    thick = {"baby": 0.22}.get(who, 0.3)
    sleep_tracks = [track("SpriteMeshes", "position.x", [[0, r(rig["height"] - 2.2)]]),
                    track("SpriteMeshes", "position.y", [[0, thick]]),
                    track("SpriteMeshes", "rotation.z", [[0, 90]]), track("Shadow", "active", [[0, False]])]
    for leg in ("LeftLeg", "RightLeg"):
        sleep_tracks.append(track(body + "/" + leg, "scale.y", [[0, 1]]))
    for i in range(PANTS):
        sleep_tracks.append(track(body + "/Pants_%d" % i, "scale.y", [[0, 1]]))
    for side in ("Left", "Right"):
        sleep_tracks.append(track(body + "/%sArm_1" % side, "rotation.z", [[0, 0]]))
        sleep_tracks.append(track(body + "/%sArm_1/%sArm_2" % (side, side), "rotation.z", [[0, 0]]))
    sleep = {"length": 1, "tracks": sleep_tracks + eyes([(0, False)]),
             "events": [{"time": 0, "function": "ResetMyAnimatorEventValues"},
                        {"time": 0, "function": "ChangeRightHandSorting", "int": 0},
                        {"time": 1, "function": "ResetMyAnimatorEventValues"}]}
    return {"Idle": idle, "ArmRaise": wave, "SittingAnimation": sit, "SleepingAnimation": sleep}


def dog_prefab(rig):
    who = "dog"
    h = rig["height"]
    head = part(who, "Head", (0, rig["head"]), ORDER["Head"], children=[
        part(who, "Eyes_Open", (0, rig["eyes"]), ORDER["Face"]),
        part(who, "Eyes_Closed", (0, rig["eyes"]), ORDER["Face"], active=False),
        part(who, "Mouth", (0, rig["mouth"]), ORDER["Face"]),
    ], extra=[{"type": "SpringBone", "tip": [0, 1], "maxAngle": 10, "influence": 12}])
    body = part(who, "Body", (0, rig["body"]), ORDER["Body"], children=[
        head, arm(who, "Left", rig), arm(who, "Right", rig),
        part(who, "LeftLeg", (rig["hip"], 0), ORDER["Leg"]),
        part(who, "RightLeg", (-rig["hip"], 0), ORDER["Leg"]),
        part(who, "Tail", rig["tail"], ORDER["Leg"]),
    ])
    return {"object": {
        "name": "Dog",
        "tag": "Character",
        "components": [
            {"type": "HitShape", "size": [1.0, r(h)], "offset": [0, r(h / 2)], "isTrigger": True},
            {"type": "CharacterManager", "AutoGetParts": True, "arrayOfDress": [], "arrayOfPants": []},
            {"type": "AnimationPlayer", "clips": ["characters/%s/%s" % (who, c) for c in DOG_CLIPS]},
        ],
        "children": [
            {"name": "SpriteMeshes", "children": [body]},
            {"name": "Shadow", "scale": [1.1, 0.28],
             "components": [{"type": "SpriteView", "sprite": "sprites/fx/dot.svg", "color": [0.37, 0.29, 0.37, 0.22],
                             "sortingOrder": ORDER["Shadow"]}]},
            {"name": "Lock", "active": False, "position": [0, r(h * 0.55)],
             "components": [{"type": "SpriteView", "sprite": "sprites/ui/room/character_lock.svg",
                             "sortingOrder": ORDER["Lock"]}]},
        ],
    }}


def dog_clips(rig):
    body = "SpriteMeshes/Body"
    wag = [[k * 0.25, (0, 22, -6)[k % 4 if k % 4 < 3 else 1]] for k in range(17)]

    def pose(y, hind, front):
        t = [track("SpriteMeshes", "position.x", [[0, 0]]), track("SpriteMeshes", "position.y", [[0, r(y)]]),
             track("SpriteMeshes", "rotation.z", [[0, 0]]), track("Shadow", "active", [[0, y == 0]])]
        for leg in ("LeftLeg", "RightLeg"):
            t.append(track(body + "/" + leg, "scale.y", [[0, hind]]))
        for side in ("Left", "Right"):
            t.append(track(body + "/%sArm_1" % side, "rotation.z", [[0, 0]]))
            t.append(track(body + "/%sArm_1" % side, "scale.y", [[0, front]]))
            t.append(track(body + "/%sArm_1/%sArm_2" % (side, side), "rotation.z", [[0, 0]]))
        return t

    # Standing, breathing, the tail wagging and a blink.
    idle = {"length": 4, "loop": True,
            "tracks": pose(0, 1, 1) + eyes([(0, True), (3.6, False), (3.75, True)]) + [
                track(body, "scale.y", [[0, 1], [2, 1.03], [4, 1]]), track(body + "/Tail", "rotation.z", wag)]}
    # Sitting up on the seat point: haunches folded under, front paws on the seat before it, a slower wag.
    sit = {"length": 4, "loop": True,
           "tracks": pose(-rig["body"] + 0.14, 0.35, 0.62) + eyes([(0, True), (2.2, False), (2.35, True)]) + [
               track(body, "scale.y", [[0, 1]]),
               track(body + "/Tail", "rotation.z", [[0, 0], [1, 14], [2, -4], [3, 14], [4, 0]])]}
    return {"Idle": idle, "SittingAnimation": sit}


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as out:
        json.dump(data, out, indent=1)
        out.write("\n")


def main():
    for who, rig in RIGS.items():
        write(os.path.join(ROOT, "prefabs", "characters", who + ".json"), prefab(who, rig))
        for name, clip in clips(who, rig).items():
            write(os.path.join(ROOT, "animations", "characters", who, name + ".json"), clip)
    write(os.path.join(ROOT, "prefabs", "characters", "dog.json"), dog_prefab(DOG))
    for name, clip in dog_clips(DOG).items():
        write(os.path.join(ROOT, "animations", "characters", "dog", name + ".json"), clip)


if __name__ == "__main__":
    main()
