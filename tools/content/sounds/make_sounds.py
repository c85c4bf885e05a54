#!/usr/bin/env python3
"""Writes the sample game's short WAV clips (tones, 22050 Hz mono 16-bit) into content/Sounds/."""
import math
import os
import struct
import sys

RATE = 22050

def write_wav(path, samples):
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767)))) for s in samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " + struct.pack(
        "<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16) + b"data" + struct.pack("<I", len(data))
    with open(path, "wb") as out:
        out.write(header + data)

def tone(freqs, seconds, volume=0.25, decay=0.0):
    """Notes of equal length in sequence; each fades in and out over 5 ms so loops and cuts do not click."""
    out = []
    per = int(RATE * seconds / len(freqs))
    edge = int(RATE * 0.005)
    for f in freqs:
        for i in range(per):
            env = min(1.0, i / edge, (per - i) / edge) * math.exp(-decay * i / RATE)
            out.append(volume * env * math.sin(2 * math.pi * f * i / RATE))
    return out

MUSIC = {  # name: notes (Hz), seconds
    "bgm_title": ([262, 330, 392, 523, 392, 330], 3.0),
    "bgm_town": ([294, 370, 440, 370], 2.0),
    "bgm_field": ([330, 392, 494, 392], 2.0),
    "bgm_boss": ([220, 233, 220, 208], 2.0),
    "bgm_tower": ([349, 440, 523, 440], 2.0),
    "bgm_victory": ([523, 659, 784, 1047], 1.5),
    "BGM_02": ([247, 311, 370, 311], 2.0),
    "BGM_03": ([330, 415, 494, 415], 2.0),
}
EFFECTS = {
    "ui_button": [880], "ui_gatchaopen": [523, 784], "ui_gatchaspeical": [659, 988, 1319],
    "ui_gatchanormal": [587, 880], "ui_questcomplete": [784, 1047], "ui_acountlevelup": [523, 659, 784],
    "ui_alram": [1047, 0, 1047], "ui_enhance": [440, 660], "ui_mix": [392, 523], "ui_reward": [659, 784],
    "ui_clearstage": [523, 784, 1047], "fx_cast": [1200], "item_get": [988, 1319],
}

def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../../content/Sounds")
    os.makedirs(os.path.join(root, "BGM"), exist_ok=True)
    os.makedirs(os.path.join(root, "FX"), exist_ok=True)
    for name, (notes, seconds) in MUSIC.items():
        write_wav(os.path.join(root, "BGM", name + ".wav"), tone(notes, seconds, 0.2))
    for name, notes in EFFECTS.items():
        write_wav(os.path.join(root, "FX", name + ".wav"), tone(notes, 0.06 * len(notes), 0.3, decay=8.0))

if __name__ == "__main__":
    main()
