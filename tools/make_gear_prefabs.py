#!/usr/bin/env python3
"""Writes the gear prefabs of content/prefabs/gears/ with the game's own gear builder.

    python3 tools/make_gear_prefabs.py build/release/src/vantrel

Every level gear shares one design (12 teeth, tip radius 0.9), so any two of them mesh at
2 * (0.72 + 0.25 * (0.9 - 0.72)) = 1.53 units apart, the second turned by 15 degrees (half a
tooth). The built mesh and collider points are stored in the prefab; play code never rebuilds
them. Each gear gets an ink outline and an axle cap drawn over its flat mesh.
"""
import json
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "content" / "prefabs" / "gears"
DESIGN = ["--sides", "12", "--inner", "0.2", "--root", "0.6", "--root-shift", "-0.05", "--outer", "0.72",
          "--outer-shift", "0.01", "--tip", "0.9", "--tip-shift", "0.3"]
INK = "#262A3Bff"


def build(binary, name, material, extra=("--body",)):
    text = subprocess.run([binary, "gear", *DESIGN, "--name", name, "--material", material, *extra],
                          check=True, capture_output=True, text=True).stdout
    return json.loads(text)


def outline_children(fragment):
    points = next(c["PolygonCollider2D"]["points"] for c in fragment["components"] if "PolygonCollider2D" in c)
    n = 12
    hole = [p + [0.0] for p in points[: 2 * n]]
    teeth = [p + [0.0] for p in points[2 * n + 1: -1]]
    line = {"useWorldSpace": False, "loop": True, "startWidth": 0.05, "endWidth": 0.05,
            "startColor": INK, "endColor": INK, "sortingOrder": "Gears+1"}
    return [
        {"name": "Outline", "components": [{"LineRenderer": dict(line, positions=teeth)}]},
        {"name": "Hole", "components": [{"LineRenderer": dict(line, positions=hole)}]},
        {"name": "Axle", "components": [{"SpriteRenderer": {"sprite": "Sprites/GearAxle", "size": [0.45, 0.45],
                                                             "sortingOrder": "Gears+2"}}]},
    ]


def write(name, comment, fragment, extra_components, children=None):
    for c in fragment["components"]:
        if "MeshRenderer" in c:
            c["MeshRenderer"]["sortingOrder"] = "Gears"
    fragment["components"].extend(extra_components)
    fragment["children"] = outline_children(fragment) + (children or [])
    lines = ["// " + line for line in comment]
    body = json.dumps(fragment, separators=(", ", ": "))
    (OUT / f"{name}.json").write_text("\n".join(lines) + "\n" + body + "\n")


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else str(ROOT / "build" / "release" / "src" / "vantrel")
    OUT.mkdir(parents=True, exist_ok=True)
    write("GearMotor",
          ["A level gear with a running motor: a dynamic body on a hinge to the world at its centre, turning",
           "clockwise at 90 degrees per second. Levels move it with its position and may switch it",
           "(GearTwirl, ItemRoll, level scripts). Tag it \"GearMove\" and add a GearMoving to let the player",
           "carry it. Built by tools/make_gear_prefabs.py with `vantrel gear`."],
          build(binary, "GearMotor", "Gear_Motor"),
          [{"HingeJoint2D": {"useMotor": True, "motor": {"motorSpeed": -90, "maxMotorTorque": 1000}}},
           {"GearTwirl": {}}])
    write("GearFree",
          ["A level gear that turns freely on a hinge to the world at its centre (driven by a neighbour's",
           "teeth). Built by tools/make_gear_prefabs.py with `vantrel gear`."],
          build(binary, "GearFree", "Gear_Flat"),
          [{"HingeJoint2D": {"useMotor": False}}])
    solid = build(binary, "GearSolid", "Gear_Solid", ("--thickness", "0.3"))
    for c in solid["components"]:
        if "MeshRenderer" in c:
            c["MeshRenderer"]["sortingOrder"] = "Gears"
    (OUT / "GearSolid.json").write_text(
        "// A solid level gear (0.3 thick, lit face by face) for a 3D look: no body, so it turns only when\n"
        "// driven by code (CopyInverseRotation from a gear of the train); the flat collider is kept for\n"
        "// pointer picks. Built by tools/make_gear_prefabs.py with `vantrel gear --thickness 0.3`.\n"
        + json.dumps(solid, separators=(", ", ": ")) + "\n")
    place = {"name": "GearPlace",
             "components": [{"SpriteRenderer": {"sprite": "Sprites/HintTarget", "size": [0.7, 0.7],
                                                "color": "#FFF9ECcc", "sortingOrder": "Zones-1"}}]}
    (OUT / "GearPlace.json").write_text(
        "// A place where the player may put a carried gear (listed in the level's MoveGear): a faint ring.\n"
        + json.dumps(place) + "\n")
    zone = {"name": "ZoneStopRoll", "tag": "StopRoll",
            "components": [{"SpriteRenderer": {"sprite": "Sprites/ZoneStopRoll", "size": [1.2, 1.2],
                                               "sortingOrder": "Zones"}},
                           {"BoxCollider2D": {"size": [1.0, 1.0], "isTrigger": True}}]}
    (OUT / "ZoneStopRoll.json").write_text(
        "// The end of a rolling track: a 2D trigger tagged \"StopRoll\" (the rolling item stops the gears\n"
        "// there and sets doneRoll), 1 x 1 units.\n" + json.dumps(zone) + "\n")


if __name__ == "__main__":
    main()
