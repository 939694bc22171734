#!/usr/bin/env python3
"""Copies the scene data the generator reports (build/showcase_models/geometry.json: screens,
bounds, hinge, lid rig) into catalog.json, leaving every authored member as it is. Run it after
changing a model's parameters; the catalog test fails until the two agree.

usage: update_catalog_geometry.py <geometry.json> [catalog.json]
"""
import json
import os
import sys

GEOMETRY_MEMBERS = ("screen", "bounds", "innerScreen", "hinge", "lidRig")
# Rows that repeat another row's model.
ALIASES = {"laptop": "macbook_pro"}


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    catalog_path = sys.argv[2] if len(sys.argv) == 3 else os.path.join(os.path.dirname(__file__), "catalog.json")
    with open(sys.argv[1]) as f:
        geometry = json.load(f)
    with open(catalog_path) as f:
        catalog = json.load(f)
    for row_id, row in catalog["assets"].items():
        data = geometry.get(ALIASES.get(row_id, row_id))
        if data is None:
            continue
        for member in GEOMETRY_MEMBERS:
            if member in data:
                row[member] = data[member]
            else:
                row.pop(member, None)
    with open(catalog_path, "w") as f:
        json.dump(catalog, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
