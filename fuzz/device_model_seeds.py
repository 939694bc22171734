#!/usr/bin/env python3
"""Writes the seeds of the device_model fuzzer into fuzz/corpus/device_model: a small textured
device model and the shapes the check in front of the GPU loader must judge, sound and hostile
(sparse substitutions, strided and overlapping elements, files named outside the model, primitives
of fewer points than a triangle)."""
import copy
import json
import pathlib
import struct
import zlib


def png(width, height):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\0" + b"\x80\x40\x20" * width for _ in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


def glb(document, binary):
    text = json.dumps(document, separators=(",", ":")).encode()
    text += b" " * (-len(text) % 4)
    binary += b"\0" * (-len(binary) % 4)
    body = struct.pack("<II", len(text), 0x4E4F534A) + text + struct.pack("<II", len(binary), 0x004E4942) + binary
    return struct.pack("<III", 0x46546C67, 2, 12 + len(body)) + body


class Model:
    """A quad with positions, normals, coordinates and indices, named like a phone's screen."""

    def __init__(self):
        self.binary = b""
        self.document = {"asset": {"version": "2.0"}, "buffers": [{"byteLength": 0}], "bufferViews": [],
                         "accessors": [], "scene": 0, "scenes": [{"nodes": [0]}],
                         "nodes": [{"name": "Screen", "mesh": 0}],
                         "materials": [{"pbrMetallicRoughness": {"baseColorTexture": {"index": 0}}}],
                         "textures": [{"source": 0}]}
        positions = self.view(struct.pack("<12f", 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0))
        normals = self.view(struct.pack("<12f", *([0, 0, 1] * 4)))
        uvs = self.view(struct.pack("<8f", 0, 1, 1, 1, 1, 0, 0, 0))
        indices = self.view(struct.pack("<6H", 0, 1, 2, 0, 2, 3))
        self.document["accessors"] = [
            {"bufferView": positions, "componentType": 5126, "count": 4, "type": "VEC3",
             "min": [0, 0, 0], "max": [1, 1, 0]},
            {"bufferView": normals, "componentType": 5126, "count": 4, "type": "VEC3"},
            {"bufferView": uvs, "componentType": 5126, "count": 4, "type": "VEC2"},
            {"bufferView": indices, "componentType": 5123, "count": 6, "type": "SCALAR"}]
        self.document["meshes"] = [{"primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1, "TEXCOORD_0": 2},
                                                     "indices": 3, "material": 0}]}]
        self.document["images"] = [{"bufferView": self.view(png(4, 4)), "mimeType": "image/png"}]

    def view(self, data):
        self.binary += b"\0" * (-len(self.binary) % 4)
        self.document["bufferViews"].append({"buffer": 0, "byteOffset": len(self.binary), "byteLength": len(data)})
        self.binary += data
        self.document["buffers"][0]["byteLength"] = len(self.binary) + (-len(self.binary) % 4)
        return len(self.document["bufferViews"]) - 1

    def bytes(self):
        return glb(self.document, self.binary)


def variant(edit):
    model = Model()
    edit(model)
    return model.bytes()


def sparse(count, index):
    def edit(model):
        indices = model.view(struct.pack("<I", index))
        values = model.view(struct.pack("<3f", 0.5, 0.5, 0.5))
        model.document["accessors"][0]["sparse"] = {
            "count": count, "indices": {"bufferView": indices, "componentType": 5125},
            "values": {"bufferView": values}}
    return edit


def interleaved(stride):
    def edit(model):
        vertices = b"".join(struct.pack("<3f3f2f", x, y, 0, 0, 0, 1, x, 1 - y) for x, y in
                            ((0, 0), (1, 0), (1, 1), (0, 1)))
        view = model.view(vertices)
        model.document["bufferViews"][view]["byteStride"] = stride
        for accessor, offset in ((0, 0), (1, 12), (2, 24)):
            model.document["accessors"][accessor].update({"bufferView": view, "byteOffset": offset})
    return edit


def named(where, uri):
    def edit(model):
        if where == "buffer":
            model.document["buffers"].append({"byteLength": 16, "uri": uri})
            model.document["bufferViews"].append({"buffer": 1, "byteLength": 16})
        elif where == "sole buffer":
            model.document["buffers"][0]["uri"] = uri
        else:
            model.document["images"] = [{"uri": uri}]
    return edit


def counted(count):
    def edit(model):
        model.document["accessors"][0]["count"] = count
    return edit


def drawing_two(indexed):
    def edit(model):
        if indexed:
            model.document["accessors"][3]["count"] = 2
            return
        del model.document["meshes"][0]["primitives"][0]["indices"]
        for accessor in model.document["accessors"][:3]:
            accessor["count"] = 2
    return edit


seeds = {
    "sound": Model().bytes(),
    "sparse_sound": variant(sparse(1, 2)),
    "sparse_past_its_accessor": variant(sparse(2**31 - 1, 2)),
    "sparse_index_outside": variant(sparse(1, 4)),
    "interleaved_stride_32": variant(interleaved(32)),
    "overlapping_stride_8": variant(interleaved(8)),
    "overlapping_stride_1": variant(interleaved(1)),
    "vertices_past_their_view": variant(counted(2**28)),
    "buffer_at_an_absolute_path": variant(named("sole buffer", "/etc/hostname")),
    "buffer_twelve_folders_up": variant(named("buffer", "../" * 12 + "etc/hostname")),
    "buffer_in_a_data_uri": variant(named("buffer", "data:application/octet-stream;base64," + "A" * 24)),
    "picture_twelve_folders_up": variant(named("image", "../" * 12 + "secret.png")),
    "two_indices": variant(drawing_two(True)),
    "two_vertices_unindexed": variant(drawing_two(False)),
}
folder = pathlib.Path(__file__).resolve().parent / "corpus" / "device_model"
folder.mkdir(parents=True, exist_ok=True)
for name, data in seeds.items():
    (folder / (name + ".glb")).write_bytes(data)
